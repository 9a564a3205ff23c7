#include "PlNamesView.h"

#include <algorithm>
#include <utility>

#include "platform/MonitorDpi.h"

namespace veltra::app {

namespace {

// The list shows as many whole lines as it did with its first font, the bitmap face "Small Fonts" at
// 6.75 pt: 11-pixel lines (its 7-point size) in the list's 147 pixels at 96 DPI. That face has one code
// page and no fallback, and scales in blocks; the list now draws with the system's message face, sized
// so that this many lines fit at every scale.
constexpr int kListLines = 147 / 11;
static_assert(kListLines == 13);
// The list view draws a title inside its row with a margin on either side; a title wider than the row
// less these pixels (at 96 DPI) is cut short with an ellipsis.
constexpr int kLabelMargins = 12;
// The title tip breaks a line only where the text does, up to this width at 96 DPI.
constexpr int kTipMaxWidth = 640;

}  // namespace

bool PlNamesView::Create(HWND parent, HINSTANCE instance, const Dpi& dpi) {
    const RECT place = dpi.Scale(kPlNames);
    hwnd_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LVS_REPORT | LVS_OWNERDATA |
                                LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                            place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)), instance, nullptr);
    if (!hwnd_) return false;
    ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    ListView_SetBkColor(hwnd_, RGB(0, 0, 0));
    ListView_SetTextBkColor(hwnd_, RGB(0, 0, 0));
    ListView_SetTextColor(hwnd_, RGB(255, 255, 255));

    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = place.right - place.left;
    ListView_InsertColumn(hwnd_, 0, &column);
    CreateTip(parent, instance);
    ApplyDpi(dpi);
    return true;
}

// Wine's list view (8.0) neither asks for LVN_GETINFOTIP nor shows a cut title by itself in a report
// view of owner data, so the list has a tip of its own: one tool, the whole list, whose text is asked
// for each time it shows, and which is popped when the pointer goes to another row. Its mouse messages
// are relayed from the message loop rather than by subclassing the list, which would cost each of the
// list's messages a property look-up in the window server under Wine.
void PlNamesView::CreateTip(HWND parent, HINSTANCE instance) {
    tip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, instance, nullptr);
    if (!tip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void PlNamesView::ApplyDpi(const Dpi& dpi) {
    const RECT place = dpi.Scale(kPlNames);
    dpi_ = dpi.Value();
    if (tip_) {
        SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, dpi.Scale(kTipMaxWidth));
        platform::UniqueFont tipFont = platform::StatusFont(dpi.Value());
        if (tipFont) {
            SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(tipFont.get()), FALSE);
            tipFont_ = std::move(tipFont);
        }
    }

    // The font's cell height is what a row needs less the list view's own padding (a pixel in Wine's and
    // Windows' list views); where a system pads otherwise, or the face's cell comes out another height, the
    // size is corrected until a row is as tall as it may be and no taller.
    const int height = static_cast<int>(place.bottom - place.top);
    const int lineHeight = std::max(1, height / kListLines);
    int cellHeight = std::max(1, lineHeight - 1);
    platform::UniqueFont best;
    int bestRow = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        platform::UniqueFont font = platform::MessageFontFace(dpi.Value(), cellHeight);
        if (!font) break;
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        const int row = MeasureRow();
        if (row <= lineHeight && row > bestRow) {
            best = std::move(font);
            bestRow = row;
        }
        if (row == lineHeight || (row < lineHeight && bestRow != row)) break;
        const int next = std::max(1, cellHeight + (lineHeight - row));
        if (next == cellHeight) break;
        cellHeight = next;
    }
    if (!best) best = platform::MessageFontFace(dpi.Value(), 1);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(best.get()), TRUE);
    font_ = std::move(best);  // the list no longer draws with the old one
    rowHeight_ = MeasureRow();

    // Whole lines only: the height is cut to a multiple of a row.
    visibleRows_ = std::max(1, height / rowHeight_);
    SetWindowPos(hwnd_, nullptr, place.left, place.top, place.right - place.left, visibleRows_ * rowHeight_,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    FitColumn();
}

