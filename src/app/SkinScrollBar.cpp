#include "SkinScrollBar.h"

#include <windowsx.h>
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "AccessibleBase.h"
#include "platform/Handles.h"
#include "platform/MonitorDpi.h"
#include "platform/WindowClass.h"
#include "platform/WindowIds.h"

namespace veltra::app {

namespace {

constexpr wchar_t kClassName[] = L"VeltraScrollBar";

void Fill(HDC dc, const RECT& place, COLORREF colour) {
    // ExtTextOut with an opaque rectangle fills in the colour without making a brush.
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &place, nullptr, 0, nullptr);
}

// A solid triangle pointing up or down, centred in box: rows one pixel high, from a point one (odd
// widths) or two (even widths) pixels wide growing by a pixel on each side per row, as tall as a third of
// the box's width, rounded. Drawn row by row so it is crisp at every scale.
void Arrow(HDC dc, const RECT& box, bool up, COLORREF colour) {
    const int width = box.right - box.left;
    const int rows = std::max(2, (width + 1) / 3);
    const int left = box.left + (width - 1) / 2;
    const int right = box.left + width / 2;
    const int top = box.top + (box.bottom - box.top - rows) / 2;
    for (int i = 0; i < rows; ++i) {
        const int y = up ? top + i : top + rows - 1 - i;
        Fill(dc, {left - i, y, right + i + 1, y + 1}, colour);
    }
}

}  // namespace

// What a screen reader finds: a vertical scroll bar whose value is its position in per cent, with the five
// parts the system's own scroll bars have (Line up, Page up, Position, Page down, Line down); the four
// buttons' default action steps the list.
class BarAccessible final : public AccessibleBase {
public:
    explicit BarAccessible(SkinScrollBar& bar) : bar_(&bar) {}
    void Disconnect() { bar_ = nullptr; }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (const HRESULT begun = Begin(parent); begun != S_OK) return begun;
        // The window's client object, where the bar is a child beside the list and the buttons.
        return AccessibleObjectFromWindow(GetAncestor(bar_->Handle(), GA_ROOT), static_cast<DWORD>(OBJID_CLIENT),
                                          IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (const HRESULT begun = Begin(count); begun != S_OK) return begun;
        *count = kParts;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (const HRESULT begun = Begin(out); begun != S_OK) return begun;
        return PartOf(child) != BarPart::None ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (const HRESULT begun = Begin(name); begun != S_OK) return begun;
        if (IsSelf(child)) return Text(L"Vertical", name);
        switch (PartOf(child)) {
        case BarPart::LineUp:
            return Text(L"Line up", name);
        case BarPart::PageUp:
            return Text(L"Page up", name);
        case BarPart::Thumb:
            return Text(L"Position", name);
        case BarPart::PageDown:
            return Text(L"Page down", name);
        case BarPart::LineDown:
            return Text(L"Line down", name);
        default:
            return E_INVALIDARG;
        }
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (const HRESULT begun = Begin(value); begun != S_OK) return begun;
        if (!IsSelf(child) && PartOf(child) != BarPart::Thumb)
            return PartOf(child) == BarPart::None ? E_INVALIDARG : S_FALSE;
        // The position in per cent of the way down, as the system's scroll bars give it.
        const ScrollRows rows = bar_->Rows();
        const std::size_t last = LastTop(rows);
        const std::size_t percent = last == 0 ? 0 : (std::min(rows.top, last) * 100 + last / 2) / last;
        wchar_t text[8];
        std::swprintf(text, std::size(text), L"%zu", percent);
        return Text(text, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (const HRESULT begun = Begin(role); begun != S_OK) return begun;
        const BarPart part = PartOf(child);
        if (!IsSelf(child) && part == BarPart::None) return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = IsSelf(child)            ? ROLE_SYSTEM_SCROLLBAR
                     : part == BarPart::Thumb ? ROLE_SYSTEM_INDICATOR
                                              : ROLE_SYSTEM_PUSHBUTTON;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (const HRESULT begun = Begin(state); begun != S_OK) return begun;
        const BarPart part = PartOf(child);
        if (!IsSelf(child) && part == BarPart::None) return E_INVALIDARG;
        LONG bits = bar_->Shown() ? 0 : STATE_SYSTEM_INVISIBLE;
        if (!IsSelf(child)) {
            const RECT place = bar_->PartRect(part);
            if (IsRectEmpty(&place)) bits |= STATE_SYSTEM_INVISIBLE;
        }
        state->vt = VT_I4;
        state->lVal = bits;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        const HRESULT begun = Begin(focus);
        return begun == S_OK ? S_FALSE : begun;  // a scroll bar never takes the keyboard
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (const HRESULT begun = Begin(action); begun != S_OK) return begun;
        const BarPart part = PartOf(child);
        if (IsSelf(child) || part == BarPart::Thumb) return S_FALSE;
        return part == BarPart::None ? E_INVALIDARG : Text(L"Press", action);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        if (const HRESULT begun = BeginLocation(left, top, width, height); begun != S_OK) return begun;
        RECT place{};
        if (IsSelf(child)) {
            GetClientRect(bar_->Handle(), &place);
        } else if (const BarPart part = PartOf(child); part != BarPart::None) {
            place = bar_->PartRect(part);
        } else {
            return E_INVALIDARG;
        }
        MapWindowPoints(bar_->Handle(), nullptr, reinterpret_cast<POINT*>(&place), 2);
        *left = place.left;
        *top = place.top;
        *width = place.right - place.left;
        *height = place.bottom - place.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return NavigateChildren(direction, start, kParts, end);  // the parts from top to bottom
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (const HRESULT begun = Begin(hit); begun != S_OK) return begun;
        POINT at = {x, y};
        ScreenToClient(bar_->Handle(), &at);
        RECT client{};
        GetClientRect(bar_->Handle(), &client);
        if (!PtInRect(&client, at)) return S_FALSE;
        const BarPart part = PartAt(at.y, bar_->Rows(), bar_->Length());
        hit->vt = VT_I4;
        hit->lVal = part == BarPart::None ? CHILDID_SELF : static_cast<LONG>(part);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!bar_) return CO_E_OBJNOTCONNECTED;
        const BarPart part = PartOf(child);
        if (part == BarPart::None || part == BarPart::Thumb || !bar_->Shown()) return DISP_E_MEMBERNOTFOUND;
        PostMessageW(bar_->Handle(), kBarStepMessage, static_cast<WPARAM>(part), 0);
        return S_OK;
    }

private:
    ~BarAccessible() override = default;
    bool Connected() const override { return bar_ != nullptr; }
    // The children are the parts in their order along the bar: their ids are BarPart's values.
    static constexpr LONG kParts = 5;
    static_assert(static_cast<LONG>(BarPart::LineUp) == 1 && static_cast<LONG>(BarPart::LineDown) == kParts);

