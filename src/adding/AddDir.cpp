#include "adding/AddDir.h"

#include <algorithm>
#include <utility>

#include "adding/ScanFolder.h"
#include "platform/FolderListing.h"
#include "platform/FolderPicker.h"
#include "platform/Threads.h"
#include "platform/WindowPost.h"

namespace veltra {

namespace {

// Songs found reach the list from a timer, not from a message of the worker: posted messages and
// painting come before any timer, so appends posted as fast as the painting allows would keep the
// window's own tick from running; timers take turns. The first songs show at once; after that the
// batches grow, because every change of the list's count costs the window a repaint of its list.
constexpr unsigned kFirstBatchMilliseconds = 25;
constexpr unsigned kLongestBatchMilliseconds = 400;

class FileSystemLister final : public FolderLister {
public:
    bool List(const std::wstring& folder, std::vector<platform::FolderItem>& items) override {
        return platform::ListFolder(folder, items);
    }
};

}  // namespace

std::wstring BrowseFolder(WindowHandle ownerWindow) {
    const std::wstring picked = platform::PickFolder(ownerWindow, kBrowseFolderTitle);
    return picked.empty() ? picked : AddSlash(picked);
}

AddDirCommand::AddDirCommand(Playlist& list, PlaylistWriter& writer) : AddDirCommand(list, writer, BrowseFolder) {}

AddDirCommand::AddDirCommand(Playlist& list, PlaylistWriter& writer, PickFolder pick)
    : list_(list), writer_(writer), pick_(std::move(pick)) {}

AddDirCommand::~AddDirCommand() { Stop(); }

void AddDirCommand::Dir_Click(WindowHandle ownerWindow) {
    // One scan at a time; this also covers the picker, whose modal loop dispatches the window's events.
    if (running_) return;
    running_ = true;
    const std::wstring start = pick_(ownerWindow);
    if (start.empty()) {
        Finish();
        return;
    }
    window_ = ownerWindow;
    cancel_ = false;
    step_ = 0;
    {
        const std::lock_guard lock(mutex_);
        found_.Clear();
        done_ = false;
    }
    worker_ = std::thread(&AddDirCommand::Worker, this, start);
    batchMilliseconds_ = kFirstBatchMilliseconds;
    batches_.Start(ownerWindow, batchMilliseconds_, *this);
}

void AddDirCommand::Worker(std::wstring start) {
    platform::RunThisThreadInBackground();
    FileSystemLister lister;
    ScanFolderTree(start, kScanExtensions, lister, [&](SongStore&& songs) {
        if (cancel_) return false;
        if (songs.Empty()) return true;
        {
            const std::lock_guard lock(mutex_);
            if (found_.Empty()) {
                found_ = std::move(songs);
            } else {
                found_.Append(std::move(songs));
            }
        }
        return true;
    });
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    platform::PostToWindow(window_, kScanSongsMessage);
}

void AddDirCommand::OnHandOffWritten() {
    if (!handingOff_ || !writer_.BackgroundDone()) return;
    handingOff_ = false;
    writer_.FinishBackground();
    running_ = false;
}

bool AddDirCommand::OnMessage(unsigned message) {
    if (message == kScanSongsMessage) {
        OnScanSongs();
    } else if (message == kHandOffWrittenMessage) {
        OnHandOffWritten();
    } else {
        return false;
    }
    return true;
}

void AddDirCommand::OnScanSongs() {
    // The worker's message may come after the timer finished the scan, or from a stopped scan.
    if (handingOff_ || !worker_.joinable()) return;
    SongStore songs;
    bool done = false;
    {
        const std::lock_guard lock(mutex_);
        songs = std::move(found_);
        done = done_;
    }
    // The scan's batches are one undo step, as long as nothing else changed the list between them.
    list_.Append(std::move(songs), StepLabel::AddFolder, step_);
    if (!done) return;
    worker_.join();
    batches_.Stop();
    SetTrack();
    // Writing a long list takes the time of a few ticks; the window goes on meanwhile, and the command
    // (one scan at a time) ends when the file is written.
    handingOff_ = true;
    writer_.PlayItInBackground(list_, window_, kHandOffWrittenMessage);
}

void AddDirCommand::OnTimer() {
    if (batchMilliseconds_ < kLongestBatchMilliseconds) {
        batchMilliseconds_ = std::min(batchMilliseconds_ * 2, kLongestBatchMilliseconds);
        batches_.Start(window_, batchMilliseconds_, *this);
    }
    OnScanSongs();
}

void AddDirCommand::SetTrack() {
    if (list_.TNum() == 0 && list_.Count() > 0) list_.SetTNum(1);
    list_.SetUpDn();
}

void AddDirCommand::Finish() {
    SetTrack();
    writer_.PlayIt(list_);
    running_ = false;
}

void AddDirCommand::Stop() {
    batches_.Stop();
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    if (std::exchange(handingOff_, false)) writer_.FinishBackground();  // the file is written whole
    const std::lock_guard lock(mutex_);
    found_.Clear();
    done_ = false;
    running_ = false;
}

}  // namespace veltra
