#include "platform/WindowPost.h"

#include <windows.h>

namespace veltra::platform {

namespace {

// The timer's id is its target, so each target's timer is told apart from the window's own timers.
void CALLBACK CallTarget(HWND, UINT, UINT_PTR id, DWORD) { reinterpret_cast<TimerTarget*>(id)->OnTimer(); }

}  // namespace

bool PostToWindow(WindowHandle window, unsigned message) { return PostMessageW(window, message, 0, 0) != FALSE; }

void WindowTimer::Start(WindowHandle window, unsigned milliseconds, TimerTarget& target) {
    Stop();
    if (SetTimer(window, reinterpret_cast<UINT_PTR>(&target), milliseconds, CallTarget)) {
        window_ = window;
        target_ = &target;
    }
}

void WindowTimer::Stop() {
    if (!target_) return;
    KillTimer(window_, reinterpret_cast<UINT_PTR>(target_));
    window_ = nullptr;
    target_ = nullptr;
}

}  // namespace veltra::platform
