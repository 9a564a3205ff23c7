/*
 * Answers accessibility clients for one window whose buttons are painted rather than windows of
 * their own. WM_GETOBJECT reaches Answer, which hands out the COM object; its methods turn a child
 * id into the window itself, the list, a button or the scroll bar, and read the state afresh from
 * the windows and from AccessibleButtons on each call. FocusMoved and StateChanged send events
 * with the same ids. The object can outlive its window, so the pointer to the buttons is cut when
 * the window's side is destroyed.
 */
#include "ZoneAccessible.h"

#include <optional>

#include "AccessibleBase.h"

namespace veltra::app {

namespace {

constexpr wchar_t kWindowName[] = L"VELTRA Mp3 Playlist";
constexpr wchar_t kPress[] = L"Press";
// The first id after CHILDID_SELF, which is 0. The 2 in ChildId, ButtonOf and BarChild is the id
// after this one, so they change together.
constexpr LONG kListChild = 1;

}  // namespace

// One accessible object per window, reference counted by its clients; the window holds one reference and
// cuts the object off from itself when it goes.
class ZoneAccessible final : public AccessibleBase {
public:
    ZoneAccessible(HWND window, const ListWindows& list, AccessibleButtons& buttons)
        : window_(window), list_(list.list), frame_(list.frame), bar_(list.bar), buttons_(&buttons) {}

