#include "playlistfiles/LoadSave.h"

#include <iterator>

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

void SavePL(const Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath,
            PathStyle& paths) {
    FileDialogRequest request;
    request.title = kSaveTitle;
    request.filter = kSaveFilter;
    request.filterIndex = 1;
    request.initialFolder = defPath;
    request.fileName.clear();
    request.choice =
        FileDialogChoice{kPathsLabel, {std::begin(kPathsItems), std::end(kPathsItems)}, static_cast<int>(paths)};
    const auto chosen = dialog.ShowSave(request);
    if (!chosen) return;
    if (chosen->choice >= 0 && chosen->choice < static_cast<int>(std::size(kPathsItems))) {
        paths = static_cast<PathStyle>(chosen->choice);
    }
    // A saved playlist holds the whole list; only the hand-off to the player starts at the current track.
    std::wstring target = chosen->fileName;
    // A '?' in place of a letter names no file: a playlist saved so would lose those songs without a word.
    if (const std::size_t unwritable = PlaylistWriter::UnwritableCount(list, target, 1, paths); unwritable > 0) {
        const std::wstring utf8 = Utf8PlaylistBeside(target);
        const std::wstring_view utf8Name = std::wstring_view(utf8).substr(utf8.rfind(L'\\') + 1);
        if (!writer.Messages().AskYesNo(UnwritableNamesQuestion(unwritable, utf8Name))) return;
        target = utf8;
    }
    writer.WritePL(list, target, 1, paths);
}

std::wstring Utf8PlaylistBeside(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'\\');
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind(L'.');
    const bool hasExtension = dot != std::wstring::npos && dot > nameStart;
    return (hasExtension ? path.substr(0, dot) : path) + L".m3u8";
}

std::wstring UnwritableNamesQuestion(std::size_t count, std::wstring_view utf8Name) {
    std::wstring text = std::to_wstring(count);
    text += count == 1 ? L" song has a name" : L" songs have names";
    text += L" that this playlist would hold with \"?\" in place of letters.\n\nSave it as \"";
    text += utf8Name;
    text += L"\" (UTF-8) in the same folder instead? No saves nothing.";
    return text;
}

void MenuLoad(Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath) {
    LoadPL(list, dialog, writer, defPath);
}

void MenuSave(const Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath,
              PathStyle& paths) {
    SavePL(list, dialog, writer, defPath, paths);
}

}  // namespace veltra
