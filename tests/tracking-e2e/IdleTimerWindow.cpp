// The baseline for the tick-cost benchmark: a borderless window of the playlist's size with a 100 ms
// timer whose ticks do nothing.

#include <windows.h>

namespace {

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Answered here without DefWindowProcW, so a tick costs little more than waking the thread and
    // dispatching the message.
    case WM_TIMER:
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // System colours are passed as index plus one, so that colour 0 is not taken for a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"VeltraIdleTimerWindow";
    if (!RegisterClassExW(&wc)) {
        return 1;
    }
    HWND hwnd =
        CreateWindowExW(WS_EX_APPWINDOW, wc.lpszClassName, L"Idle timer window", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                        446, 125, 293, 316, nullptr, nullptr, instance, nullptr);
    if (!hwnd) {
        return 1;
    }
    ShowWindow(hwnd, showCommand);
    // With no callback given, ticks arrive as WM_TIMER through the loop below.
    SetTimer(hwnd, 1, 100, nullptr);
    MSG msg;
    // Ends on 0, which WM_QUIT gives, and on -1, which reports an error.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
    }
    return 0;
}
