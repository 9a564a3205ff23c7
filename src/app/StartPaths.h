#pragma once

// Paths the program was started with, and those a later start of it hands over (WM_COPYDATA): one
// playlist is loaded, anything else appended as a drop. They are opened from the message loop once the
// window shows, oldest first, so a sender is never kept waiting while a playlist loads.

#include <windows.h>

#include <string>
#include <vector>

#include "playlist/Playlist.h"
#include "playlistfiles/PlaylistWriter.h"

namespace veltra::app {

class StartPaths {
public:
    StartPaths(Playlist& list, PlaylistWriter& writer) : list_(list), writer_(writer) {}
    StartPaths(const StartPaths&) = delete;
    StartPaths& operator=(const StartPaths&) = delete;

    // Queues the paths and posts kStartPathsMessage to the window.
    void Add(HWND window, std::vector<std::wstring> paths);
    // WM_COPYDATA: only what a start of this program run by this user in this session sends is taken; the
    // window then comes to the front.
    bool OnCopyData(HWND window, HWND sender, const COPYDATASTRUCT& copy);
    // kStartPathsMessage.
    void Open();

private:
    Playlist& list_;
    PlaylistWriter& writer_;
    std::vector<std::vector<std::wstring>> waiting_;  // oldest first
};

}  // namespace veltra::app
