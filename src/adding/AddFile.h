#pragma once

// Adding single songs: the "Open Media file" dialog and files dropped on the window or the list.

#include <string>
#include <vector>

#include "platform/FileDialog.h"
#include "playlist/Playlist.h"

namespace veltra {

inline constexpr wchar_t kAddFileTitle[] = L"Open Media file";
inline constexpr wchar_t kAddFileFilter[] = L"MPEG Audio Files|*.MP?|All Files|*.*";

// Owned by the window for the run; nothing of it is saved.
struct AddFileState {
    // Folder of the file last picked in the add-file dialog, with its backslash; empty at start. The
    // load and save dialogs open there too.
    std::wstring DefPath;
    // 1-based filter confirmed last; 0 until the first confirmed pick (counts as 1).
    int LastFilter = 0;
    // The file picked last, or a cancel (no AddName).
    Staging staged;
};

// Shows the add-file dialog and stages the chosen file. A cancel leaves AddName empty and everything
// else as it was.
void PickFile(FileDialog& dialog, AddFileState& state);

// "&Add file": PickFile, then AddToPL.
void MenuAddoneFile(Playlist& list, FileDialog& dialog, AddFileState& state);

// Each dropped item, in the drop's order, through AddToPL. Folders and any file type are taken as they
// are. The hand-off file is not written. One undo step, under label (a paste is a drop too).
void DropFiles(Playlist& list, const std::vector<std::wstring>& paths, StepLabel label = StepLabel::Drop);

}  // namespace veltra
