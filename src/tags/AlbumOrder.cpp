/*
 * Sorts song positions rather than songs: those with a key are ordered by comparing their keys,
 * and the rest follow in their old order.
 */
#include "tags/AlbumOrder.h"

#include <algorithm>

#include "playlist/Arrange.h"

namespace veltra {

AlbumOrder SortedByAlbum(std::span<const std::optional<AlbumKey>> keys) {
    AlbumOrder order;
    order.positions.reserve(keys.size());
    std::vector<std::uint32_t> unplaced;
    for (std::uint32_t i = 0; i < keys.size(); ++i) (keys[i] ? order.positions : unplaced).push_back(i);
    std::stable_sort(order.positions.begin(), order.positions.end(), [&keys](std::uint32_t a, std::uint32_t b) {
        // Only positions whose key is present were put in this list, so the dereference holds.
        const AlbumKey& x = *keys[a];
        const AlbumKey& y = *keys[b];
        if (const int c = CompareNatural(x.artist, y.artist); c != 0) return c < 0;
        if (const int c = CompareNatural(x.album, y.album); c != 0) return c < 0;
        // A disc or track left at 0 comes before the numbered ones.
        if (x.disc != y.disc) return x.disc < y.disc;
        if (x.track != y.track) return x.track < y.track;
        return CompareNatural(x.title, y.title) < 0;
    });
    order.notPlaced = unplaced.size();
    order.positions.insert(order.positions.end(), unplaced.begin(), unplaced.end());
    return order;
}

}  // namespace veltra
