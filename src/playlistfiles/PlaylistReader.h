#pragma once

// Reading playlists into entries. The reading is a pure function of the file's bytes, its kind and its
// folder (PlaylistFormats.h has one reader per kind, TextDecoding.h the decoding they share, Locations.h
// what a song's text means); ReadPL is the thin layer that opens the file and replaces the list with it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playlist/Playlist.h"
#include "playlistfiles/Locations.h"
#include "playlistfiles/PlaylistFormats.h"
#include "playlistfiles/TextDecoding.h"

namespace veltra {

class PlaylistWriter;

// All songs of a playlist file of a kind, in file order, by that kind's reader; nothing for a file that
// is not of that form at all, and for an unknown kind.
std::optional<SongStore> ReadPlaylistSongs(std::string_view bytes, PlaylistKind kind, std::wstring_view baseFolder,
                                           const PlaylistDecoders& decoders);

// The same for the kinds read as text, which every file is: an empty list where the above gives nothing.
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
