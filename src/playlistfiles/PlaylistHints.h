#pragma once

// What a playlist file says of its songs besides their paths: a length, a title (or the text a player
// shows), an artist, an album. Shown until the files' own tags are read; written back into saved M3U files.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltra {

struct SongHint {
    static constexpr std::uint32_t kNoLength = 0xFFFFFFFF;
    std::uint32_t lengthMs = kNoLength;
    std::wstring title = {};  // in M3U the text after the length, often "Artist - Title"
    std::wstring artist = {};
    std::wstring album = {};
    bool operator==(const SongHint&) const = default;
};

// The hints of a playlist's songs, by their positions in the list read (only songs that have any).
struct PlaylistHints {
    std::vector<std::pair<std::uint32_t, SongHint>> songs;
};

// "#EXTINF:<seconds>[ attributes],<text>": the length (none for -1) and the text. Nothing for a line
// that is not one.
std::optional<SongHint> ParseExtInf(std::wstring_view line);
// The line a saved M3U writes before a song: "#EXTINF:225,Artist - Title" (-1 for an unknown length).
std::wstring ExtInfLine(const SongHint& hint);

// Whole seconds as PLS's LengthN writes them ("225"; "-1" and anything else: none).
std::optional<std::uint32_t> SecondsToMs(std::wstring_view text);
// XSPF's <duration>: whole milliseconds.
std::optional<std::uint32_t> MillisecondsText(std::wstring_view text);
// ASX's <duration value="00:03:45.50">: [[hh:]mm:]ss[.fraction].
std::optional<std::uint32_t> ClockTimeToMs(std::wstring_view text);

// A song's hint for a saved playlist, by its path; nothing when nothing is known of it.
using SongHintLookup = std::function<std::optional<SongHint>(std::wstring_view path)>;

}  // namespace veltra