int PlNamesView::MeasureRow() const {
    const bool empty = ListView_GetItemCount(hwnd_) == 0;
    if (empty) ListView_SetItemCountEx(hwnd_, 1, LVSICF_NOSCROLL);
    RECT row{};
    int height = rowHeight_;
    if (ListView_GetItemRect(hwnd_, 0, &row, LVIR_BOUNDS) && row.bottom > row.top) height = row.bottom - row.top;
    if (empty) ListView_SetItemCountEx(hwnd_, 0, LVSICF_NOSCROLL);
    return std::max(1, height);
}

namespace {

// What the vertical scroll bar shows: where it is, whether it is there, and its thumb.
struct BarLook {
    RECT bar{};
    int thumbTop = 0;
    int thumbBottom = 0;
    DWORD state = 0;

    bool operator==(const BarLook& other) const {
        return EqualRect(&bar, &other.bar) && thumbTop == other.thumbTop && thumbBottom == other.thumbBottom &&
               state == other.state;
    }
};

BarLook LookOf(HWND list) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    BarLook look;
    if (GetScrollBarInfo(list, OBJID_VSCROLL, &info)) {
        look.bar = info.rcScrollBar;
        look.thumbTop = info.xyThumbTop;
        look.thumbBottom = info.xyThumbBottom;
        look.state = info.rgstate[0];
    }
    return look;
}

}  // namespace

void PlNamesView::SetCount(std::size_t count, std::size_t firstChanged) {
    const int rows = static_cast<int>(std::min<std::size_t>(count, INT_MAX));
    // The list view sets its scroll bar's range twice for every new count and redraws the bar each
    // time; under Wine with a visual style that is 5-7 ms a redraw, though on a long list the thumb
    // moves only every few hundred rows. So the count changes while the control is not drawn (the
    // system's own redraw switch, not the list view's, which would set the range again), and the
    // frame is redrawn only when the bar looks different. What was waiting to be drawn is drawn
    // first, so that dropping the frame's redraw never drops an older one.
    UpdateWindow(hwnd_);
    const BarLook before = LookOf(hwnd_);
    const int top = ListView_GetTopIndex(hwnd_);
    DefWindowProcW(hwnd_, WM_SETREDRAW, FALSE, 0);
    ListView_SetItemCountEx(hwnd_, rows, LVSICF_NOSCROLL);
    FitColumn();
    DefWindowProcW(hwnd_, WM_SETREDRAW, TRUE, 0);
    if (LookOf(hwnd_) == before) {
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME);
    } else {
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }
    // Rows above the first changed one look as they did, unless the list scrolled.
    RECT changed{};
    GetClientRect(hwnd_, &changed);
    if (ListView_GetTopIndex(hwnd_) == top && firstChanged > static_cast<std::size_t>(top)) {
        const std::size_t below = firstChanged - static_cast<std::size_t>(top);
        changed.top = static_cast<LONG>(std::min<std::size_t>(below * static_cast<std::size_t>(rowHeight_),
                                                              static_cast<std::size_t>(changed.bottom)));
    }
    InvalidateRect(hwnd_, &changed, FALSE);
}

void PlNamesView::RedrawRows(std::size_t first, std::size_t last) {
    // Only the rows in view: Wine's list view invalidates each row of the range on its own, about 32 us a
    // row, visible or not: redrawing all of 100,000 took 3.2 s, as a song dragged from first to last would.
    const auto top = static_cast<std::size_t>(std::max(0, ListView_GetTopIndex(hwnd_)));
    first = std::max(first, top);
    last = std::min(last, top + static_cast<std::size_t>(visibleRows_));
    if (first > last) return;
    ListView_RedrawItems(hwnd_, static_cast<int>(first), static_cast<int>(last));
}

