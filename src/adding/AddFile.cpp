/*
 * Stages one song picked in a dialog, or each dropped path in turn, and passes it to the
 * playlist's AddToPL; AddFileState carries the last folder and filter from one dialog to the next.
 */
#include "adding/AddFile.h"

#include <algorithm>

#include "playlist/Titles.h"

namespace veltra {

void PickFile(FileDialog& dialog, AddFileState& state) {
    if (state.LastFilter == 0) state.LastFilter = 1;
    state.staged.AddName.clear();

    FileDialogRequest request;
    request.title = kAddFileTitle;
    request.filter = kAddFileFilter;
    request.filterIndex = state.LastFilter;
    request.initialFolder = state.DefPath;
    const auto picked = dialog.ShowOpen(request);
    if (!picked) return;

    state.LastFilter = picked->filterIndex;
    state.staged.AddName = picked->fileTitle;
    state.staged.AddTitle = GetTitle(state.staged.AddName);
    state.staged.AddPath = picked->fileName;
    const std::size_t folderLength =
        picked->fileName.size() - std::min(picked->fileName.size(), picked->fileTitle.size());
    state.DefPath = picked->fileName.substr(0, folderLength);
}

void MenuAddoneFile(Playlist& list, FileDialog& dialog, AddFileState& state) {
    PickFile(dialog, state);
    list.AddToPL(state.staged);
}

void DropFiles(Playlist& list, const std::vector<std::wstring>& paths, StepLabel label) {
    const Playlist::Step step(list, label);
    for (const std::wstring& path : paths) {
        Staging staged{path, path, GetTitle(path)};
        list.AddToPL(staged);
    }
}

}  // namespace veltra
