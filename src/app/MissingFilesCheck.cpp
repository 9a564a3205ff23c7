/*
 * Start takes a copy of the list and has its files checked on other threads; the answers wait in
 * results_ until the posted message leads the window to call Finish, which works out the songs
 * that stay.
 */
#include "MissingFilesCheck.h"

#include <string>
#include <utility>

#include "platform/WindowIds.h"
#include "platform/WindowPost.h"
#include "playlist/Arrange.h"

namespace veltra::app {

bool MissingFilesCheck::Start(const SongStore& songs, HWND window) {
    if (running_) return false;
    checked_ = songs;
    positions_ = FilesToCheck(checked_);
    running_ = checker_.Start(
        positions_.size(), [this](std::size_t i) { return std::wstring(checked_.Path(positions_[i])); },
        [this, window](std::vector<FileCheck> results) {
            {
                const std::lock_guard lock(mutex_);
                results_ = std::move(results);
            }
            // Posted after the lock is released and the answers are stored, so Finish finds them
            // complete.
            platform::PostToWindow(window, kFileCheckDoneMessage);
        });
    return running_;
}

std::optional<std::vector<std::uint32_t>> MissingFilesCheck::Finish(const SongStore& now) {
    // A message still queued after Cancel finds running_ false and changes nothing.
    if (!std::exchange(running_, false)) return std::nullopt;
    std::vector<FileCheck> results;
    {
        const std::lock_guard lock(mutex_);
        results = std::move(results_);
    }
    std::vector<std::uint32_t> kept = KeptAfterFileCheck(now, checked_, positions_, results);
    checked_ = SongStore();
    positions_ = {};
    return kept;
}

void MissingFilesCheck::Cancel() {
    checker_.Cancel();
    running_ = false;
}

}  // namespace veltra::app
