// PLS: an INI-like file whose File1, File2, ... keys name the songs, in the order they stand in the file.

#include "playlistfiles/FormatReaders.h"
#include "playlistfiles/Locations.h"

#include <algorithm>
#include <map>
#include <string>

namespace veltra {
namespace {

// Only leading blanks go; blanks at the end of a value stay part of it. The result is a view into
// the caller's text, not a copy.
std::wstring_view DropBlanks(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    return text.substr(i);
}

// The N of FileN, LengthN, TitleN, as written between the key's name and '=' (blanks dropped).
std::wstring KeyNumber(std::wstring_view text) {
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
    // The number stays text and is only matched for equality, so it never decides the order of the
    // songs.
    return std::wstring(text);
}

}  // namespace

std::optional<SongStore> ReadPls(std::string_view bytes, std::wstring_view baseFolder,
                                 const PlaylistDecoders& decoders) {
    SongStore songs;
    // A file with CR LF ends has as many CRs as LFs, so the larger count gives its lines once:
    // three such lines count 3, not 6. The one added below is for a last line without an end.
    const auto lineEnds =
        std::max(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
    songs.Reserve(static_cast<std::size_t>(lineEnds) + 1);
    std::wstring joined;
    // LengthN and TitleN belong to FileN, wherever they stand.
    std::map<std::wstring, std::uint32_t> positions;
    std::map<std::wstring, SongHint> hints;
    ForEachFileLine(bytes, false, decoders.fromAnsi, [&](std::wstring_view line) {
        const std::wstring_view key = DropBlanks(line);
        const std::size_t equals = key.find(L'=');
        // Section headers such as [playlist] have no '=' and end here.
        if (equals == std::wstring_view::npos) return;
        const std::wstring_view value = DropBlanks(key.substr(equals + 1));
        // key still holds the whole line, but the prefix has no '=' in it, so a match means equals
        // is at least 4 and equals - 4 cannot wrap. For "File12=a.mp3" equals is 6 and substr(4,
        // 2) gives "12".
        if (StartsWithNoCaseAscii(key, L"FILE")) {
            if (value.empty()) return;
            const std::size_t before = songs.Size();
            AddLocation(songs, value, baseFolder, joined);
            // The number is tied to a position only if the store grew. When a number comes twice,
            // emplace keeps the first song, while a repeated length or title replaces the earlier
            // one.
            if (decoders.hints && songs.Size() > before)
                positions.emplace(KeyNumber(key.substr(4, equals - 4)), static_cast<std::uint32_t>(before));
        } else if (decoders.hints && StartsWithNoCaseAscii(key, L"LENGTH")) {
            if (const auto ms = SecondsToMs(value)) hints[KeyNumber(key.substr(6, equals - 6))].lengthMs = *ms;
        } else if (decoders.hints && StartsWithNoCaseAscii(key, L"TITLE") && !value.empty()) {
            hints[KeyNumber(key.substr(5, equals - 5))].title = value;
        }
    });
    if (decoders.hints) {
        for (auto& [number, hint] : hints)
            if (const auto at = positions.find(number); at != positions.end())
                decoders.hints->songs.emplace_back(at->second, std::move(hint));
        // The map yields numbers in text order, "10" before "2", so the hints are put back in
        // order of song position.
        std::sort(decoders.hints->songs.begin(), decoders.hints->songs.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    return songs;
}

}  // namespace veltra