    static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
    static BarPart PartOf(const VARIANT& child) {
        if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > kParts) return BarPart::None;
        return static_cast<BarPart>(child.lVal);
    }

    SkinScrollBar* bar_;
};

void ScrollListView(HWND list, int pixels) {
    const int top = ListView_GetTopIndex(list);
    DefWindowProcW(list, WM_SETREDRAW, FALSE, 0);
    ListView_Scroll(list, 0, pixels);
    DefWindowProcW(list, WM_SETREDRAW, TRUE, 0);
    if (ListView_GetTopIndex(list) != top) RedrawScrolledRows(list);
}

void RedrawScrolledRows(HWND list) {
    // RDW_NOFRAME with RDW_VALIDATE drops the frame's pending WM_NCPAINT: the list view's own scroll bar, out
    // of sight beyond the frame, which Wine's visual style would draw in full after every scroll
    // (wine-notes.md, the list's own scroll bar).
    RedrawWindow(list, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOCHILDREN);
    InvalidateRect(list, nullptr, FALSE);
}

SkinScrollBar::~SkinScrollBar() {
    // A bar that outlives its window's parent would be called through a pointer to this gone object; its
    // window goes with it (WM_NCDESTROY lets go of the accessible object).
    if (hwnd_) DestroyWindow(hwnd_);
    if (accessible_) {
        accessible_->Disconnect();
        accessible_->Release();
    }
}

