#pragma once

// The window's pictures for one DPI: the skin, the cursor and the window's icons. Each is drawn for
// 100, 125, 150, 175, 200 and 250 % (tools/draw-skin.py); the one drawn for the DPI is shown as it is,
// and between two scales the next larger one is scaled down once, with a filter, when the DPI changes.

#include <windows.h>

#include "Layout.h"
#include "platform/Handles.h"
#include "platform/Picture.h"

namespace veltra::app {

struct SkinScale {
    int dpi;  // the DPI it is drawn for
    int skinId;
    int cursorId;
};

// The scale drawn for this DPI or, between two, the next larger; the largest above them all.
const SkinScale& SkinScaleFor(const Dpi& dpi);

class Skin {
public:
    // Loads the pictures for dpi and gives the window its icons at that size.
    void Load(HINSTANCE instance, const Dpi& dpi, HWND window);

    // Draws the skin at the window's top-left corner. False when there is none (a missing resource).
    bool Paint(HDC dc) const;
    // Where it paints, in client pixels; empty when there is no skin.
    RECT Area() const { return {0, 0, picture_.size.cx, picture_.size.cy}; }
    HCURSOR Cursor() const { return cursor_; }

private:
    platform::Picture picture_;
    HCURSOR cursor_ = nullptr;
    platform::UniqueIcon bigIcon_;
    platform::UniqueIcon smallIcon_;
};

}  // namespace veltra::app
