// Drags files (or text) from a window of its own onto a screen point with real mouse input and drops
// them there, the way the shell does: an OLE data object in CF_HDROP form, DoDragDrop, and the mouse
// moved by SendInput from a second thread.
//
//   drop-source X Y file...        drags the files
//   drop-source X Y --text TEXT    drags plain text
//
// Exit code: 100 + 10 * (1 if the target took the drop) + the effect the target showed last while the
// pointer was over it (DROPEFFECT_COPY = 1, DROPEFFECT_NONE = 0); 2 for bad arguments.

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/DataObject.h"
#include "support/Input.h"

namespace {

using veltra::test::DataObject;
using veltra::test::FileList;
using veltra::test::Text;

class DropSource final : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *object = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        if (arrived) shown = effect;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }

    std::atomic<bool> arrived{false};
    std::atomic<DWORD> shown{DROPEFFECT_NONE};
};

struct Drag {
    POINT from{}, to{};
    DataObject* data = nullptr;
    DropSource source;
    HRESULT result = E_FAIL;
    DWORD effect = DROPEFFECT_NONE;
    bool started = false;
};

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* drag = reinterpret_cast<Drag*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_LBUTTONDOWN && drag && !drag->started) {
        drag->started = true;
        std::thread mover([drag] {
            for (int step = 1; step <= 20; ++step) {
                Sleep(25);
                veltra::test::MouseEvent(0, {drag->from.x + (drag->to.x - drag->from.x) * step / 20,
                                             drag->from.y + (drag->to.y - drag->from.y) * step / 20});
            }
            drag->source.arrived = true;
            for (int wiggle = 0; wiggle < 6; ++wiggle) {
                Sleep(50);
                veltra::test::MouseEvent(0, {drag->to.x + (wiggle % 2), drag->to.y});
            }
            Sleep(100);
            veltra::test::MouseEvent(MOUSEEVENTF_LEFTUP, drag->to);
        });
        drag->result =
            DoDragDrop(drag->data, &drag->source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &drag->effect);
        mover.join();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    OleInitialize(nullptr);
    const POINT target{_wtoi(argv[1]), _wtoi(argv[2])};
    HGLOBAL payload;
    CLIPFORMAT format;
    if (std::wstring(argv[3]) == L"--text") {
        if (argc < 5) return 2;
        payload = Text(argv[4]);
        format = CF_UNICODETEXT;
    } else {
        payload = FileList(std::vector<std::wstring>(argv + 3, argv + argc));
        format = CF_HDROP;
    }
    DataObject data(format, payload);

    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VeltraDropSource";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    RegisterClassW(&wc);
    // A corner away from the program's window.
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"drop source", WS_POPUP | WS_VISIBLE, w - 60,
                                  h - 60, 40, 40, nullptr, nullptr, wc.hInstance, nullptr);
    Drag drag;
    drag.from = {w - 40, h - 40};
    drag.to = target;
    drag.data = &data;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&drag));
    SetForegroundWindow(window);
    Sleep(100);
    veltra::test::MouseEvent(0, drag.from);
    Sleep(50);
    veltra::test::MouseEvent(MOUSEEVENTF_LEFTDOWN, drag.from);

    SetTimer(window, 1, 15000, nullptr);  // give up if the press never arrives
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && !drag.started) break;
        DispatchMessageW(&msg);
    }
    DestroyWindow(window);
    GlobalFree(payload);
    OleUninitialize();
    if (!drag.started) return 3;
    const bool dropped = drag.result == DRAGDROP_S_DROP && drag.effect != DROPEFFECT_NONE;
    return 100 + (dropped ? 10 : 0) + static_cast<int>(drag.source.shown.load());
}
