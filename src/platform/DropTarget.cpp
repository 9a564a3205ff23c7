#include "platform/DropTarget.h"

#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include <utility>

#include "platform/Handles.h"

namespace veltra::platform {

namespace {

FORMATETC FileListFormat() { return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool OffersFiles(IDataObject* data) {
    FORMATETC format = FileListFormat();
    return data && data->QueryGetData(&format) == S_OK;
}

std::vector<std::wstring> DroppedPaths(IDataObject* data) {
    std::vector<std::wstring> paths;
    FORMATETC format = FileListFormat();
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium))) return paths;
    const auto drop = static_cast<HDROP>(medium.hGlobal);
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
        paths.push_back(std::move(path));
    }
    ReleaseStgMedium(&medium);
    return paths;
}

class DropHandler final : public IDropTarget {
public:
    explicit DropHandler(FileDropTarget::OnDrop onDrop) : onDrop_(std::move(onDrop)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDropTarget) {
            *object = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG refs = InterlockedDecrement(&refs_);
        if (refs == 0) delete this;
        return static_cast<ULONG>(refs);
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        offersFiles_ = OffersFiles(data);
        *effect = Effect();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect = Effect();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        offersFiles_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        offersFiles_ = false;
        if (!OffersFiles(data)) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        *effect = DROPEFFECT_COPY;
        onDrop_(DroppedPaths(data));
        return S_OK;
    }

private:
    ~DropHandler() = default;
    DWORD Effect() const { return offersFiles_ ? DROPEFFECT_COPY : DROPEFFECT_NONE; }

    LONG refs_ = 1;
    bool offersFiles_ = false;
    FileDropTarget::OnDrop onDrop_;
};

class RegisteredDropTarget final : public FileDropTarget {
public:
    RegisteredDropTarget(HWND window, DropHandler* handler) : window_(window) { *handler_.put() = handler; }
    ~RegisteredDropTarget() override {
        if (registered_) RevokeDragDrop(window_);
    }

    bool Register() {
        registered_ = SUCCEEDED(RegisterDragDrop(window_, handler_.get()));
        return registered_;
    }

private:
    HWND window_;
    bool registered_ = false;
    ComPtr<DropHandler> handler_;
};

}  // namespace

std::unique_ptr<FileDropTarget> FileDropTarget::Register(WindowHandle window, OnDrop onDrop) {
    auto target = std::make_unique<RegisteredDropTarget>(window, new DropHandler(std::move(onDrop)));
    if (!target->Register()) return nullptr;
    return target;
}

}  // namespace veltra::platform
