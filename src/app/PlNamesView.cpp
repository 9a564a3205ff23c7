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
// page and no fallback, and scales in blocks; the list now draws with the system's message face, sized
// so that this many lines fit at every scale.
constexpr int kListLines = 147 / 11;
static_assert(kListLines == 13);
// The list view's states told straight away after a change of the selection, and in each posted slice:
// rows one by one, a change of every row counting as all of them.
constexpr std::size_t kTellNow = 256;
constexpr std::size_t kTellSlice = 4096;
// A long change is told once the selection has not changed for this long; a slice follows the last at once.
constexpr UINT kTellRestMs = 100;
// A title is drawn inside its row with half of this on either side (at 96 DPI); a title wider than the
// row less these pixels is cut short with an ellipsis.
constexpr int kLabelMargins = 12;
// The title tip breaks a line only where the text does, up to this width at 96 DPI.
constexpr int kTipMaxWidth = 640;

}  // namespace

namespace {

constexpr wchar_t kFrameClass[] = L"VeltraListFrame";

// The frame passes the list view's notifications and its context menu on to the window, as though the
// list were the window's own child.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
        return SendMessageW(GetParent(hwnd), message, wParam, lParam);
    case WM_TIMER:
        if (wParam != kSyncStatesTimerId) return 0;
        KillTimer(hwnd, kSyncStatesTimerId);
        if (auto* view = reinterpret_cast<PlNamesView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            view->SyncStatesSlice();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the list view covers the whole frame
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// High contrast: the system's colours for the rows, the selection and the bar.
ListColours SystemListColours() {
    return {GetSysColor(COLOR_WINDOW),        GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHT),
            GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_BTNFACE),    GetSysColor(COLOR_BTNTEXT),
            GetSysColor(COLOR_SCROLLBAR),     GetSysColor(COLOR_BTNFACE),    GetSysColor(COLOR_BTNTEXT),
            GetSysColor(COLOR_BTNTEXT),       GetSysColor(COLOR_HIGHLIGHT)};
}

}  // namespace

bool PlNamesView::Create(HWND parent, HINSTANCE instance, const Dpi& dpi) {
    if (!platform::RegisterPlainClass(instance, kFrameClass, FrameProc)) return false;
    const RECT place = dpi.Scale(kPlNames);
    const int width = place.right - place.left, height = place.bottom - place.top;
    frame_ = CreateWindowExW(0, kFrameClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, place.left, place.top, width,
                             height, parent, nullptr, instance, nullptr);
    if (!frame_) return false;
    SetWindowLongPtrW(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // WS_CLIPSIBLINGS: the bar lies over the list view's right edge, and the rows never paint over it.
    hwnd_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL | LVS_REPORT |
                                LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                            0, 0, width, height, frame_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)),
                            instance, nullptr);
    if (!hwnd_) return false;
    ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // Nothing of the list view's visual style is seen (its rows are drawn here, its bar is off the frame),
    // but its scroll bar is drawn with it on every scroll: under Wine that costs 6-7 ms a time.
    SetWindowTheme(hwnd_, L"", L"");

    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = width;
    ListView_InsertColumn(hwnd_, 0, &column);
    if (!bar_.Create(frame_, instance, hwnd_)) return false;
    CreateTip(parent, instance);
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
    font_ = std::move(best);  // the list no longer draws with the old one
    rowHeight_ = MeasureRow();

    // Whole lines only: the height is cut to a multiple of a row.
    visibleRows_ = std::max(1, listHeight / rowHeight_);
    place_ = {place.left, place.top, place.right, place.top + visibleRows_ * rowHeight_};
    // The bar's left edge is a layout edge of its own, scaled like every other.
    barWidth_ = place.right - dpi.Scale(kPlNames.left + kPlNames.width - kBarWidth);
    textInset_ = dpi.Scale(kLabelMargins / 2);
    // The frame, the list view and its one column keep their sizes until the DPI changes: under Wine a new
    // column width costs a look at every row (33 ms on 100,000), and a list view resized redraws its bars.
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
    // under Wine with a visual style that is 5-7 ms a redraw. That bar lies outside the frame, so the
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

void PlNamesView::RedrawRows(std::size_t first, std::size_t last) {
    // Only the rows in view: Wine's list view invalidates each row of the range on its own, about 32 us a
    // row, visible or not: redrawing all of 100,000 took 3.2 s, as a song dragged from first to last would.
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
    if (!SyncStates(kTellNow)) PostSync();
}

