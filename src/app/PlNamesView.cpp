#include "PlNamesView.h"

#include <algorithm>
#include <utility>

#include <uxtheme.h>

#include "platform/MonitorDpi.h"
#include "platform/WindowClass.h"
#include "platform/WindowIds.h"

namespace veltra::app {

namespace {

// The list shows as many whole lines as it did with its first font, the bitmap face "Small Fonts" at
// 6.75 pt: 11-pixel lines (its 7-point size) in the list's 147 pixels at 96 DPI. That face has one code
// page and no fallback, and scales in blocks; the list draws with the system's message face, sized so
// that this many lines fit at every scale.
constexpr int kListLines = 147 / 11;
static_assert(kListLines == 13);
// A title is drawn inside its row with half of this on either side (at 96 DPI); a title wider than the
// row less these pixels is cut short with an ellipsis.
constexpr int kLabelMargins = 12;

constexpr wchar_t kFrameClass[] = L"VeltraListFrame";

// High contrast: the system's colours for the rows, the selection and the bar.
ListColours SystemListColours() {
    return {GetSysColor(COLOR_WINDOW),        GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHT),
            GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_BTNFACE),    GetSysColor(COLOR_BTNTEXT),
            GetSysColor(COLOR_SCROLLBAR),     GetSysColor(COLOR_BTNFACE),    GetSysColor(COLOR_BTNTEXT),
            GetSysColor(COLOR_BTNTEXT),       GetSysColor(COLOR_HIGHLIGHT)};
}

}  // namespace

bool PlNamesView::Create(HWND parent, HINSTANCE instance, const Dpi& dpi) {
    constexpr WNDPROC frameProc =
        platform::OwnedWindowProc<PlNamesView, &PlNamesView::frame_, &PlNamesView::OnFrameMessage>;
    if (!platform::RegisterPlainClass(instance, kFrameClass, frameProc)) return false;
    const RECT place = dpi.Scale(kPlNames);
    const int width = place.right - place.left, height = place.bottom - place.top;
    CreateWindowExW(0, kFrameClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, place.left, place.top, width, height,
                    parent, nullptr, instance, this);
    if (!frame_) return false;
    // WS_CLIPSIBLINGS: the bar lies over the list view's right edge, and the rows never paint over it.
    hwnd_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL | LVS_REPORT |
                                LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                            0, 0, width, height, frame_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)),
                            instance, nullptr);
    if (!hwnd_) return false;
    ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // Nothing of the list view's visual style is seen (its rows are drawn here, its bar is off the frame),
    // but its scroll bar is drawn with it on every scroll, which is dear under Wine (wine-notes.md, the
    // list's own scroll bar).
    SetWindowTheme(hwnd_, L"", L"");

    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = width;
    ListView_InsertColumn(hwnd_, 0, &column);
    if (!bar_.Create(frame_, instance, hwnd_)) return false;
    states_.Attach(hwnd_, frame_);
    tip_.Create(parent, hwnd_, instance);
    UpdateColours();
    ApplyDpi(dpi);
    return true;
}

void PlNamesView::UpdateColours() {
    highContrast_ = platform::HighContrastOn();
    colours_ = highContrast_ ? SystemListColours() : kSkinListColours;
    ListView_SetBkColor(hwnd_, colours_.background);
    ListView_SetTextBkColor(hwnd_, colours_.background);
    ListView_SetTextColor(hwnd_, colours_.text);
    bar_.SetColours(colours_);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// The frame passes the list view's notifications and its context menu on to the window, as though the
// list were the window's own child, and brings the list view's states their slices.
LRESULT PlNamesView::OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
        return SendMessageW(GetParent(frame_), message, wParam, lParam);
    case WM_TIMER:
        if (wParam == kSyncStatesTimerId) states_.OnTimer();
        return 0;
    case kSyncCountMessage:
        CatchUp();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the list view covers the whole frame
    case WM_PAINT:
        ValidateRect(frame_, nullptr);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(frame_, GWLP_USERDATA, 0);
        frame_ = nullptr;
        return 0;
    default:
        return DefWindowProcW(frame_, message, wParam, lParam);
    }
}

void PlNamesView::ApplyDpi(const Dpi& dpi) {
    dpi_ = dpi.Value();
    tip_.ApplyDpi(dpi);
    FitFont(dpi);
    Place(dpi);
}

