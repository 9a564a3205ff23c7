#pragma once

// Work that may hang in the network (a share that does not answer), waited for at most a time. Window-free:
// only the standard library.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace veltra::platform {

// Runs work on a thread of its own and waits for its answer at most timeout, or less when cancelled is
// set: nothing then. Work that hangs keeps its thread until the system gives up; that thread owns all it
// uses (work is moved into it), so the caller may go on and even end.
template <typename Result, typename Work>
std::optional<Result> RunWithin(Work work, std::chrono::milliseconds timeout, const std::atomic<bool>& cancelled) {
    using Clock = std::chrono::steady_clock;
    struct Pending {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<Result> result;
    };
    auto pending = std::make_shared<Pending>();
    try {
        std::thread([pending, work = std::move(work)]() mutable {
            Result result = work();
            std::lock_guard lock(pending->mutex);
            pending->result = std::move(result);
            pending->answered.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    const auto deadline = Clock::now() + timeout;
    std::unique_lock lock(pending->mutex);
    // Woken now and then to see a cancel, so an exit never waits out a share that does not answer.
    constexpr auto kCancelLook = std::chrono::milliseconds(20);
    while (!pending->result && !cancelled && Clock::now() < deadline)
        pending->answered.wait_until(lock, std::min(deadline, Clock::now() + kCancelLook));
    return std::move(pending->result);
}

}  // namespace veltra::platform
