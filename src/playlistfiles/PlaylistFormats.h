#pragma once

// The kinds of playlist the program reads, in one table: which names select a kind, which reader reads it,
// and what the load dialog lists for it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/XmlEvents.h"
#include "playlist/SongStore.h"
#include "playlistfiles/PlaylistHints.h"
#include "playlistfiles/TextDecoding.h"

namespace veltra {

enum class PlaylistKind {
    Unknown,    // not read at all
    Lines,      // M3U and TXT: one path per line, in the ANSI code page unless the bytes say otherwise
    Utf8Lines,  // M3U8: one path per line, always UTF-8
    Pls,        // PLS: the paths are the values of the File keys
    Xspf,       // XSPF: the location of each track
    Wpl,        // WPL: the src of each media element
    Asx,        // ASX: the href of each entry's ref
};

// What the readers need from the system, passed in so that they build and are tested on any host.
struct PlaylistDecoders {
    AnsiDecoder fromAnsi;
    XmlWalker walkXml;  // without one, the XML kinds are not read at all
    // Where the readers put what the file says of its songs besides their paths (lengths, titles); none:
    // they skip it.
    PlaylistHints* hints = nullptr;
};

// A reader: all songs of a file of its kind, in file order; nothing when the file is not of that form
// at all (the list then stays as it was).
using PlaylistReadFn = std::optional<SongStore> (*)(std::string_view bytes, std::wstring_view baseFolder,
                                                    const PlaylistDecoders& decoders);

struct PlaylistFormat {
    std::wstring_view nameEnd;  // the last characters of a name of this kind, upper-cased
    PlaylistKind kind;
    PlaylistReadFn read;
    std::wstring_view filterName;     // the load dialog's entry for it; empty: it has none of its own
    std::wstring_view filterPattern;  // also part of the dialog's entry for all playlists
};

std::span<const PlaylistFormat> PlaylistFormats();

// The row for a playlist's name, compared without regard to case; nothing for a name of no known kind.
const PlaylistFormat* FormatOf(std::wstring_view playlistPath);

// The kind from the name, in any case: the last three characters for "M3U", "TXT", "PLS", "WPL" and
// "ASX", the last four for "XSPF"; a name that ends in ".m3u8" is an M3U file in UTF-8. Unknown for any
// other name.
PlaylistKind KindOf(std::wstring_view playlistPath);

// The load dialog's filter text: each kind's entry in the table's order, then all playlists, then all
// files.
std::wstring LoadFilter();

}  // namespace veltra
