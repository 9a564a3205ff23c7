/*
 * Accepts file drops on a window in two stages, so that the program that started the drag is not
 * kept waiting. OLE calls DropHandler, which answers with copy or no-drop, and on a drop copies
 * the paths to the back of a deque and posts a message to a hidden queue window. QueueProc takes
 * that message from the message loop and has the handler pass the front entry to the callback.
 * RegisteredDropTarget ties the parts together: it holds a reference to the handler and owns the
 * queue window, and it detaches both from the system when destroyed.
 */
#include "platform/DropTarget.h"

#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include <deque>
#include <utility>

#include "platform/Handles.h"

namespace veltra::platform {

namespace {

FORMATETC FileListFormat() { return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool OffersFiles(IDataObject* data) {
    FORMATETC format = FileListFormat();
    // A null data object counts as offering no files. The query fetches nothing, so it is cheap
    // enough for the start of each drag.
    return data && data->QueryGetData(&format) == S_OK;
}

// Returns an empty list when the source fails to hand over its data. The caller must pass a
// non-null object; Drop does so by asking OffersFiles first.
std::vector<std::wstring> DroppedPaths(IDataObject* data) {
    std::vector<std::wstring> paths;
    FORMATETC format = FileListFormat();
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium))) return paths;
    const auto drop = static_cast<HDROP>(medium.hGlobal);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        // The reported length leaves out the terminator, so the buffer has one character more and
        // is then cut to what was copied: "C:\a.txt" reports 8, gets room for 9 and ends as 8.
        path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
        paths.push_back(std::move(path));
    }
    // The medium belongs to this function after GetData, and the HDROP points into it, so it is
    // released only once the names are copied out.
    ReleaseStgMedium(&medium);
    return paths;
}

// The effect a file list may show: copy, where the source allows it (DoDragDrop's allowed effects come in
// *effect); the no-drop effect otherwise, which the target must give for effects the source did not allow.
DWORD FileEffect(bool offersFiles, DWORD allowed) {
    // A source allowing copy and move (1 | 2) gets copy (1); one allowing only move gets none,
    // even for files.
    return offersFiles && (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

// Posted to the drop target's own message-only window: a copied drop waits to be delivered.
constexpr UINT kDropWaitingMessage = WM_APP;
constexpr wchar_t kQueueClass[] = L"VeltraDropQueue";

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
        if (!effect) return E_INVALIDARG;
        // Kept for DragOver, which receives no data object and so could not ask again.
        offersFiles_ = OffersFiles(data);
        *effect = FileEffect(offersFiles_, *effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        *effect = FileEffect(offersFiles_, *effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        offersFiles_ = false;
        return S_OK;
    }
    // The source (Explorer, say) waits inside DoDragDrop until this returns: the paths are copied and the
    // add, which may take long for many files, runs from the message loop once the source is free.
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        // A drop ends the drag without a DragLeave, so the flag is cleared here as well.
        offersFiles_ = false;
        *effect = FileEffect(OffersFiles(data), *effect);
        if (*effect == DROPEFFECT_NONE) return S_OK;
        // The entry goes in before the post, and comes out again when the post fails, so that
        // posted messages and waiting entries stay matched one to one.
        waiting_.push_back(DroppedPaths(data));
        if (!queue_ || !PostMessageW(queue_, kDropWaitingMessage, 0, 0)) {
            waiting_.pop_back();
            *effect = DROPEFFECT_NONE;
        }
        return S_OK;
    }

    void SetQueueWindow(HWND queue) { queue_ = queue; }

    // One posted message for each drop, in the order they came.
    void DeliverNext() {
        if (waiting_.empty()) return;
        std::vector<std::wstring> paths = std::move(waiting_.front());
        // Removed before the callback runs: if the callback runs a message loop of its own, a
        // nested delivery takes the next drop and not this one again.
        waiting_.pop_front();
        onDrop_(std::move(paths));
    }

private:
    // Private, so that the object can end only through Release and cannot be put on the stack.
    ~DropHandler() = default;

    // Starts at 1 for the creator; RegisteredDropTarget takes over that reference without another
    // AddRef.
    LONG refs_ = 1;
    bool offersFiles_ = false;
    HWND queue_ = nullptr;
    std::deque<std::vector<std::wstring>> waiting_;
    FileDropTarget::OnDrop onDrop_;
};

LRESULT CALLBACK QueueProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kDropWaitingMessage) {
        if (auto* handler = reinterpret_cast<DropHandler*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
            handler->DeliverNext();
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreateQueueWindow(DropHandler* handler) {
    // The class is registered on the first call and the result kept for the process, so later
    // targets share it and a failed registration is not tried again.
    static const ATOM registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = QueueProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kQueueClass;
        return RegisterClassExW(&wc);
    }();
    if (!registered) return nullptr;
    HWND queue = CreateWindowExW(0, kQueueClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (queue) SetWindowLongPtrW(queue, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(handler));
    return queue;
}

class RegisteredDropTarget final : public FileDropTarget {
public:
    // Writing through put() stores the pointer without AddRef, which takes over the reference the
    // new handler was born with.
    RegisteredDropTarget(HWND window, DropHandler* handler) : window_(window) { *handler_.put() = handler; }
    ~RegisteredDropTarget() override {
        // Revoking comes first so that no new drop arrives while the queue is taken down.
        // Destroying the window discards its pending messages, and the handler's own reference
        // goes last, with the member.
        if (registered_) RevokeDragDrop(window_);
        handler_->SetQueueWindow(nullptr);
        if (queue_) DestroyWindow(queue_);
    }

    bool Register() {
        queue_ = CreateQueueWindow(handler_.get());
        if (!queue_) return false;
        handler_->SetQueueWindow(queue_);
        // The queue window must exist by now, since a drop may come as soon as registration
        // succeeds.
        registered_ = SUCCEEDED(RegisterDragDrop(window_, handler_.get()));
        return registered_;
    }

    void* OleTarget() const override { return static_cast<IDropTarget*>(handler_.get()); }

private:
    HWND window_;
    HWND queue_ = nullptr;
    bool registered_ = false;
    ComPtr<DropHandler> handler_;
};

}  // namespace

std::unique_ptr<FileDropTarget> FileDropTarget::Register(WindowHandle window, OnDrop onDrop) {
    auto target = std::make_unique<RegisteredDropTarget>(window, new DropHandler(std::move(onDrop)));
    // On failure the unique_ptr destroys the half-made target, whose destructor undoes just the
    // steps that were done.
    if (!target->Register()) return nullptr;
    return target;
}

}  // namespace veltra::platform
