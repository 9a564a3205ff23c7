#pragma once

// Reading M3U, TXT and PLS playlists into entries. The parsing is a pure function of the file's bytes,
// its kind and its folder; ReadPL is the thin layer that opens the file and replaces the list with it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "playlist/Playlist.h"

namespace veltra {

class PlaylistWriter;

enum class PlaylistKind {
    Unknown,    // not read at all
    Lines,      // M3U and TXT: one path per line, in the ANSI code page unless the bytes say otherwise
    Utf8Lines,  // M3U8: one path per line, always UTF-8
    Pls,        // PLS: the paths are the values of the File keys
};

// The kind from the last three characters of the name, upper-cased ("M3U", "TXT", "PLS"); a name that
// ends in ".m3u8" in any case is an M3U file in UTF-8.
PlaylistKind KindOf(std::wstring_view playlistPath);

// The folder part of a path: up to and including its last backslash, empty when it has none.
std::wstring FolderPart(std::wstring_view path);

// Turns bytes in the system's ANSI code page into text. Windows passes platform::FromAnsi.
using AnsiDecoder = std::function<std::wstring(std::string_view)>;

// UTF-8 to the program's text (UTF-16 where wchar_t is 16 bits, code points where it is 32). Every
// invalid sequence becomes one U+FFFD.
std::wstring DecodeUtf8(std::string_view bytes);
void DecodeUtf8Into(std::string_view bytes, std::wstring& out);  // appends

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// A playlist file's text: a UTF-8 or UTF-16 byte-order mark decides and is dropped; without one, UTF-8 when
// `utf8` is set or when the bytes are valid UTF-8 holding any non-ASCII byte, otherwise the ANSI code page.
std::wstring DecodePlaylistText(std::string_view bytes, bool utf8, const AnsiDecoder& fromAnsi);

// The local Windows path a file: URI names (file:///C:/a%20b.mp3 -> C:\a b.mp3, file://server/share/x ->
// \\server\share\x); empty when the text is not a file: URI.
std::wstring FileUriToPath(std::wstring_view text);

// All songs of a playlist file of a known kind, in file order: a line's text names a URL (kept as it is,
// titled by itself), a file: URI (turned into a Windows path), a path with a drive or a leading backslash
// (kept), or a path relative to the base folder (joined to it).
SongStore ParsePlaylistSongs(std::string_view bytes, PlaylistKind kind, std::wstring_view baseFolder,
                             const AnsiDecoder& fromAnsi);
// The same as entries.
std::vector<Entry> ParsePlaylist(std::string_view bytes, PlaylistKind kind, std::wstring_view baseFolder,
                                 const AnsiDecoder& fromAnsi);

// Replaces the list with the playlist at path and hands it to the player (current track 1). A file of no
// known kind, or one that cannot be read, leaves the list, the current track and the hand-off file as they
// were; returns whether the list was replaced.
bool ReadPL(Playlist& list, const std::wstring& path, PlaylistWriter& writer);

}  // namespace veltra
