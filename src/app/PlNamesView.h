#pragma once

// PlNames: the song titles in an owner-data list view. The control holds no strings; it asks the
// playlist for the rows it draws, so any number of songs shows at once. The playlist's selection is the
// truth: the rows are drawn from it, the list view is never left to select by itself (clicks and keys are
// the window's), and its own item states follow it (ListStateMirror). The view owns the title tip.
//
// The list view sits in a frame window of the list's place and is wider than its frame by the system's
// scroll bar, so that bar lies outside the frame and is never seen (a child is clipped to its parent). The
// skin's own bar (SkinScrollBar) lies over the rows' right edge, in the frame, while the songs outgrow the
// list.

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Layout.h"
#include "ListStateMirror.h"
#include "SkinScrollBar.h"
#include "TitleTip.h"
#include "platform/Handles.h"
#include "playlist/Playlist.h"

namespace veltra::app {

class PlNamesView {
public:
    static constexpr int kControlId = 100;

    explicit PlNamesView(const Playlist& list)
        : list_(list), states_(list), tip_([this](std::size_t row) { return TipText(row); }) {}
    PlNamesView(const PlNamesView&) = delete;
    PlNamesView& operator=(const PlNamesView&) = delete;
    // The frame (and the list view in it) goes with the view, when its window has not taken it already.
    ~PlNamesView() {
        if (frame_) DestroyWindow(frame_);
    }

    bool Create(HWND parent, HINSTANCE instance, const Dpi& dpi);
    // Places the list, sets its font and fits whole rows for the window's DPI (at start and on a change).
    void ApplyDpi(const Dpi& dpi);
    HWND Handle() const { return hwnd_; }
    // The frame the rows show in: the list as it is seen.
    HWND Frame() const { return frame_; }
    HWND ScrollBar() const { return bar_.Handle(); }
    // The skin's colours, or the system's while high contrast is on; read again when a setting changes.
    void UpdateColours();
    // The colours the rows are drawn in now.
    const ListColours& Colours() const { return colours_; }
    // NM_CUSTOMDRAW of the list: the rows in the list's colours, the selected ones (any number of them, as
    // the playlist has them) in the selection colour, the focused row marked.
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw);

    // The playlist's songs changed: songs appended are shown once the window's queue reaches them (a scan
    // appends many batches a second), any other change at once.
    void OnListChanged(ListChange change, std::size_t first, std::size_t count);
    // The songs appended since the rows were last counted, shown now (before a key or a click acts on rows).
    void CatchUp();
    // Shows count rows, of which those from firstChanged on are new or different. Rows already shown
    // keep their scroll position.
    void SetCount(std::size_t count, std::size_t firstChanged = 0);
    // The rows shown.
    std::size_t Count() const { return static_cast<std::size_t>(ListView_GetItemCount(hwnd_)); }
    void RedrawRows(std::size_t first, std::size_t last);
    // The playlist's selection or focus changed: the focused row is scrolled into view, the rows in view
    // whose look changed are drawn again, and the list view's states follow.
    void ShowSelection();
    // The rows changed under the list view's states: they are cleared, and told again.
    void ForgetStates() { states_.Forget(Count()); }
    // The row at a point of the list's client area, -1 for none.
    std::ptrdiff_t RowAt(POINT client) const;
    // A change of a row's selection that the list view made itself (a client of its accessibility):
    // false while the list view is told the playlist's.
    bool Telling() const { return states_.Telling(); }
    // Scrolls the row into view, as ListView_EnsureVisible does, without redrawing the list view's own bar.
    void EnsureVisible(std::ptrdiff_t row);
    // The wheel over the list or its bar, from the message loop: the list scrolls by the system's wheel
    // lines (or a page), without redrawing the list view's own bar. True when msg was one.
    bool TakeWheel(const MSG& msg);

    // LVN_GETDISPINFOW: the row's title from the playlist.
    void FillRow(NMLVDISPINFOW& info) const;
    // The height of a row in pixels, and the rows that fit in the list's height.
    int RowHeight() const { return rowHeight_; }
    int VisibleRows() const { return visibleRows_; }

    // The title tip, which asks TipText for its text.
    TitleTip& Tip() { return tip_; }
    // What the tip shows for a row: a title the row cuts short, whole, with its path on a second line;
    // nothing when the title fits.
    std::wstring TipText(std::size_t row) const;

private:
    LRESULT OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The font whose rows fit the list's height kListLines times; the row height it gives.
    void FitFont(const Dpi& dpi);
    // The frame, the list view, its column and the bar placed for the DPI, in whole rows.
    void Place(const Dpi& dpi);
    // Shows or hides the bar for the rows the list has now, and moves its thumb.
    void SyncBar();
    // The one place a row is drawn: its background, its title and its focus mark.
    void DrawRow(const NMLVCUSTOMDRAW& draw);
    // The rows' width as seen: the list's, less the bar's while it shows.
    int RowsWidth() const;
    // The height of a row with the list's font now, in pixels.
    int MeasureRow() const;
    bool TitleFits(std::size_t row, const std::wstring& title) const;

    // Invalidates the rows in view whose selected or focused look is not the one last shown (all of them
    // after a scroll), and keeps the looks now shown.
    void InvalidateChangedLooks();

    const Playlist& list_;
    ListStateMirror states_;
    TitleTip tip_;
    // The rows in view from shownTop_ as the selection last showed them: bit 0 selected, bit 1 focused.
    std::vector<std::uint8_t> shownLooks_;
    int shownTop_ = -1;
    mutable std::wstring titleScratch_;  // the row being filled, its memory kept from row to row
    HWND hwnd_ = nullptr;
    HWND frame_ = nullptr;
    SkinScrollBar bar_;
    bool barShown_ = false;
    ListColours colours_ = kSkinListColours;
    bool highContrast_ = false;
    platform::UniqueFont font_;
    int rowHeight_ = 1;
    int visibleRows_ = 1;
    int dpi_ = 96;
    RECT place_{};  // the list's place in the window's pixels, whole rows high
    int barWidth_ = 0;
    int wheelRest_ = 0;  // a wheel's turn not yet a whole line
    int textInset_ = 6;
    bool countPending_ = false;  // fewer rows shown than the playlist holds; caught up on kSyncCountMessage
};

}  // namespace veltra::app
