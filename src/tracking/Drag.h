#pragma once

// Moving the borderless window by its title bar. Pure arithmetic: the caller reads and moves the window.

#include <cstdint>
#include <optional>

#include "tracking/Placement.h"

namespace veltra::tracking {

class TitlebarDrag {
public:
    // A press with any button. The first press of a drag takes the grab point and the window's place;
    // a further button pressed during the drag keeps them.
    void Press(int x, int y, std::int32_t windowLeft, std::int32_t windowTop);

    // Where the window goes for a pointer at x, y (pixels from the title bar's top-left corner), in twips;
    // nothing when no drag is running.
    std::optional<TwipsPoint> MoveTarget(int x, int y, TwipsPerPixel scale) const;

    // The window's place as the window reports it after the move: the next move starts from there.
    void Moved(std::int32_t windowLeft, std::int32_t windowTop);

    // The window's scale changed during the drag (it went to a monitor of another DPI): the grabbed point
    // is in pixels of the old scale and is taken to those of the new one, so that it stays under the
    // pointer; the window's place is given again in twips of the new scale.
    void Rescale(TwipsPerPixel from, TwipsPerPixel to, std::int32_t windowLeft, std::int32_t windowTop);

    // Any button released ends the drag.
    void Release() { DragFlag = 0; }

    bool Dragging() const { return DragFlag == 1; }

    // Drag state: 0 idle, 1 dragging.
    int DragFlag = 0;
    // The pointer within the title bar at the press, pixels.
    int IX = 0;
    int IY = 0;
    // The window's left and top in twips; 32-bit so that any desktop position fits.
    std::int32_t FX = 0;
    std::int32_t FY = 0;
};

}  // namespace veltra::tracking