void PlNamesView::ShowSelection(std::ptrdiff_t selected) {
    // The previous row is cleared first, by itself: a change of every row (-1), and a single-selection
    // list clearing the previous row on its own, make Wine's list view visit each row, 60-110 ms on a
    // list of 100,000 for every Up or Down.
    const auto previous = static_cast<int>(UserSelection());
    if (previous >= 0 && previous != selected) ListView_SetItemState(hwnd_, previous, 0, LVIS_SELECTED);
    if (selected < 0) return;
    const int row = static_cast<int>(selected);
    ListView_SetItemState(hwnd_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(hwnd_, row, FALSE);
}

bool PlNamesView::IsSelected(std::ptrdiff_t row) const {
    return row >= 0 && (ListView_GetItemState(hwnd_, static_cast<int>(row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

// Asked for the selected row, Wine's list view looks at every row from the first until it finds it: 650 ms
// on a list of 1,000,000 with nothing selected, which is what it reports in the middle of every arrow key
// and type-ahead jump. The count of selected rows and the focused row are look-ups, and in a list of one
// selection the selected row is nearly always the focused one.
std::ptrdiff_t PlNamesView::UserSelection() const {
    if (ListView_GetSelectedCount(hwnd_) == 0) return -1;
    const int focused = ListView_GetNextItem(hwnd_, -1, LVNI_FOCUSED | LVNI_SELECTED);
    return focused >= 0 ? focused : ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED);
}

void PlNamesView::FillRow(NMLVDISPINFOW& info) const {
    if (!(info.item.mask & LVIF_TEXT) || !info.item.pszText || info.item.cchTextMax <= 0) return;
    const auto row = static_cast<std::size_t>(info.item.iItem);
    if (info.item.iItem < 0 || row >= list_.Count()) {
        info.item.pszText[0] = L'\0';
        return;
    }
    const std::wstring_view title = list_.Songs().TitleView(row, titleScratch_);
    const std::size_t n = std::min<std::size_t>(title.size(), static_cast<std::size_t>(info.item.cchTextMax) - 1);
    title.copy(info.item.pszText, n);
    info.item.pszText[n] = L'\0';
}

void PlNamesView::RelayToTip(const MSG& msg) {
    if (!tip_ || msg.hwnd != hwnd_ || msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) return;
    if (msg.message == WM_MOUSEMOVE) {
        LVHITTESTINFO hit{};
        hit.pt = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
        const int row = ListView_HitTest(hwnd_, &hit);
        // Popped before the move reaches it, so the tip starts its wait over and asks for the new text.
        if (row != tipRow_) HideTip();
        tipRow_ = row;
    } else if (msg.message == WM_MOUSEWHEEL) {
        HideTip();  // other rows come under the pointer
        tipRow_ = -1;
    }
    SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void PlNamesView::HideTip() {
    if (tip_) SendMessageW(tip_, TTM_POP, 0, 0);
}

void PlNamesView::FillTip(NMTTDISPINFOW& info) {
    info.hinst = nullptr;
    info.szText[0] = L'\0';
    info.lpszText = info.szText;
    if (tipRow_ < 0 || static_cast<std::size_t>(tipRow_) >= list_.Count()) return;
    const auto row = static_cast<std::size_t>(tipRow_);
    std::wstring title = list_.TitleAt(row);
    if (TitleFits(row, title)) return;
    tipText_ = std::move(title);
    tipText_ += L'\n';
    tipText_ += list_.PathAt(row);
    info.lpszText = tipText_.data();
}

bool PlNamesView::TitleFits(std::size_t row, const std::wstring& title) const {
    RECT label{};
    if (!ListView_GetItemRect(hwnd_, static_cast<int>(row), &label, LVIR_LABEL)) return true;
    const auto width =
        static_cast<int>(SendMessageW(hwnd_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(title.c_str())));
    return width + MulDiv(kLabelMargins, dpi_, 96) <= label.right - label.left;
}

void PlNamesView::FitColumn() {
    // The column fills the rows' width, leaving room for the scroll bar when there is one, so that no
    // horizontal scroll bar ever appears.
    RECT client{};
    GetClientRect(hwnd_, &client);
    ListView_SetColumnWidth(hwnd_, 0, client.right - client.left);
}

}  // namespace veltra::app
