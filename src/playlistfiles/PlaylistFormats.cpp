/*
 * Ties a playlist's name to its kind and reader through one constant table, which both the lookups
 * by name and the load dialog's filter text walk. KindOf goes through FormatOf, so the two cannot
 * disagree about a name. A new row therefore reaches the lookups and the dialog together.
 */
#include "playlistfiles/PlaylistFormats.h"

#include "playlistfiles/FormatReaders.h"
#include "playlistfiles/Locations.h"
#include "playlistfiles/XmlPlaylists.h"

namespace veltra {
namespace {

// ".M3U8" is matched with its dot: a name ending in "xm3u8" is no playlist. The others by their last
// characters alone.
constexpr PlaylistFormat kFormats[] = {
    {L".M3U8", PlaylistKind::Utf8Lines, ReadM3u8, L"", L"*.M3U8"},
    {L"M3U", PlaylistKind::Lines, ReadM3u, L"MP3 Playlists (*.M3U)", L"*.M3U"},
    {L"PLS", PlaylistKind::Pls, ReadPls, L"Playlists (*.PLS)", L"*.PLS"},
    {L"TXT", PlaylistKind::Lines, ReadM3u, L"TXT Playlists (*.TXT)", L"*.TXT"},
    {L"XSPF", PlaylistKind::Xspf, ReadXspf, L"XSPF Playlists (*.XSPF)", L"*.XSPF"},
    {L"WPL", PlaylistKind::Wpl, ReadWpl, L"Windows Media Playlists (*.WPL)", L"*.WPL"},
    {L"ASX", PlaylistKind::Asx, ReadAsx, L"ASX Playlists (*.ASX)", L"*.ASX"},
};

}  // namespace

std::span<const PlaylistFormat> PlaylistFormats() { return kFormats; }

const PlaylistFormat* FormatOf(std::wstring_view playlistPath) {
    for (const PlaylistFormat& format : kFormats) {
        // Only the end of the name is compared, without a dot except for M3U8, so "listpls" counts
        // as PLS.
        if (EndsWithNoCaseAscii(playlistPath, format.nameEnd)) return &format;
    }
    return nullptr;
}

PlaylistKind KindOf(std::wstring_view playlistPath) {
    const PlaylistFormat* format = FormatOf(playlistPath);
    return format ? format->kind : PlaylistKind::Unknown;
}

std::wstring LoadFilter() {
    std::wstring filter;
    std::wstring all;
    for (const PlaylistFormat& format : kFormats) {
        all.append(all.empty() ? L"" : L";").append(format.filterPattern);
        // The M3U8 row has no entry of its own, but its pattern is already in the list for all
        // playlists.
        if (format.filterName.empty()) continue;
        filter.append(format.filterName).append(L"|").append(format.filterPattern).append(L"|");
    }
    // The joined patterns appear twice: in the label shown and as the pattern after the bar.
    filter.append(L"All Playlists (").append(all).append(L")|").append(all).append(L"|");
    filter += L"ALL files (*.*)|*.*";
    return filter;
}

}  // namespace veltra
