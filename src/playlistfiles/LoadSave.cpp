#include "playlistfiles/LoadSave.h"

#include "playlistfiles/PlaylistFormats.h"
#include "playlistfiles/PlaylistReader.h"

namespace veltra {

// Every showing sets every field: the same dialog object also serves the add-file command, and what the
// user chose there (a filter, a name) must not carry over.

void LoadPL(Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath) {
    FileDialogRequest request;
    request.title = kLoadTitle;
    request.filter = LoadFilter();
    request.filterIndex = 1;
    request.initialFolder = defPath;
    const auto chosen = dialog.ShowOpen(request);
    if (!chosen) return;
    ReadPL(list, chosen->fileName, writer);
}

void SavePL(const Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath) {
    FileDialogRequest request;
    request.title = kSaveTitle;
    request.filter = kSaveFilter;
    request.filterIndex = 1;
    request.initialFolder = defPath;
    request.fileName.clear();
    const auto chosen = dialog.ShowSave(request);
    if (!chosen) return;
    // A saved playlist holds the whole list; only the hand-off to the player starts at the current track.
    writer.WritePL(list, chosen->fileName, 1);
}

void MenuLoad(Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath) {
    LoadPL(list, dialog, writer, defPath);
}

void MenuSave(const Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath) {
    SavePL(list, dialog, writer, defPath);
}

}  // namespace veltra
