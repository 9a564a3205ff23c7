#pragma once

// The selected songs dragged to another place in the list with the left button. A press on a selected
// song starts it once the pointer has gone past the system's drag distance (ListSelection); the window
// then holds the pointer, shows a line between the rows where the songs would land, scrolls the list while
// the pointer is held at its top or bottom edge, and on the release over the list moves every selected
// song there, in its order, as one undo step. Esc, a release outside the list, the loss of the pointer or any other change of the list ends
// it with nothing moved.

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <optional>

#include "Layout.h"
#include "PlNamesView.h"
#include "platform/WindowIds.h"
#include "playlist/DropPlace.h"
#include "playlist/Playlist.h"

namespace veltra::app {

class SongDrag {
public:
    SongDrag(Playlist& list, PlNamesView& names) : list_(list), names_(names) {}

    bool Active() const { return from_.has_value(); }
    // The drag of the selection, pressed at row, begins; window takes the pointer and the scrolling timer.
    void Begin(HWND window, std::size_t row, const Dpi& dpi);
    // The pointer moved, or the list scrolled under it.
    void Follow();
    // The left button was let go: the song moves when the pointer is over the list.
    void Drop();
    void Cancel();
    // The scrolling timer's tick.
    void OnTimer();
    // NM_CUSTOMDRAW of the list: the line is drawn over the rows once they are painted.
    LRESULT CustomDraw(const NMLVCUSTOMDRAW& draw) const;

    static constexpr UINT_PTR kScrollTimerId = kDragScrollTimerId;
    static constexpr UINT kScrollTickMs = 50;

private:
    // Lets the pointer go and takes the line away; the drag is over.
    void End();
    // Where the line is drawn for a gap, in the list's pixels; empty when the gap is not in view.
    RECT LineRect(std::size_t gap) const;
    void Place(const DropPlace& place);
    DropPlace PlaceAtPointer() const;

    Playlist& list_;
    PlNamesView& names_;
    HWND window_ = nullptr;
    std::optional<std::size_t> from_;
    DropPlace place_;
    RECT line_{};
    int lineWidth_ = 2;
    bool scrolling_ = false;
};

}  // namespace veltra::app