bool SkinScrollBar::Create(HWND parent, HINSTANCE instance, HWND list) {
    constexpr WNDPROC procedure =
        platform::OwnedWindowProc<SkinScrollBar, &SkinScrollBar::hwnd_, &SkinScrollBar::OnMessage>;
    if (!platform::RegisterPlainClass(instance, kClassName, procedure)) return false;
    list_ = list;
    CreateWindowExW(0, kClassName, L"", WS_CHILD, 0, 0, 0, 0, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)), instance, this);
    if (!hwnd_) return false;
    accessible_ = new BarAccessible(*this);
    return true;
}

LRESULT SkinScrollBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd_) ReleaseCapture();  // WM_CAPTURECHANGED lets the part go
        return 0;
    case WM_CAPTURECHANGED:
        Release();
        return 0;
    case WM_TIMER:
        if (wParam == kBarRepeatTimerId) OnRepeat();
        return 0;
    case WM_MOUSEWHEEL:  // where the wheel goes to the window under the pointer: the list scrolls
        return SendMessageW(list_, message, wParam, lParam);
    case kBarHiddenMessage:
        InvalidateUncovered();
        return 0;
    case kBarStepMessage:
        if (shown_) Step(static_cast<BarPart>(wParam));
        return 0;
    case WM_GETOBJECT:
        if (static_cast<LONG>(lParam) == OBJID_CLIENT && accessible_)
            return LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(accessible_));
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    case WM_NCDESTROY:
        if (accessible_) {
            accessible_->Disconnect();
            accessible_->Release();
            accessible_ = nullptr;
        }
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        return 0;
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

