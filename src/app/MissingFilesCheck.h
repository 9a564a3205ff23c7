#pragma once

// Remove missing files, while it checks: the list as it was when the check began (sharing the list's
// text), the positions checked in it, and the answers, which the checker's threads hand over under a
// mutex. The window is told by kFileCheckDoneMessage when every answer is in.

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/ParallelFileChecker.h"
#include "playlist/SongStore.h"

namespace veltra::app {

class MissingFilesCheck {
public:
    MissingFilesCheck() = default;
    MissingFilesCheck(const MissingFilesCheck&) = delete;
    MissingFilesCheck& operator=(const MissingFilesCheck&) = delete;

    // Starts checking the files of the songs off the window's thread; false when none could start.
    bool Start(const SongStore& songs, HWND window);
    bool Running() const { return running_; }
    // Once the window was told: the songs of the list as it is now that stay (each answer applied by path,
    // so a song added or moved since is judged by its path's answer, and one never checked stays); nothing
    // when no check was running.
    std::optional<std::vector<std::uint32_t>> Finish(const SongStore& now);
    // Ends a running check at once; its threads stop within 20 ms, a share that does not answer included.
    void Cancel();

private:
    bool running_ = false;
    SongStore checked_;
    std::vector<std::uint32_t> positions_;
    std::mutex mutex_;
    std::vector<FileCheck> results_;  // guarded by mutex_
    // After what its threads use, so it is gone (its threads joined) before that is.
    platform::ParallelFileChecker checker_;
};

}  // namespace veltra::app
