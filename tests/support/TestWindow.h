#pragma once

// A window of the test's own thread, and the message loop that keeps it going while the test waits.

#include <windows.h>

#include <chrono>
#include <functional>

namespace veltra::test {

// A hidden top-level window whose procedure the test supplies: the handler returns true for the messages
// it took.
class TestWindow {
public:
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;
    explicit TestWindow(Handler handler);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND Handle() const { return hwnd_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    Handler handler_;
};

// Dispatches this thread's messages until done() holds or the time is up; returns done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace veltra::test
