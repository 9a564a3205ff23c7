#pragma once

// "&Add Dir": the shell's folder picker, then a scan of the picked tree on a worker thread. The worker
// only lists folders; the songs it finds are collected for the window, which appends them in batches on
// its own thread from a timer, so it keeps handling its events while a scan runs and the playlist is
// only touched there. When the scan is over the current track and the Up/Down enabling follow, and the
// hand-off file is written from a copy of the list on a thread of its own.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/WindowIds.h"
#include "platform/WindowPost.h"
#include "playlist/Playlist.h"
#include "playlistfiles/PlaylistWriter.h"
#include "platform/WindowHandle.h"

namespace veltra {

inline constexpr wchar_t kBrowseFolderTitle[] = L"Select directory containing media files:";

// The picked folder with its trailing backslash, or empty when the picker was cancelled or the item
// has no file-system path.
std::wstring BrowseFolder(WindowHandle ownerWindow);

class AddDirCommand : private platform::TimerTarget {
public:
    using PickFolder = std::function<std::wstring(WindowHandle ownerWindow)>;

    AddDirCommand(Playlist& list, PlaylistWriter& writer);
    // With another picker, for tests and benchmarks.
    AddDirCommand(Playlist& list, PlaylistWriter& writer, PickFolder pick);
    AddDirCommand(const AddDirCommand&) = delete;
    AddDirCommand& operator=(const AddDirCommand&) = delete;
    ~AddDirCommand();

    // Picker, then scan. Does nothing while a scan runs. A cancelled picker still sets the current
    // track, the Up/Down enabling and rewrites the hand-off file.
    void Dir_Click(WindowHandle ownerWindow);
    // kScanSongsMessage, posted to the owner window given to Dir_Click when the scan is over: appends
    // the songs found since the last batch, and once the tree is walked starts the hand-off. The
    // command's own timer on the owner window appends the batches while the scan runs.
    void OnScanSongs();
    // kHandOffWrittenMessage: the scan's hand-off is written; the command ends.
    void OnHandOffWritten();
    // Either of the two for the message, false for any other (for windows that only host the scan).
    bool OnMessage(unsigned message);
    bool Running() const { return running_; }
    // Ends a running scan at once without finishing the command (for exit).
    void Stop();

private:
    void Worker(std::wstring start);
    void OnTimer() override;
    // The current track and the Up/Down enabling, as the command leaves them.
    void SetTrack();
    // After a cancelled picker: the hand-off at once.
    void Finish();

    Playlist& list_;
    PlaylistWriter& writer_;
    PickFolder pick_;
    bool running_ = false;
    bool handingOff_ = false;  // the scan is over and the hand-off is being written
    WindowHandle window_ = nullptr;
    std::thread worker_;
    platform::WindowTimer batches_;
    unsigned batchMilliseconds_ = 0;
    Playlist::StepId step_ = 0;  // the undo step this scan's songs join

    std::mutex mutex_;
    SongStore found_;    // guarded by mutex_
    bool done_ = false;  // guarded by mutex_
    std::atomic<bool> cancel_{false};
};

}  // namespace veltra
