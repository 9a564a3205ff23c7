/*
 * Collects the paths of each start as one batch and opens the batches later: Add queues a batch
 * and posts a message, and that message brings control to Open. What another start sends in takes
 * the same way through OnCopyData.
 */
#include "StartPaths.h"

#include <optional>
#include <utility>

#include "adding/AddFile.h"
#include "adding/StartArguments.h"
#include "platform/Files.h"
#include "platform/SingleInstance.h"
#include "platform/WindowIds.h"
#include "playlistfiles/PlaylistReader.h"

namespace veltra::app {

void StartPaths::Add(HWND window, std::vector<std::wstring> paths) {
    if (paths.empty()) return;
    waiting_.push_back(std::move(paths));
    PostMessageW(window, kStartPathsMessage, 0, 0);
}

bool StartPaths::OnCopyData(HWND window, HWND sender, const COPYDATASTRUCT& copy) {
    if (copy.dwData != kStartArgumentsTag || !platform::IsOwnUsersWindow(sender)) return false;
    // Decoded into strings of our own now, as the sender's block is valid only while WM_COPYDATA
    // is handled.
    std::optional<std::vector<std::wstring>> paths = DecodeStartArguments(copy.lpData, copy.cbData);
    if (!paths) return false;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    Add(window, std::move(*paths));
    return true;
}

void StartPaths::Open() {
    // The queue is emptied first, so a batch added during a load goes into a fresh queue with its
    // own message. Of two messages for two batches, the first opens both and the second finds
    // nothing.
    for (std::vector<std::wstring>& paths : std::exchange(waiting_, {})) {
        StartRequest request =
            DecideStart(std::move(paths), [](const std::wstring& path) { return !platform::IsFolder(path); });
        switch (request.action) {
        case StartRequest::Action::Load:
            ReadPL(list_, request.paths.front(), writer_);
            break;
        case StartRequest::Action::Append:
            DropFiles(list_, request.paths);
            break;
        case StartRequest::Action::Nothing:
            break;
        }
    }
}

}  // namespace veltra::app
