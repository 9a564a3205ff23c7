#pragma once
#include "platform/WindowHandle.h"

namespace veltra::platform {

// Posts a message without parameters to a window (an HWND) from any thread. False when it was not
// queued (the window is gone).
bool PostToWindow(WindowHandle window, unsigned message);

// Called on the window's thread by a WindowTimer.
class TimerTarget {
public:
    virtual void OnTimer() = 0;

protected:
    ~TimerTarget() = default;
};

// A timer of a window (an HWND) that calls its target directly from the message loop, without the
// window's procedure. Timers are the lowest of the window's messages, so such a timer never keeps the
// window's own timers from their turn. Create and destroy it on the window's thread.
class WindowTimer {
public:
    WindowTimer() = default;
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;
    ~WindowTimer() { Stop(); }

    void Start(WindowHandle window, unsigned milliseconds, TimerTarget& target);
    void Stop();

private:
    WindowHandle window_ = nullptr;
    TimerTarget* target_ = nullptr;
};

}  // namespace veltra::platform
