/*
 * Runs a test's own callback as the window procedure of a real window. The constructor passes its
 * object to CreateWindowExW, Proc stores that pointer in the window, and later messages go through
 * it to the handler. Messages arrive when the creating thread dispatches them, which PumpUntil
 * does between checks of its condition.
 */
#include "support/TestWindow.h"

namespace veltra::test {

TestWindow::TestWindow(Handler handler) : handler_(std::move(handler)) {
    static const wchar_t kClass[] = L"VeltraTestWindow";
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
    // WM_NCCREATE and WM_CREATE reach the handler during this call, while Handle() still returns
    // null.
    hwnd_ = CreateWindowExW(0, kClass, L"test window", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                            wc.hInstance, this);
}

TestWindow::~TestWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT CALLBACK TestWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A taken message answers 0. Taking WM_NCCREATE would therefore make the window's creation
    // fail.
    if (self && self->handler_ && self->handler_(message, wParam, lParam)) return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        // The 10 ms limit lets done() be checked again even when no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

}  // namespace veltra::test