void SkinScrollBar::Place(const RECT& place, int page, int rowHeight, const Dpi& dpi) {
    width_ = place.right - place.left;
    height_ = place.bottom - place.top;
    arrow_ = std::min(dpi.Scale(kBarArrowHeight), height_ / 2);
    minThumb_ = dpi.Scale(kBarMinThumb);
    inset_ = dpi.Scale(kBarThumbInset);
    page_ = std::max(1, page);
    rowHeight_ = std::max(1, rowHeight);
    SetWindowPos(hwnd_, HWND_TOP, place.left, place.top, width_, height_, SWP_NOACTIVATE);
    rows_ = ReadRows();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void SkinScrollBar::SetColours(const ListColours& colours) {
    colours_ = colours;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void SkinScrollBar::Show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (!shown && GetCapture() == hwnd_) ReleaseCapture();
    rows_ = ReadRows();
    // SWP_NOREDRAW, and the bar's own place invalidated by hand: left to the system, what the bar uncovers
    // is redrawn with the list view's frame (its scroll bar out of sight too), which under Wine's visual
    // style costs several times the rows under the bar (wine-notes.md, the list's own scroll bar).
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW |
                     (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (shown) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    } else {
        InvalidateUncovered();
        PostMessageW(hwnd_, kBarHiddenMessage, 0, 0);
    }
}

void SkinScrollBar::InvalidateUncovered() const {
    if (shown_) return;
    RECT place{};
    GetWindowRect(hwnd_, &place);
    MapWindowPoints(nullptr, list_, reinterpret_cast<POINT*>(&place), 2);
    InvalidateRect(list_, &place, TRUE);
}

ScrollRows SkinScrollBar::ReadRows() const {
    return {static_cast<std::size_t>(std::max(0, ListView_GetItemCount(list_))), static_cast<std::size_t>(page_),
            static_cast<std::size_t>(std::max(0, ListView_GetTopIndex(list_)))};
}

void SkinScrollBar::Follow() {
    const ScrollRows rows = ReadRows();
    if (rows.count == rows_.count && rows.top == rows_.top && rows.page == rows_.page) return;
    const ThumbPlace before = ThumbFor(rows_, Length());
    const bool moved = rows.top != rows_.top;
    rows_ = rows;
    if (!shown_) return;
    const ThumbPlace after = ThumbFor(rows_, Length());
    if (before.top != after.top || before.bottom != after.bottom) InvalidateRect(hwnd_, nullptr, FALSE);
    if (moved) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

RECT SkinScrollBar::PartRect(BarPart part) const {
    const ThumbPlace thumb = ThumbFor(rows_, Length());
    switch (part) {
    case BarPart::LineUp:
        return {0, 0, width_, arrow_};
    case BarPart::PageUp:
        return thumb.top > arrow_ ? RECT{0, arrow_, width_, thumb.top} : RECT{};
    case BarPart::Thumb:
        return thumb.bottom > thumb.top ? RECT{0, thumb.top, width_, thumb.bottom} : RECT{};
    case BarPart::PageDown:
        return height_ - arrow_ > thumb.bottom ? RECT{0, thumb.bottom, width_, height_ - arrow_} : RECT{};
    case BarPart::LineDown:
        return {0, height_ - arrow_, width_, height_};
    default:
        return {};
    }
}

void SkinScrollBar::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    // Every pixel once, the parts side by side, so nothing flickers.
    const RECT up = PartRect(BarPart::LineUp);
    const RECT down = PartRect(BarPart::LineDown);
    const RECT thumb = PartRect(BarPart::Thumb);
    const auto arrow = [&](const RECT& box, BarPart part, bool pointsUp) {
        const bool held = held_ == part;
        Fill(dc, box, held ? colours_.held : colours_.arrowButton);
        Arrow(dc, box, pointsUp, held ? colours_.selectionText : colours_.arrowGlyph);
    };
    arrow(up, BarPart::LineUp, true);
    arrow(down, BarPart::LineDown, false);
    Fill(dc, PartRect(BarPart::PageUp), colours_.track);
    Fill(dc, PartRect(BarPart::PageDown), colours_.track);
    if (!IsRectEmpty(&thumb)) {
        Fill(dc, {0, thumb.top, inset_, thumb.bottom}, colours_.track);
        Fill(dc, {width_ - inset_, thumb.top, width_, thumb.bottom}, colours_.track);
        Fill(dc, {inset_, thumb.top, width_ - inset_, thumb.bottom},
             held_ == BarPart::Thumb ? colours_.held : colours_.thumb);
    }
    EndPaint(hwnd_, &ps);
}

BarPart SkinScrollBar::PartAtPointer() const {
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(hwnd_, &at);
    if (at.x < 0 || at.x >= width_) return BarPart::None;
    return PartAt(at.y, rows_, Length());
}

void SkinScrollBar::OnButtonDown(POINT at) {
    rows_ = ReadRows();
    const BarPart part = PartAt(at.y, rows_, Length());
    if (part == BarPart::None) return;
    held_ = part;
    SetCapture(hwnd_);
    if (part == BarPart::Thumb) {
        grab_ = at.y - ThumbFor(rows_, Length()).top;
    } else {
        Step(part);
        SetTimer(hwnd_, kBarRepeatTimerId, platform::KeyboardRepeat().delay, nullptr);
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void SkinScrollBar::OnMouseMove(POINT at) {
    if (held_ != BarPart::Thumb) return;
    ScrollListTo(TopForThumb(at.y - grab_, rows_, Length()));
}

// An arrow repeats while the pointer stays on it; the track pages toward the pointer until the thumb
// reaches it, as the system's scroll bars do.
void SkinScrollBar::OnRepeat() {
    if (held_ == BarPart::None || held_ == BarPart::Thumb) return;
    SetTimer(hwnd_, kBarRepeatTimerId, platform::KeyboardRepeat().period, nullptr);
    if (PartAtPointer() == held_) Step(held_);
}

void SkinScrollBar::Release() {
    KillTimer(hwnd_, kBarRepeatTimerId);
    if (held_ == BarPart::None) return;
    held_ = BarPart::None;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void SkinScrollBar::Step(BarPart part) {
    rows_ = ReadRows();
    ScrollListTo(TopAfter(part, rows_));
}

// LVM_SCROLL moves a report view by whole rows, from wherever it is: under Wine it costs the same for a
// row or for half a million (the list view keeps its top row, not the rows above it).
void SkinScrollBar::ScrollListTo(std::size_t top) {
    const auto now = static_cast<long long>(std::max(0, ListView_GetTopIndex(list_)));
    const long long rows = static_cast<long long>(top) - now;
    if (rows == 0) return;
    const long long pixels = std::clamp(rows * rowHeight_, static_cast<long long>(INT_MIN) + rowHeight_,
                                        static_cast<long long>(INT_MAX) - rowHeight_);
    ScrollListView(list_, static_cast<int>(pixels));
    // Live: the rows follow the thumb now, not when the pointer rests.
    UpdateWindow(list_);
    Follow();
    UpdateWindow(hwnd_);
}

}  // namespace veltra::app
