#include "adding/AddFile.h"

#include <algorithm>

#include "playlist/Titles.h"

namespace veltra {

void PickFile(Playlist& list, FileDialog& dialog, AddFileState& state) {
    if (state.LastFilter == 0) state.LastFilter = 1;
    list.staged.AddName.clear();

    FileDialogRequest request;
    request.title = kAddFileTitle;
    request.filter = kAddFileFilter;
    request.filterIndex = state.LastFilter;
    request.initialFolder = state.DefPath;
    const auto picked = dialog.ShowOpen(request);
    if (!picked) return;

    state.LastFilter = picked->filterIndex;
    list.staged.AddName = picked->fileTitle;
    list.staged.AddTitle = GetTitle(list.staged.AddName);
    list.staged.AddPath = picked->fileName;
    const std::size_t folderLength =
        picked->fileName.size() - std::min(picked->fileName.size(), picked->fileTitle.size());
    state.DefPath = picked->fileName.substr(0, folderLength);
}

void MenuAddoneFile(Playlist& list, FileDialog& dialog, AddFileState& state) {
    PickFile(list, dialog, state);
    list.AddToPL();
}

void DropFiles(Playlist& list, const std::vector<std::wstring>& paths, StepLabel label) {
    const Playlist::Step step(list, label);
    for (const std::wstring& path : paths) {
        list.staged.AddName = path;
        list.staged.AddPath = path;
        list.staged.AddTitle = GetTitle(list.staged.AddName);
        list.AddToPL();
    }
}

}  // namespace veltra