// The rows are drawn from the playlist at once, whether or not the list view has been told yet (a long
// change is told later). Drawing every row in view costs about 1 ms under Wine; a move or a click changes
// the look of two.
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

void PlNamesView::ForgetStates() {
    // The list view keeps its states by row: they stay where they were, those past a shorter list go.
    mirror_.Resize(Count());
    if (mirrorFocus_ >= static_cast<std::ptrdiff_t>(Count())) mirrorFocus_ = -1;
    PostSync();  // a selection changed while the count lagged behind is told now
}

// Once the selection has rested for a moment: a key held down (Shift+Page Down) changes it many times a
// second, and the rows are drawn, and on the screen, before the list view is told the rest (under Wine a
// window's drawing reaches the screen only while its thread waits for messages).
void PlNamesView::PostSync() {
    SetTimer(frame_, kSyncStatesTimerId, kTellRestMs, nullptr);  // set again, the timer starts its wait over
}

void PlNamesView::SyncStatesSlice() {
    if (SyncStates(kTellSlice)) return;
    SetTimer(frame_, kSyncStatesTimerId, USER_TIMER_MINIMUM, nullptr);
}

// The cheapest way from the list view's states to the playlist's: row by row, or all rows cleared (or all
// selected) with one LVM_SETITEMSTATE of item -1 and then the rows that differ from that. A list view of
// owner data keeps its selection as ranges, so on Windows the message of every row is one step; Wine's walks
// the rows (about a second for 1,000,000), so on a long list it waits for a posted slice, where the list
// view's own drawing is switched off around it.
bool PlNamesView::SyncStates(std::size_t budget) {
    const Selection& want = list_.SelectedSongs();
    const std::size_t rows = Count();
    if (want.Size() != rows) return true;  // the count catches up first, and tells the states again
    if (mirror_.Size() != rows) mirror_.Resize(rows);
    telling_ = true;
    const std::ptrdiff_t focus = list_.Focused();
    if (focus != mirrorFocus_) {
        if (focus >= 0) {
            // The focused row's selection in the same message, when it changes too (a click, a key, an undo).
            const auto row = static_cast<std::size_t>(focus);
            const bool on = want.Test(row);
            const UINT mask = on != mirror_.Test(row) ? LVIS_FOCUSED | LVIS_SELECTED : LVIS_FOCUSED;
            ListView_SetItemState(hwnd_, static_cast<int>(focus), LVIS_FOCUSED | (on ? LVIS_SELECTED : 0), mask);
            mirror_.Set(row, on);
        } else if (mirrorFocus_ >= 0) {
            ListView_SetItemState(hwnd_, static_cast<int>(mirrorFocus_), 0, LVIS_FOCUSED);
        }
        mirrorFocus_ = focus;
    }
    const std::size_t differing = want.CountDifferences(mirror_);
    const std::size_t selected = want.Count();
    // The message of every row counts as one slice at most: one message on Windows, one walk under Wine.
    const std::size_t whole = std::min(rows, kTellSlice);
    const std::size_t viaNone = whole + selected, viaAll = whole + (rows - selected);
    // A slice: many rows, drawn once at its end.
    const bool slice = budget >= kTellSlice;
    if (differing > 0 && std::min(viaNone, viaAll) < differing) {
        if (!slice && rows > budget) {
            telling_ = false;
            return false;  // the message of every row waits for a slice
        }
        const bool all = viaAll < viaNone;
        SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
        ListView_SetItemState(hwnd_, -1, all ? LVIS_SELECTED : 0, LVIS_SELECTED);
        SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(hwnd_, nullptr, FALSE);
        if (all) {
            mirror_.SetAll();
        } else {
            mirror_.Clear();
        }
    } else if (!slice && differing > budget) {
        telling_ = false;
        return false;
    }
    if (slice) SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    std::ptrdiff_t row = want.NextDifference(mirror_, 0);
    for (; row >= 0 && budget > 0; --budget, row = want.NextDifference(mirror_, static_cast<std::size_t>(row) + 1)) {
        const bool on = want.Test(static_cast<std::size_t>(row));
        ListView_SetItemState(hwnd_, static_cast<int>(row), on ? LVIS_SELECTED : 0, LVIS_SELECTED);
        mirror_.Set(static_cast<std::size_t>(row), on);
    }
    if (slice) {
        SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    telling_ = false;
    return row < 0;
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
    HideTip();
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
