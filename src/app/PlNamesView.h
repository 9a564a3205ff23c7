#pragma once

// PlNames: the song titles in an owner-data list view. The control holds no strings; it asks the
// playlist for the rows it draws, so any number of songs shows at once. Other programs read it with the
// list-view messages (LVM_GETITEMCOUNT, LVM_GETITEMTEXTW, LVM_GETNEXTITEM).
//
// The list view sits in a frame window of the list's place and is wider than its frame by the system's
// scroll bar, so that bar lies outside the frame and is never seen (a child is clipped to its parent). The
// skin's own bar (SkinScrollBar) lies over the rows' right edge, in the frame, while the songs outgrow the
// list; the rows are drawn in the skin's colours, the selection in its amber, cut short where they end.
//
// The playlist's selection is the truth: the rows are drawn from it, and the list view is never left to
// select by itself (clicks and keys are the window's). The list view's own item states follow it, for
// the programs that read them (a screen reader hears the selected count from the list view): a few rows at
// once straight away, many in slices on the frame's timer once the selection rests, so that selecting a
// million songs repaints at once.

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Layout.h"
#include "SkinScrollBar.h"
#include "platform/Handles.h"
#include "playlist/Playlist.h"

namespace veltra::app {

class PlNamesView {
public:
    static constexpr int kControlId = 100;

    explicit PlNamesView(const Playlist& list) : list_(list) {}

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
    void ForgetStates();
    // kSyncStatesTimerId: the next slice of states.
    void SyncStatesSlice();
    // The row at a point of the list's client area, -1 for none.
    std::ptrdiff_t RowAt(POINT client) const;
    // A change of a row's selection that the list view made itself (a client of its accessibility):
    // false while the list view is told the playlist's.
    bool Telling() const { return telling_; }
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

    // The title tip: a song whose title the row cuts short shows it whole, with its path on a second
    // line, while the pointer rests on it. Its requests for text (TTN_GETDISPINFOW) go to the list's
    // parent, from the tip window Tip().
    HWND Tip() const { return tip_; }
    // A message of the list, on its way from the message loop: the mouse's go to the tip too.
    void RelayToTip(const MSG& msg);
    void HideTip();
    // TTN_GETDISPINFOW: the title and path of the row under the pointer; nothing when the title fits.
    void FillTip(NMTTDISPINFOW& info);

private:
    // Shows or hides the bar for the rows the list has now, and moves its thumb.
    void SyncBar();
    void DrawRow(const NMLVCUSTOMDRAW& draw);
    // The rows' width as seen: the list's, less the bar's while it shows.
    int RowsWidth() const;
    // The height of a row with the list's font now, in pixels.
    int MeasureRow() const;
    void CreateTip(HWND parent, HINSTANCE instance);
    bool TitleFits(std::size_t row, const std::wstring& title) const;

    // Invalidates the rows in view whose selected or focused look is not the one last shown (all of them
    // after a scroll), and keeps the looks now shown.
    void InvalidateChangedLooks();
    // Tells the list view up to budget rows' states (a change of every row counting as all of them); false
    // when more is left.
    bool SyncStates(std::size_t budget);
    void PostSync();

    const Playlist& list_;
    Selection mirror_;  // the rows the list view has selected
    std::ptrdiff_t mirrorFocus_ = -1;
    bool telling_ = false;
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

    HWND tip_ = nullptr;
    platform::UniqueFont tipFont_;
    // The row the pointer was last seen on (-1: none), and the text the tip shows for it.
    int tipRow_ = -1;
    std::wstring tipText_;
};

}  // namespace veltra::app
