/*
 * Searches a picked folder for a playlist's missing songs on a worker thread and gives the songs
 * their new paths. Start copies the old paths and launches Search, which matches by name, then
 * tries the folder move shared by the songs already matched, stores the outcome and posts a
 * message. OnDone, called for that message, joins the worker and changes the list. Search itself
 * never touches the list: its result passes through outcome_, its progress and cancelling through
 * atomics.
 */
#include "adding/FindMoved.h"

#include <unordered_map>
#include <unordered_set>

#include "adding/MovedFiles.h"
#include "adding/ScanFolder.h"
#include "platform/FolderListing.h"
#include "platform/FolderPicker.h"
#include "platform/ParallelFileChecker.h"
#include "platform/Threads.h"
#include "platform/WindowIds.h"
#include "platform/WindowPost.h"

namespace veltra {
namespace {

class FileSystemLister final : public FolderLister {
public:
    bool List(const std::wstring& folder, std::vector<platform::FolderItem>& items) override {
        return platform::ListFolder(folder, items);
    }
};

std::wstring PickMovedFolder(WindowHandle owner) {
    const std::wstring picked = platform::PickFolder(owner, kFindMovedTitle);
    return picked.empty() ? picked : AddSlash(picked);
}

bool FileThere(const std::wstring& path) { return platform::FileAttributesCheck(path) == FileCheck::Present; }

}  // namespace

FindMovedCommand::FindMovedCommand(Playlist& list) : FindMovedCommand(list, PickMovedFolder, FileThere) {}

FindMovedCommand::FindMovedCommand(Playlist& list, PickFolder pick, Exists exists)
    : list_(list), pick_(std::move(pick)), exists_(std::move(exists)) {}

FindMovedCommand::~FindMovedCommand() { Stop(); }

bool FindMovedCommand::Start(WindowHandle owner, const std::vector<std::size_t>& missing) {
    // Running holds until OnDone or Stop joins the thread, so a search that has ended but was not
    // yet collected also refuses a new one; assigning to a joinable std::thread would terminate
    // the program.
    if (Running()) return false;
    const std::wstring start = pick_(owner);
    if (start.empty()) return false;
    // The songs' paths are copied: the list may change while the search runs.
    std::vector<std::wstring> paths;
    paths.reserve(missing.size());
    for (const std::size_t position : missing) {
        if (position < list_.Count()) paths.emplace_back(list_.PathAt(position));
    }
    window_ = owner;
    // An earlier Cancel or Stop leaves the flag set, which would end the new walk at its first
    // folder.
    cancel_ = false;
    folders_ = 0;
    worker_ = std::thread(&FindMovedCommand::Search, this, start, std::move(paths));
    return true;
}

void FindMovedCommand::Search(std::wstring start, std::vector<std::wstring> missing) {
    platform::RunThisThreadInBackground();
    std::unordered_set<std::wstring> names;
    for (const std::wstring& path : missing) names.insert(NameKey(path));
    FileSystemLister lister;
    const std::vector<FoundFile> files = FindNamedFiles(start, names, lister, [this](std::size_t folders) {
        folders_ = folders;
        return !cancel_;
    });
    Outcome outcome;
    if (!cancel_) {
        const MovedFilesIndex index(files);
        std::vector<std::size_t> left;  // the songs the scan gave no single file
        for (std::size_t i = 0; i < missing.size(); ++i) {
            // Only the path is given, so the size stays unknown and files that tie on their
            // folders come out as Several.
            const MovedMatch match = index.Match({missing[i]});
            if (match.kind == MatchKind::Found) {
                outcome.moved.emplace_back(missing[i], files[match.file].path);
            } else {
                left.push_back(i);
            }
        }
        // A folder moved whole (a drive with a new letter): the rest of its songs are looked for there too.
        std::vector<std::pair<std::wstring_view, std::wstring_view>> pairs(outcome.moved.begin(), outcome.moved.end());
        // The pairs are views into outcome.moved, so the move is worked out before the loop below
        // appends there and may reallocate; the result owns its strings.
        const auto move = SharedFolderMove(pairs);
        for (const std::size_t i : left) {
            // Counts cut short here are never shown, as OnDone drops the outcome once cancel_ is
            // set.
            if (cancel_) break;
            const std::wstring candidate = move ? MovedPath(missing[i], *move) : std::wstring();
            if (!candidate.empty() && exists_(candidate)) {
                outcome.moved.emplace_back(missing[i], candidate);
            } else if (index.Match({missing[i]}).kind == MatchKind::Several) {
                ++outcome.several;
            } else {
                ++outcome.notFound;
            }
        }
        outcome.found = outcome.moved.size();
    }
    {
        const std::lock_guard lock(mutex_);
        outcome_ = std::move(outcome);
    }
    // Posted after a cancel too, so that OnDone still joins the worker.
    platform::PostToWindow(window_, kMovedFilesMessage);
}

std::wstring FindMovedCommand::OnDone() {
    // Stop may have joined the worker while its message was still waiting.
    if (!worker_.joinable()) return {};
    worker_.join();
    if (cancel_) return {};
    Outcome outcome;
    {
        const std::lock_guard lock(mutex_);
        outcome = std::move(outcome_);
    }
    std::unordered_map<std::wstring_view, std::wstring_view> newPaths;
    for (const auto& [before, after] : outcome.moved) newPaths.emplace(before, after);
    std::vector<std::pair<std::size_t, std::wstring>> relocated;
    // Positions are looked up afresh by path, since the list may have changed during the search.
    // Songs removed meanwhile are passed over, and several entries with one path all move.
    for (std::size_t position = 0; position < list_.Count() && !newPaths.empty(); ++position) {
        const auto moved = newPaths.find(list_.PathAt(position));
        if (moved != newPaths.end()) relocated.emplace_back(position, moved->second);
    }
    list_.Relocate(relocated, StepLabel::FindMovedFiles);
    return MovedFilesResult(outcome.found, outcome.several, outcome.notFound);
}

void FindMovedCommand::Stop() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

}  // namespace veltra