    // The null pointer is also the mark that Connected() reads, so nothing may use buttons_ before
    // testing for it.
    void Disconnect() { buttons_ = nullptr; }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (const HRESULT begun = Begin(parent); begun != S_OK) return begun;
        return AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    // Ids run from 1 without a gap and the bar has the last, so its id is also the number of
    // children.
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (const HRESULT begun = Begin(count); begun != S_OK) return begun;
        *count = BarChild();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (const HRESULT begun = Begin(out); begun != S_OK) return begun;
        const LONG id = ChildOf(child);
        if (id == kListChild) {
            return AccessibleObjectFromWindow(list_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                              reinterpret_cast<void**>(out));
        }
        // The bar is asked for its client object, where it answers as a scroll bar; the list above
        // is asked for its whole window object.
        if (id == BarChild()) {
            return AccessibleObjectFromWindow(bar_, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                              reinterpret_cast<void**>(out));
        }
        return ButtonOf(id) ? S_FALSE : E_INVALIDARG;  // a button is a simple element of this object
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (const HRESULT begun = Begin(name); begun != S_OK) return begun;
        const LONG id = ChildOf(child);
        if (id == CHILDID_SELF) return Text(kWindowName, name);
        if (id == kListChild || id == BarChild()) return S_FALSE;  // the list and its bar name themselves
        if (auto index = ButtonOf(id)) return Text(buttons_->Button(*index).name, name);
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override { return Nothing(value); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (const HRESULT begun = Begin(role); begun != S_OK) return begun;
        const LONG id = ChildOf(child);
        role->vt = VT_I4;
        if (id == CHILDID_SELF) {
            role->lVal = ROLE_SYSTEM_CLIENT;
        } else if (id == kListChild) {
            role->lVal = ROLE_SYSTEM_LIST;
        } else if (id == BarChild()) {
            role->lVal = ROLE_SYSTEM_SCROLLBAR;
        } else if (ButtonOf(id)) {
            role->lVal = ROLE_SYSTEM_PUSHBUTTON;
        } else {
            // The type was set before the id was known to be good, so it is taken back: a failed
            // call hands out an empty value.
            role->vt = VT_EMPTY;
            return E_INVALIDARG;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (const HRESULT begun = Begin(state); begun != S_OK) return begun;
        const LONG id = ChildOf(child);
        LONG bits = 0;
        if (id == CHILDID_SELF) {
            // GetFocus knows only the calling thread's focus, so this holds as long as the call
            // runs on the window's thread.
            bits = STATE_SYSTEM_FOCUSABLE | (GetFocus() == window_ ? STATE_SYSTEM_FOCUSED : 0);
        } else if (id == kListChild) {
            bits = STATE_SYSTEM_FOCUSABLE | (GetFocus() == list_ ? STATE_SYSTEM_FOCUSED : 0);
        } else if (id == BarChild()) {
            bits = IsWindowVisible(bar_) ? 0 : STATE_SYSTEM_INVISIBLE;
        } else if (auto index = ButtonOf(id)) {
            const AccessibleButton button = buttons_->Button(*index);
            bits = STATE_SYSTEM_FOCUSABLE;
            if (!button.shown) bits |= STATE_SYSTEM_INVISIBLE;
            // A hidden button counts as unavailable even when it would take clicks, in line with
            // accDoDefaultAction, which refuses it.
            if (!button.available || !button.shown) bits |= STATE_SYSTEM_UNAVAILABLE;
            // The index is compared as signed, so the -1 for no focused button matches none. The
            // window must hold the keyboard focus as well.
            if (buttons_->FocusedButton() == static_cast<std::ptrdiff_t>(*index) && GetFocus() == window_) {
                bits |= STATE_SYSTEM_FOCUSED;
            }
        } else {
            return E_INVALIDARG;
        }
        state->vt = VT_I4;
        state->lVal = bits;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (const HRESULT begun = Begin(focus); begun != S_OK) return begun;
        const HWND focused = GetFocus();
        if (focused == list_) {
            focus->vt = VT_I4;
            focus->lVal = kListChild;
        } else if (focused == window_) {
            // For Windows the focus is on the window as a whole; the button is narrowed down here.
            // Button 0 gives child 2, and -1 gives the window itself.
            const std::ptrdiff_t button = buttons_->FocusedButton();
            focus->vt = VT_I4;
            focus->lVal = button >= 0 ? WindowAccessibility::ChildId(static_cast<std::size_t>(button)) : CHILDID_SELF;
        }
        // Still empty when the focus is neither on the list nor on this window, for instance on
        // the bar or in another window.
        return focus->vt == VT_EMPTY ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (const HRESULT begun = Begin(action); begun != S_OK) return begun;
        const LONG id = ChildOf(child);
        if (ButtonOf(id)) return Text(kPress, action);
        // A known child without an action gives S_FALSE; only an id that names no child is an
        // error.
        return id == CHILDID_SELF || id == kListChild || id == BarChild() ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        if (const HRESULT begun = BeginLocation(left, top, width, height); begun != S_OK) return begun;
        const LONG id = ChildOf(child);
        RECT place{};
        if (id == CHILDID_SELF) {
            GetClientRect(window_, &place);
            // A RECT is laid out as two points, so both corners are mapped from client to screen
            // coordinates in one call. Buttons need no mapping, as theirs are screen coordinates
            // already.
            MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&place), 2);
        } else if (id == kListChild) {
            GetWindowRect(frame_, &place);  // the rows as they are seen
        } else if (id == BarChild()) {
            GetWindowRect(bar_, &place);
        } else if (auto index = ButtonOf(id)) {
            place = buttons_->Button(*index).screen;
        } else {
            return E_INVALIDARG;
        }
        *left = place.left;
        *top = place.top;
        *width = place.right - place.left;
        *height = place.bottom - place.top;
        return S_OK;
    }
    // BarChild() reads through buttons_, so a disconnected object passes 0 as the last child
    // instead of calling it.
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        // Children in the order Tab visits them: the list, then the buttons; the list's bar last.
        return NavigateChildren(direction, start, buttons_ ? BarChild() : 0, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (const HRESULT begun = Begin(hit); begun != S_OK) return begun;
        const POINT at = {x, y};
        RECT place{};
        // The order decides where places overlap: the bar, then the list's frame, then the
        // buttons, and the window's client area last. The bar counts only while visible, so a
        // point on a hidden one falls through to what lies behind.
        GetWindowRect(bar_, &place);
        if (IsWindowVisible(bar_) && PtInRect(&place, at)) {
            hit->vt = VT_I4;
            hit->lVal = BarChild();
            return S_OK;
        }
        GetWindowRect(frame_, &place);
        if (PtInRect(&place, at)) {
            hit->vt = VT_I4;
            hit->lVal = kListChild;
            return S_OK;
        }
        for (std::size_t i = 0; i < buttons_->ButtonCount(); ++i) {
            const AccessibleButton button = buttons_->Button(i);
            // A point on a hidden button goes on to the client area and is answered as the window
            // itself.
            if (button.shown && PtInRect(&button.screen, at)) {
                hit->vt = VT_I4;
                hit->lVal = WindowAccessibility::ChildId(i);
                return S_OK;
            }
        }
        GetClientRect(window_, &place);
        MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&place), 2);
        if (!PtInRect(&place, at)) return S_FALSE;
        hit->vt = VT_I4;
        hit->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        // There is no out parameter to hand to Begin here, so the connection is tested directly,
        // before ButtonOf reads the button count.
        if (!buttons_) return CO_E_OBJNOTCONNECTED;
        const auto index = ButtonOf(ChildOf(child));
        if (!index) return DISP_E_MEMBERNOTFOUND;
        const AccessibleButton button = buttons_->Button(*index);
        // Asked at the time of the call, since the button may have been hidden or disabled after
        // the client last read its state.
        if (!button.shown || !button.available) return DISP_E_MEMBERNOTFOUND;
        buttons_->PressButton(*index);
        return S_OK;
    }

