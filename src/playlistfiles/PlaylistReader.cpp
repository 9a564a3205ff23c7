/*
 * Picks the reader for a playlist kind from the format table and offers its result in three forms,
 * each built on the one before: an optional store, a plain store and a vector of entries.
 */
#include "playlistfiles/PlaylistReader.h"

#include <utility>

namespace veltra {

std::optional<SongStore> ReadPlaylistSongs(std::string_view bytes, PlaylistKind kind, std::wstring_view baseFolder,
                                           const PlaylistDecoders& decoders) {
    for (const PlaylistFormat& format : PlaylistFormats()) {
        // M3U and TXT share a kind and a reader, so the first match serves both. Unknown has no
        // row.
        if (format.kind == kind) return format.read(bytes, baseFolder, decoders);
    }
    return std::nullopt;
}

SongStore ParsePlaylistSongs(std::string_view bytes, PlaylistKind kind, std::wstring_view baseFolder,
                             const AnsiDecoder& fromAnsi) {
    // No XML walker and no hints are passed, so this suits the text kinds only.
    std::optional<SongStore> songs = ReadPlaylistSongs(bytes, kind, baseFolder, PlaylistDecoders{fromAnsi, {}});
    return songs ? std::move(*songs) : SongStore();
}

std::vector<Entry> ParsePlaylist(std::string_view bytes, PlaylistKind kind, std::wstring_view baseFolder,
                                 const AnsiDecoder& fromAnsi) {
    const SongStore songs = ParsePlaylistSongs(bytes, kind, baseFolder, fromAnsi);
    std::vector<Entry> entries;
    entries.reserve(songs.Size());
    for (std::size_t i = 0; i < songs.Size(); ++i) entries.push_back({songs.Title(i), std::wstring(songs.Path(i))});
    return entries;
}

}  // namespace veltra
