#pragma once

// The Open and Save commands of the File menu: a file dialog, then the reader or the writer.

#include <string>

#include "platform/FileDialog.h"
#include "playlist/Playlist.h"
#include "playlistfiles/PlaylistWriter.h"

namespace veltra {

inline constexpr wchar_t kLoadTitle[] = L"Load Playlist";
inline constexpr wchar_t kSaveTitle[] = L"Save Playlist";
inline constexpr wchar_t kSaveFilter[] = L"MP3 Playlists (*.M3U)|*.M3U";

// The load dialog in defPath, then the chosen file replaces the list and is handed to the player.
// Cancel, or a file that cannot be read, changes nothing and says nothing.
void LoadPL(Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath);

// The save dialog in defPath with an empty name box, then the whole list is written to the chosen name
// as typed (no extension is added, an existing file is replaced). Cancel writes nothing.
void SavePL(const Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath);

void MenuLoad(Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath);
void MenuSave(const Playlist& list, FileDialog& dialog, PlaylistWriter& writer, const std::wstring& defPath);

}  // namespace veltra
