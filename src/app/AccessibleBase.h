#pragma once

// What the window's accessible objects share: COM's reference counting, IDispatch (they are used through
// IAccessible only), the properties none of them has, and their text helpers. A client may hold an object
// after its window has gone: Connected() is then false and every call fails as a gone object's calls do.

#include <windows.h>
#include <oleacc.h>

#include <atomic>

namespace veltra::app {

class AccessibleBase : public IAccessible {
public:
    // IUnknown. IID_IAccessible of MinGW's oleacc import library is not the identifier but a jump to it;
    // __uuidof gives the identifier itself on every compiler.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // The properties none of the objects has.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override { return Nothing(text); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* text) override { return Nothing(text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return Connected() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* text) override { return Nothing(text); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        const HRESULT begun = Begin(selection);
        return begun == S_OK ? S_FALSE : begun;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override {
        return Connected() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

protected:
    virtual ~AccessibleBase() = default;
    virtual bool Connected() const = 0;

    // What every getter checks first: an out-pointer given (E_POINTER), its value then cleared, and the
    // object still joined to its window (CO_E_OBJNOTCONNECTED). S_OK when the call goes on.
    template <typename Out>
    HRESULT Begin(Out* out) const {
        if (!out) return E_POINTER;
        Clear(*out);
        return Connected() ? S_OK : CO_E_OBJNOTCONNECTED;
    }
    // The same for accLocation's four out-values.
    HRESULT BeginLocation(LONG* left, LONG* top, LONG* width, LONG* height) const {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        return Connected() ? S_OK : CO_E_OBJNOTCONNECTED;
    }

    static HRESULT Text(const wchar_t* text, BSTR* out) {
        if (!out) return E_POINTER;
        *out = SysAllocString(text);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    // accNavigate among children 1..count in their order (up and down as previous and next).
    HRESULT NavigateChildren(LONG direction, const VARIANT& start, LONG count, VARIANT* end) const {
        if (const HRESULT begun = Begin(end); begun != S_OK) return begun;
        const LONG from = start.vt == VT_I4 ? start.lVal : -1;
        LONG to = 0;
        switch (direction) {
        case NAVDIR_FIRSTCHILD:
            to = from == CHILDID_SELF ? 1 : 0;
            break;
        case NAVDIR_LASTCHILD:
            to = from == CHILDID_SELF ? count : 0;
            break;
        case NAVDIR_NEXT:
        case NAVDIR_DOWN:
            to = from >= 1 && from < count ? from + 1 : 0;
            break;
        case NAVDIR_PREVIOUS:
        case NAVDIR_UP:
            to = from > 1 && from <= count ? from - 1 : 0;
            break;
        default:
            return E_NOTIMPL;
        }
        if (to == 0) return S_FALSE;
        end->vt = VT_I4;
        end->lVal = to;
        return S_OK;
    }
    // No such text.
    HRESULT Nothing(BSTR* text) const {
        const HRESULT begun = Begin(text);
        return begun == S_OK ? S_FALSE : begun;
    }

private:
    static void Clear(IDispatch*& out) { out = nullptr; }
    static void Clear(BSTR& out) { out = nullptr; }
    static void Clear(VARIANT& out) { VariantInit(&out); }
    static void Clear(LONG& out) { out = 0; }

    std::atomic<ULONG> references_{1};
};

}  // namespace veltra::app
