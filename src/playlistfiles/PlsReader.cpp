// PLS: an INI-like file whose File1, File2, ... keys name the songs, in the order they stand in the file.

#include "playlistfiles/FormatReaders.h"
#include "playlistfiles/Locations.h"

#include <algorithm>

namespace veltra {
namespace {

std::wstring_view DropBlanks(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    return text.substr(i);
}

}  // namespace

std::optional<SongStore> ReadPls(std::string_view bytes, std::wstring_view baseFolder,
                                 const PlaylistDecoders& decoders) {
    SongStore songs;
    const auto lineEnds =
        std::max(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
    songs.Reserve(static_cast<std::size_t>(lineEnds) + 1);
    std::wstring joined;
    ForEachFileLine(bytes, false, decoders.fromAnsi, [&](std::wstring_view line) {
        const std::wstring_view key = DropBlanks(line);
        if (!StartsWithNoCaseAscii(key, L"FILE")) return;
        const std::size_t equals = key.find(L'=');
        if (equals == std::wstring_view::npos) return;
        const std::wstring_view value = DropBlanks(key.substr(equals + 1));
        if (value.empty()) return;
        AddLocation(songs, value, baseFolder, joined);
    });
    return songs;
}

}  // namespace veltra
