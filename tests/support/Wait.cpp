/*
 * Polls a condition against a steady clock, so changes to the system time do not alter a timeout.
 * WaitUntil and WaitClosely share one loop and differ only in how they pause.
 */
#include "support/Wait.h"

#include <thread>

namespace veltra::test {

namespace {

bool WaitWith(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
              const std::function<void()>& pause) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The condition comes before the clock, so even a zero timeout checks it.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return condition();
        pause();
    }
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds poll) {
    return WaitWith(condition, timeout, [poll] { std::this_thread::sleep_for(poll); });
}

bool WaitClosely(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    return WaitWith(condition, timeout, [] { std::this_thread::yield(); });
}

// The clock's starting point is arbitrary: only the difference between two calls means anything.
double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace veltra::test
