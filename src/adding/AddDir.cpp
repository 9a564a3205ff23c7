#include "adding/AddDir.h"

#include <chrono>
#include <utility>

#include "adding/ScanFolder.h"
#include "platform/FolderListing.h"
#include "platform/FolderPicker.h"
#include "platform/WindowPost.h"

namespace veltra {

namespace {

// Songs found reach the window at most this often, so that a scan of a large tree costs the window a
// few dozen appends a second instead of one per folder.
constexpr auto kPostInterval = std::chrono::milliseconds(20);

class FileSystemLister final : public FolderLister {
public:
    bool List(const std::wstring& folder, std::vector<platform::FolderItem>& items) override {
        return platform::ListFolder(folder, items);
    }
};

}  // namespace

std::wstring BrowseFolder(void* ownerWindow) {
    const std::wstring picked = platform::PickFolder(ownerWindow, kBrowseFolderTitle);
    return picked.empty() ? picked : AddSlash(picked);
}

AddDirCommand::AddDirCommand(Playlist& list, PlaylistWriter& writer) : AddDirCommand(list, writer, BrowseFolder) {}

AddDirCommand::AddDirCommand(Playlist& list, PlaylistWriter& writer, PickFolder pick)
    : list_(list), writer_(writer), pick_(std::move(pick)) {}

AddDirCommand::~AddDirCommand() { Stop(); }

void AddDirCommand::Dir_Click(void* ownerWindow) {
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
    posted_ = false;
    {
        const std::lock_guard lock(mutex_);
        found_.clear();
        done_ = false;
    }
    worker_ = std::thread(&AddDirCommand::Worker, this, start);
}

void AddDirCommand::Worker(std::wstring start) {
    FileSystemLister lister;
    auto lastPost = std::chrono::steady_clock::now() - kPostInterval;
    ScanFolderTree(start, kScanExtensions, lister, [&](std::vector<Entry>&& songs) {
        if (cancel_) return false;
        if (songs.empty()) return true;
        {
            const std::lock_guard lock(mutex_);
            if (found_.empty()) {
                found_ = std::move(songs);
            } else {
                found_.insert(found_.end(), std::make_move_iterator(songs.begin()),
                              std::make_move_iterator(songs.end()));
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastPost >= kPostInterval) {
            lastPost = now;
            Post();
        }
        return true;
    });
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    Post();
}

void AddDirCommand::Post() {
    // One message in the queue at a time: whatever is found meanwhile goes with it.
    if (!posted_.exchange(true)) platform::PostToWindow(window_, kScanMessage);
}

void AddDirCommand::OnScanMessage() {
    if (!worker_.joinable()) return;  // a message left over from a stopped scan
    posted_ = false;
    std::vector<Entry> songs;
    bool done = false;
    {
        const std::lock_guard lock(mutex_);
        songs.swap(found_);
        done = done_;
    }
    list_.Append(std::move(songs));
    if (!done) return;
    worker_.join();
    Finish();
}

void AddDirCommand::Finish() {
    if (list_.TNum() == 0 && list_.Count() > 0) list_.SetTNum(1);
    list_.SetUpDn();
    writer_.PlayIt(list_);
    running_ = false;
}

void AddDirCommand::Stop() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    const std::lock_guard lock(mutex_);
    found_.clear();
    done_ = false;
    running_ = false;
}

}  // namespace veltra
