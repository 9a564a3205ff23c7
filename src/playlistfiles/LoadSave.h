#pragma once

// The Open and Save commands of the File menu: a file dialog, then the reader or the writer.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/FileDialog.h"
#include "playlist/Playlist.h"
#include "playlistfiles/PlaylistWriter.h"

namespace veltra {

inline constexpr wchar_t kLoadTitle[] = L"Load Playlist";
inline constexpr wchar_t kSaveTitle[] = L"Save Playlist";
inline constexpr wchar_t kSaveFilter[] = L"MP3 Playlists (*.M3U)|*.M3U";
// The save dialog's choice of how the playlist names its songs, in PathStyle's order.
inline constexpr wchar_t kPathsLabel[] = L"Paths:";
inline constexpr const wchar_t* kPathsItems[] = {L"as before", L"relative to the playlist", L"full paths"};

// The load dialog in defPath, then the chosen file replaces the list and is handed to the player.
// Cancel, or a file that cannot be read, changes nothing and says nothing.
void LoadPL(Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath);

// The same name as a UTF-8 playlist beside it: its extension, if it has one, becomes .m3u8 (rock.m3u ->
// rock.m3u8, mylist -> mylist.m3u8).
std::wstring Utf8PlaylistBeside(const std::wstring& path);

// The question asked before a save that would mangle `count` names; `utf8Name` is the name offered instead.
std::wstring UnwritableNamesQuestion(std::size_t count, std::wstring_view utf8Name);

// The save dialog in defPath with an empty name box, then the whole list is written to the chosen name
// as typed (no extension is added, an existing file is replaced). Cancel writes nothing. When some names
// could be written only mangled (see PlaylistWriter::UnwritableCount), the user is asked first whether to
// save the list as a UTF-8 playlist beside the chosen name instead; No writes nothing. The dialog offers
// how the songs are named (PathStyle), starting on `paths`, the choice of the last save of the run, which
// a confirmed save keeps.
void SavePL(const Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath,
            PathStyle& paths);

void MenuLoad(Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath);
void MenuSave(const Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath,
              PathStyle& paths);

}  // namespace veltra
