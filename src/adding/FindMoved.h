#pragma once

// "&Find moved files...": the folder picker, then, on a worker thread, the files under the picked folder
// that bear the missing songs' names, matched to the songs (MovedFiles.h); the list takes the paths found
// where the songs stand, as one undo step.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/WindowHandle.h"
#include "playlist/Playlist.h"

namespace veltra {

inline constexpr wchar_t kFindMovedTitle[] = L"Select the folder the missing songs were moved to:";

class FindMovedCommand {
public:
    using PickFolder = std::function<std::wstring(WindowHandle owner)>;
    // Whether a file is there (the folder-move guess is checked file by file).
    using Exists = std::function<bool(const std::wstring& path)>;

    explicit FindMovedCommand(Playlist& list);
    // With another picker and file check, for tests.
    FindMovedCommand(Playlist& list, PickFolder pick, Exists exists);
    FindMovedCommand(const FindMovedCommand&) = delete;
    FindMovedCommand& operator=(const FindMovedCommand&) = delete;
    ~FindMovedCommand();

    // Picks a folder and searches it for the songs at these positions (the missing ones); false when the
    // picker was cancelled. kMovedFilesMessage comes to owner when the search is over.
    bool Start(WindowHandle owner, const std::vector<std::size_t>& missing);
    bool Running() const { return worker_.joinable(); }
    // Folders listed so far, for the status text.
    std::size_t FoldersListed() const { return folders_; }
    // Ends the search; its message then brings nothing.
    void Cancel() { cancel_ = true; }
    // kMovedFilesMessage: the songs still at their old paths take the new ones. The status text, empty when
    // the search was cancelled.
    std::wstring OnDone();
    // Ends a running search at once (for exit).
    void Stop();

private:
    struct Outcome {
        std::vector<std::pair<std::wstring, std::wstring>> moved;  // old path, new path
        std::size_t found = 0;
        std::size_t several = 0;
        std::size_t notFound = 0;
    };
    void Search(std::wstring start, std::vector<std::wstring> missing);

    Playlist& list_;
    PickFolder pick_;
    Exists exists_;
    std::thread worker_;
    WindowHandle window_ = nullptr;
    std::atomic<bool> cancel_{false};
    std::atomic<std::size_t> folders_{0};
    std::mutex mutex_;
    Outcome outcome_;  // guarded by mutex_ until the worker is joined
};

}  // namespace veltra
