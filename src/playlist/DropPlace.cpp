/*
 * Turns the pointer's height into a gap between rows, then derives the dragged song's new place
 * and the scroll speed from it.
 */
#include "playlist/DropPlace.h"

#include <algorithm>

namespace veltra {

DropPlace DropPlaceAt(int y, const ShownRows& rows, std::size_t from) {
    DropPlace place;
    if (rows.count == 0) return place;
    const int rowHeight = std::max(rows.rowHeight, 1);
    const int height = std::max(rows.height, 0);
    const std::size_t top = std::min(rows.top, rows.count - 1);
    const auto shown = static_cast<std::size_t>(height / rowHeight);
    // Only rows that fit whole count here, so the line never lands under a row cut off at the
    // bottom.
    const std::size_t lastGap = std::min(rows.count, top + shown);

    if (y < 0) {
        place.gap = top;
    } else if (y >= height) {
        place.gap = lastGap;
    } else {
        const std::size_t row = top + static_cast<std::size_t>(y / rowHeight);
        const bool lowerHalf = y % rowHeight >= (rowHeight + 1) / 2;
        place.gap = std::min(row + (lowerHalf ? 1 : 0), lastGap);
    }
    // Taking the song out closes its old place: from 2, gap 5 gives place 4, while gap 1 gives
    // place 1.
    place.to = place.gap > from ? place.gap - 1 : place.gap;
    place.to = std::min(place.to, rows.count - 1);

    const int edge = std::max(rowHeight / 2, 1);
    if (y < edge && top > 0) {
        const int beyond = y < 0 ? -y : 0;
        // With rows of 20 pixels, y = -45 scrolls 1 + 45 / 20 = 3 rows up.
        place.scroll = -std::min(1 + beyond / rowHeight, kMaxScrollRows);
    } else if (y >= height - edge && lastGap < rows.count) {
        const int beyond = y >= height ? y - height + 1 : 0;
        place.scroll = std::min(1 + beyond / rowHeight, kMaxScrollRows);
    }
    return place;
}

}  // namespace veltra
