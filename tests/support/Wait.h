#pragma once

// Waiting with a deadline, for everything a test or a benchmark waits on: a file, a window, a process.

#include <chrono>
#include <functional>

namespace veltra::test {

using namespace std::chrono_literals;

// Checks the condition every poll until it holds; false when the time is up first. The condition is
// checked once more at the deadline, so a slow last poll does not turn a success into a timeout.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s,
               std::chrono::milliseconds poll = 10ms);

// Checks without sleeping between the checks, for the end of a measurement: when each check is a message
// the program answers, the wait ends inside the program's own work instead of a sleep later.
bool WaitClosely(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Milliseconds on a steady clock, for timing.
double NowMs();

}  // namespace veltra::test
