// M3U, M3U8 and TXT: one song per line.

#include "playlistfiles/FormatReaders.h"
#include "playlistfiles/Locations.h"

#include <algorithm>

namespace veltra {
namespace {

std::wstring_view DropLeading(std::wstring_view text, bool tabsToo) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (tabsToo && text[i] == L'\t'))) ++i;
    return text.substr(i);
}

SongStore ReadLines(std::string_view bytes, std::wstring_view baseFolder, bool utf8, const AnsiDecoder& fromAnsi,
                    PlaylistHints* hints) {
    SongStore songs;
    // Room for the largest list the lines could give, in one allocation: growing a list of a million songs
    // step by step copies it again and again.
    const auto lineEnds =
        std::max(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
    songs.Reserve(static_cast<std::size_t>(lineEnds) + 1);
    std::wstring joined;
    std::optional<SongHint> extInf;  // the #EXTINF line before the next song
    // Blank lines and comments (#EXTM3U, #EXTINF and the like) name no song.
    ForEachFileLine(bytes, utf8, fromAnsi, [&](std::wstring_view line) {
        const std::wstring_view content = DropLeading(line, true);
        if (content.empty()) return;
        if (content.front() == L'#') {
            if (hints) {
                if (auto hint = ParseExtInf(content)) extInf = std::move(hint);
            }
            return;
        }
        const std::size_t before = songs.Size();
        AddLocation(songs, DropLeading(line, false), baseFolder, joined);
        if (extInf && songs.Size() > before) hints->songs.emplace_back(static_cast<std::uint32_t>(before), *extInf);
        extInf.reset();
    });
    return songs;
}

}  // namespace

std::optional<SongStore> ReadM3u(std::string_view bytes, std::wstring_view baseFolder,
                                 const PlaylistDecoders& decoders) {
    return ReadLines(bytes, baseFolder, false, decoders.fromAnsi, decoders.hints);
}

std::optional<SongStore> ReadM3u8(std::string_view bytes, std::wstring_view baseFolder,
                                  const PlaylistDecoders& decoders) {
    return ReadLines(bytes, baseFolder, true, decoders.fromAnsi, decoders.hints);
}

}  // namespace veltra