private:
    // Private, so that holders let go through Release and cannot delete an object a client still
    // refers to.
    ~ZoneAccessible() override = default;
    bool Connected() const override { return buttons_ != nullptr; }

    // Any other variant type becomes -1, which matches no child, so the callers turn it down like
    // an unknown id.
    static LONG ChildOf(const VARIANT& child) { return child.vt == VT_I4 ? child.lVal : -1; }
    // With three buttons the list is 1, the buttons are 2 to 4 and the bar is 5. The bar's id
    // moves when the number of buttons does, so it is worked out on each call. Needs buttons_ to
    // be set.
    LONG BarChild() const { return static_cast<LONG>(buttons_->ButtonCount()) + 2; }

    std::optional<std::size_t> ButtonOf(LONG id) const {
        // The lower bound is tested first, as a negative difference would wrap to a huge index.
        // With three buttons, id 4 gives index 2, and id 5, the bar, gives none.
        if (id < 2 || static_cast<std::size_t>(id - 2) >= buttons_->ButtonCount()) return std::nullopt;
        return static_cast<std::size_t>(id - 2);
    }

    HWND window_;
    HWND list_;
    HWND frame_;
    HWND bar_;
    AccessibleButtons* buttons_;
};

WindowAccessibility::WindowAccessibility(HWND window, const ListWindows& list, AccessibleButtons& buttons)
    : window_(window), object_(new ZoneAccessible(window, list, buttons)) {}

WindowAccessibility::~WindowAccessibility() {
    // Disconnected first, as Release may destroy the object; if a client still holds it, it lives
    // on but no longer reaches the buttons.
    object_->Disconnect();
    object_->Release();
}

bool WindowAccessibility::Answer(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Object ids are negative 32-bit values, so lParam is cut to 32 bits to compare equal however
    // its upper half was filled.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return false;
    // A failure is passed on as an error code in result, and the request still counts as answered.
    result = LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object_));
    return true;
}

void WindowAccessibility::FocusMoved(std::size_t button) {
    // A client told of this event asks the window for OBJID_CLIENT and then for this child, so the
    // id must be one that ButtonOf maps back to the same button.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, window_, OBJID_CLIENT, ChildId(button));
}

void WindowAccessibility::StateChanged(std::size_t button) {
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window_, OBJID_CLIENT, ChildId(button));
}

}  // namespace veltra::app