void PlNamesView::FitFont(const Dpi& dpi) {
    // The font's cell height is what a row needs less the list view's own padding (a pixel in Wine's and
    // Windows' list views); where a system pads otherwise, or the face's cell comes out another height, the
    // size is corrected until a row is as tall as it may be and no taller.
    const RECT place = dpi.Scale(kPlNames);
    const int listHeight = static_cast<int>(place.bottom - place.top);
    const int lineHeight = std::max(1, listHeight / kListLines);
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
    font_ = std::move(best);  // the old font is let go only once the list has the new one
    rowHeight_ = MeasureRow();
}

void PlNamesView::Place(const Dpi& dpi) {
    const RECT place = dpi.Scale(kPlNames);
    const int listHeight = static_cast<int>(place.bottom - place.top);
    // Whole lines only: the height is cut to a multiple of a row.
    visibleRows_ = std::max(1, listHeight / rowHeight_);
    place_ = {place.left, place.top, place.right, place.top + visibleRows_ * rowHeight_};
    // The bar's left edge is a layout edge of its own, scaled like every other.
    barWidth_ = place.right - dpi.Scale(kPlNames.left + kPlNames.width - kBarWidth);
    textInset_ = dpi.Scale(kLabelMargins / 2);
    // The frame, the list view and its one column keep their sizes until the DPI changes: under Wine a new
    // column width costs a look at every row, and a list view resized redraws its bars (wine-notes.md).
    // The list view is wider than the frame by the system's bar, so its client area, with or without that
    // bar, is never narrower than the column, and no horizontal bar ever shows.
    const int width = place_.right - place_.left, height = place_.bottom - place_.top;
    SetWindowPos(frame_, nullptr, place_.left, place_.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(hwnd_, nullptr, 0, 0, width + platform::SystemScrollBarWidth(dpi_), height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ListView_SetColumnWidth(hwnd_, 0, width);
    bar_.Place({width - barWidth_, 0, width, height}, visibleRows_, rowHeight_, dpi);
    SyncBar();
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

// The bar coming or going changes only where the titles are cut: the rows are drawn again.
void PlNamesView::SyncBar() {
    const bool needed = BarNeeded({Count(), static_cast<std::size_t>(visibleRows_), 0});
    if (needed != barShown_) {
        barShown_ = needed;
        bar_.Show(needed);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    bar_.Follow();
}

int PlNamesView::RowsWidth() const { return place_.right - place_.left - (barShown_ ? barWidth_ : 0); }

void PlNamesView::SetCount(std::size_t count, std::size_t firstChanged) {
    const int rows = static_cast<int>(std::min<std::size_t>(count, INT_MAX));
    // The list view sets its own scroll bar's range twice for every new count and redraws it each time;
    // under Wine with a visual style each redraw is dear (wine-notes.md). That bar lies outside the frame, so the
    // count changes while the control is not drawn (the system's own redraw switch, not the list view's,
    // which would set the range again) and the frame is never redrawn. What was waiting to be drawn in the
    // rows (what a closed popup uncovered, say) waits again afterwards and is drawn once with the rest.
    const int top = ListView_GetTopIndex(hwnd_);
    const int before = ListView_GetItemCount(hwnd_);
    platform::UniqueRegion waiting(CreateRectRgn(0, 0, 0, 0));
    const bool wasWaiting = waiting && GetUpdateRgn(hwnd_, waiting.get(), FALSE) > NULLREGION;
    DefWindowProcW(hwnd_, WM_SETREDRAW, FALSE, 0);
    ListView_SetItemCountEx(hwnd_, rows, LVSICF_NOSCROLL);
    DefWindowProcW(hwnd_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME);
    if (wasWaiting) InvalidateRgn(hwnd_, waiting.get(), TRUE);
    // Rows above the first changed one look as they did, unless the list scrolled.
    RECT client{};
    GetClientRect(hwnd_, &client);
    RECT changed = client;
    if (ListView_GetTopIndex(hwnd_) == top && firstChanged > static_cast<std::size_t>(top)) {
        const std::size_t below = firstChanged - static_cast<std::size_t>(top);
        changed.top = static_cast<LONG>(std::min<std::size_t>(below * static_cast<std::size_t>(rowHeight_),
                                                              static_cast<std::size_t>(changed.bottom)));
    }
    InvalidateRect(hwnd_, &changed, FALSE);
    // Where rows went, no row is drawn: only the background, erased.
    if (rows < before) {
        RECT gone = client;
        RECT last{};
        if (rows > 0 && ListView_GetItemRect(hwnd_, rows - 1, &last, LVIR_BOUNDS))
            gone.top = std::max(gone.top, last.bottom);
        if (gone.top < gone.bottom) InvalidateRect(hwnd_, &gone, TRUE);
    }
    SyncBar();
}

void PlNamesView::OnListChanged(ListChange change, std::size_t first, std::size_t count) {
    switch (change) {
    case ListChange::Appended:
        if (!countPending_) {
            countPending_ = true;
            PostMessageW(frame_, kSyncCountMessage, 0, 0);
        }
        return;
    case ListChange::Removed:
    case ListChange::Changed:
        countPending_ = false;
        SetCount(list_.Count(), std::min(first, Count()));
        ForgetStates();
        return;
    case ListChange::Cleared:
        countPending_ = false;
        SetCount(0);
        ForgetStates();
        return;
    case ListChange::Moved:
        CatchUp();
        RedrawRows(first, first + count);
        return;
    }
}

void PlNamesView::CatchUp() {
    if (!std::exchange(countPending_, false)) return;
    SetCount(list_.Count(), Count());  // the songs appended since are the new rows
    ForgetStates();
}

void PlNamesView::RedrawRows(std::size_t first, std::size_t last) {
    // Only the rows in view: Wine's list view invalidates each row of the range on its own, visible or not,
    // so a range of every row (a song dragged from first to last) would cost seconds (wine-notes.md).
    const auto top = static_cast<std::size_t>(std::max(0, ListView_GetTopIndex(hwnd_)));
    first = std::max(first, top);
    last = std::min(last, top + static_cast<std::size_t>(visibleRows_));
    if (first > last) return;
    ListView_RedrawItems(hwnd_, static_cast<int>(first), static_cast<int>(last));
}

void PlNamesView::ShowSelection() {
    // Scrolled first: the system's redraw switch in EnsureVisible validates the list, which would drop an
    // invalidation made before it.
    EnsureVisible(list_.Focused());
    InvalidateChangedLooks();
    states_.Tell();
}

// The rows are drawn from the playlist at once, whether or not the list view has been told yet (a long
// change is told later). Only the rows whose look changed are drawn: a move or a click changes two of the
// rows in view (wine-notes.md, the list's own scroll bar).
void PlNamesView::InvalidateChangedLooks() {
    const int top = std::max(0, ListView_GetTopIndex(hwnd_));
    const auto inView = static_cast<std::size_t>(std::max(0, visibleRows_));
    const bool all = top != shownTop_ || shownLooks_.size() != inView;
    if (all) {
        shownLooks_.assign(inView, 0);
        shownTop_ = top;
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    const std::ptrdiff_t focus = list_.Focused();
    for (std::size_t i = 0; i < inView; ++i) {
        const std::size_t row = static_cast<std::size_t>(top) + i;
        const auto look = static_cast<std::uint8_t>((list_.IsSelected(row) ? 1 : 0) |
                                                    (focus == static_cast<std::ptrdiff_t>(row) ? 2 : 0));
        if (look == shownLooks_[i]) continue;
        shownLooks_[i] = look;
        if (all) continue;
        RECT bounds{};
        if (ListView_GetItemRect(hwnd_, static_cast<int>(row), &bounds, LVIR_BOUNDS))
            InvalidateRect(hwnd_, &bounds, FALSE);
    }
}

std::ptrdiff_t PlNamesView::RowAt(POINT client) const {
    LVHITTESTINFO hit{};
    hit.pt = client;
    const int row = ListView_HitTest(hwnd_, &hit);
    return row >= 0 && static_cast<std::size_t>(row) < list_.Count() ? row : -1;
}

void PlNamesView::EnsureVisible(std::ptrdiff_t row) {
    if (row < 0) return;
    const int top = ListView_GetTopIndex(hwnd_);
    if (row >= top && row < top + visibleRows_) return;  // in view already: nothing to switch off and on
    DefWindowProcW(hwnd_, WM_SETREDRAW, FALSE, 0);
    ListView_EnsureVisible(hwnd_, static_cast<int>(row), FALSE);
    DefWindowProcW(hwnd_, WM_SETREDRAW, TRUE, 0);
    if (ListView_GetTopIndex(hwnd_) != top) RedrawScrolledRows(hwnd_);
}

bool PlNamesView::TakeWheel(const MSG& msg) {
    if (msg.message != WM_MOUSEWHEEL || (msg.hwnd != hwnd_ && msg.hwnd != bar_.Handle())) return false;
    if (GET_KEYSTATE_WPARAM(msg.wParam) & (MK_CONTROL | MK_SHIFT)) return false;  // the list view's own
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    if (lines == WHEEL_PAGESCROLL) lines = static_cast<UINT>(visibleRows_);
    tip_.Hide();
    // A turn away from the user (positive) scrolls up; small turns of a fine wheel add up to lines.
    wheelRest_ += GET_WHEEL_DELTA_WPARAM(msg.wParam) * static_cast<int>(lines);
    const int rows = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= rows * WHEEL_DELTA;
    if (rows != 0) ScrollListView(hwnd_, -rows * rowHeight_);
    return true;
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

std::wstring PlNamesView::TipText(std::size_t row) const {
    if (row >= list_.Count()) return {};
    std::wstring text = list_.TitleAt(row);
    if (TitleFits(row, text)) return {};
    text += L'\n';
    text += list_.PathAt(row);
    return text;
}

bool PlNamesView::TitleFits(std::size_t row, const std::wstring& title) const {
    RECT bounds{};
    if (!ListView_GetItemRect(hwnd_, static_cast<int>(row), &bounds, LVIR_BOUNDS)) return true;
    const auto width =
        static_cast<int>(SendMessageW(hwnd_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(title.c_str())));
    return width + 2 * textInset_ <= std::min<int>(bounds.right, RowsWidth()) - bounds.left;
}

LRESULT PlNamesView::CustomDraw(NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: {
        // The part of the client area no row shows (under the skin's bar, and beyond the frame where the
        // list view's own bar lies) is never drawn: whatever is waiting to be drawn there is dropped with
        // this paint. Windows has validated all of it already; Wine keeps what the clipped paint cannot
        // reach and sends WM_PAINT for it once more.
        RECT unseen{};
        GetClientRect(hwnd_, &unseen);
        unseen.left = RowsWidth();
        if (unseen.left < unseen.right) ValidateRect(hwnd_, &unseen);
        // Whatever scrolled the list (the wheel, a key, a drag at its edge) repaints it: the thumb follows.
        bar_.Follow();
        return highContrast_ ? CDRF_DODEFAULT : CDRF_NOTIFYITEMDRAW;
    }
    case CDDS_ITEMPREPAINT:
        DrawRow(draw);
        return CDRF_SKIPDEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

// A row in the skin's colours, selected and focused as the playlist has them. The focus mark is a dotted
// outline: amber on a dark row, dark on an amber one.
void PlNamesView::DrawRow(const NMLVCUSTOMDRAW& draw) {
    const auto row = static_cast<int>(draw.nmcd.dwItemSpec);
    RECT bounds{};
    if (!ListView_GetItemRect(hwnd_, row, &bounds, LVIR_BOUNDS)) return;
    UINT state = 0;
    if (list_.IsSelected(static_cast<std::size_t>(row))) state |= LVIS_SELECTED;
    if (list_.Focused() == row) state |= LVIS_FOCUSED;
    const bool active = GetFocus() == hwnd_;
    COLORREF back = colours_.background, text = colours_.text;
    if (state & LVIS_SELECTED) {
        back = active ? colours_.selection : colours_.inactiveSelection;
        text = active ? colours_.selectionText : colours_.inactiveSelectionText;
    }
    HDC dc = draw.nmcd.hdc;
    SetBkColor(dc, back);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &bounds, nullptr, 0, nullptr);
    if (static_cast<std::size_t>(row) < list_.Count()) {
        const std::wstring_view title = list_.Songs().TitleView(static_cast<std::size_t>(row), titleScratch_);
        // Cut short where the rows end: at the bar while it shows.
        RECT label = {bounds.left + textInset_, bounds.top, std::min<int>(bounds.right, RowsWidth()) - textInset_,
                      bounds.bottom};
        platform::SelectedObject font(dc, font_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, text);
        DrawTextW(dc, title.data(), static_cast<int>(title.size()), &label,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if ((state & LVIS_FOCUSED) && active) {
        LOGBRUSH colour = {BS_SOLID, (state & LVIS_SELECTED) ? colours_.selectionText : colours_.selection, 0};
        platform::UniqueGdiObject pen(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &colour, 0, nullptr));
        platform::SelectedObject usePen(dc, pen.get());
        platform::SelectedObject noFill(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, bounds.left, bounds.top, std::min<int>(bounds.right, RowsWidth()), bounds.bottom);
    }
}

}  // namespace veltra::app
