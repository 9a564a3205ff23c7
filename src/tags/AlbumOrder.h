#pragma once

// Sort by album: album artist (or the artist where there is none), album, disc, track number, then title;
// natural and case-insensitive as the other sorts (CompareNatural).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace veltra {

struct AlbumKey {
    std::wstring_view artist;  // the album artist, or the artist
    std::wstring_view album;
    unsigned disc = 0;
    unsigned track = 0;
    std::wstring_view title;
};

struct AlbumOrder {
    std::vector<std::uint32_t> positions;  // the new order, as old positions
    std::size_t notPlaced = 0;             // songs without tags (or not read yet), kept in order at the end
};

// keys[i]: song i's key, or nothing when its tags are not known or it has none. Stable.
AlbumOrder SortedByAlbum(std::span<const std::optional<AlbumKey>> keys);

}  // namespace veltra
