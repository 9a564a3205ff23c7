#pragma once

// The list's vertical scroll bar, drawn in the skin's colours (or the system's in high contrast): a window
// of its own beside the rows, which reads the list view's rows and top row and scrolls the list view, so
// the list view's own position is always the one shown. The thumb dragged moves the list live, a click on
// the track pages, an arrow steps and repeats while held at the keyboard's repeat rate; the wheel over it
// goes to the list. Screen readers find it as a scroll bar with its position and its page actions.

#include <windows.h>

#include <cstddef>

#include "Layout.h"
#include "playlist/ScrollPlace.h"

namespace veltra::app {

class BarAccessible;

// Scrolls a report list view by whole rows (pixels / its row height) with the system's redraw switch off,
// then draws its rows again: the list view redraws its own scroll bar on every scroll, unseen here but
// under Wine's visual style dearer than the rows (wine-notes.md, the list's own scroll bar).
void ScrollListView(HWND list, int pixels);
// After a scroll made with the list view's redraw off: every row drawn again, and nothing of its frame.
void RedrawScrolledRows(HWND list);

class SkinScrollBar {
public:
    static constexpr int kControlId = 101;

    SkinScrollBar() = default;
    SkinScrollBar(const SkinScrollBar&) = delete;
    SkinScrollBar& operator=(const SkinScrollBar&) = delete;
    ~SkinScrollBar();

    // A hidden child of parent beside the list view it scrolls.
    bool Create(HWND parent, HINSTANCE instance, HWND list);
    HWND Handle() const { return hwnd_; }

    // Its place in the parent's pixels, the list's whole rows and their height, and the sizes for this DPI.
    void Place(const RECT& place, int page, int rowHeight, const Dpi& dpi);
    void SetColours(const ListColours& colours);
    void Show(bool shown);
    bool Shown() const { return shown_; }
    // Reads the list view's count and top row again and redraws when the bar would look different.
    void Follow();

    // The bar's pixels along its length, and the rows it stands for now.
    BarLength Length() const { return {height_, arrow_, minThumb_}; }
    ScrollRows Rows() const { return rows_; }
    // A part's rectangle in the bar's own pixels; empty for None or a part with no room.
    RECT PartRect(BarPart part) const;
    // One step of a part, as a click on it makes.
    void Step(BarPart part);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnButtonDown(POINT at);
    void OnMouseMove(POINT at);
    void OnRepeat();
    void Release();
    // The part under the pointer now, in the bar's pixels.
    BarPart PartAtPointer() const;
    ScrollRows ReadRows() const;
    // Has the list view draw its rows again where the hidden bar was.
    void InvalidateUncovered() const;
    void ScrollListTo(std::size_t top);

    HWND hwnd_ = nullptr;
    HWND list_ = nullptr;
    bool shown_ = false;
    int width_ = 0;
    int height_ = 0;
    int arrow_ = 0;
    int minThumb_ = 0;
    int inset_ = 0;
    int page_ = 1;
    int rowHeight_ = 1;
    ListColours colours_ = kSkinListColours;
    ScrollRows rows_;
    // The part held down with the left button, and for the thumb where in it the pointer took it.
    BarPart held_ = BarPart::None;
    int grab_ = 0;
    BarAccessible* accessible_ = nullptr;
};

}  // namespace veltra::app
