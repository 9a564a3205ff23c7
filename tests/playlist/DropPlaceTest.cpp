/*
 * Checks where a song dragged over the playlist would land and how far the list scrolls meanwhile.
 * A table of pointer heights, list sizes and source rows goes through DropPlaceAt, and the three
 * numbers it returns are compared one by one. A second test repeats the half-row rule for a row
 * height that does not divide evenly.
 */
#include "playlist/DropPlace.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace veltra {
namespace {

// Five rows of 10 pixels shown.
constexpr int kRow = 10;
constexpr int kHeight = 50;

// The gap is counted between songs as the list stands before the move, from 0 to count. The place
// is counted after the song has been taken out, so it is gap - 1 when from lies before the gap:
// from 0 to gap 3 lands at 2.
struct Case {
    const char* name;
    int y;
    std::size_t count;
    std::size_t top;
    std::size_t from;
    std::size_t gap;
    std::size_t to;
    int scroll;
};

TEST(DropPlace, WhereTheSongLandsAndHowTheListScrolls) {
    const Case cases[] = {
        {"upper half of a row: before it", 23, 20, 0, 0, 2, 1, 0},
        {"lower half of a row: after it", 27, 20, 0, 0, 3, 2, 0},
        {"upwards the gap is the place", 12, 20, 5, 10, 6, 6, 0},
        {"on the song's own upper half: no move", 23, 20, 0, 2, 2, 2, 0},
        {"on the song's own lower half: no move", 27, 20, 0, 2, 3, 2, 0},
        {"top of the first song: first place", 2, 20, 0, 7, 0, 0, 0},
        {"lower half of the last song: last place", 47, 20, 15, 3, 20, 19, 0},
        {"below the rows of a short list: last place", 40, 3, 0, 0, 3, 2, 0},
        {"just under the last row of a short list", 30, 3, 0, 1, 3, 2, 0},
        {"top edge with rows above: one row up", 3, 20, 5, 10, 5, 5, -1},
        {"just above the list: the first row shown, one row up", -1, 20, 5, 10, 5, 5, -1},
        {"a row and more above: faster", -12, 20, 5, 10, 5, 5, -2},
        {"far above: faster still", -35, 20, 5, 10, 5, 5, -4},
        {"very far above: at most the limit", -1000, 20, 5, 10, 5, 5, -kMaxScrollRows},
        {"bottom edge with rows below: one row down", 47, 20, 0, 0, 5, 4, 1},
        {"just below the list: after the last row shown", 50, 20, 0, 0, 5, 4, 1},
        {"two rows below the list: three rows a tick", 70, 20, 0, 0, 5, 4, 3},
        {"very far below: at most the limit", 5000, 20, 0, 0, 5, 4, kMaxScrollRows},
        {"above a list at its top: no scroll", -40, 20, 0, 4, 0, 0, 0},
        {"below a list at its end: no scroll", 90, 20, 15, 4, 20, 19, 0},
        {"a list shorter than the view does not scroll", 49, 4, 0, 0, 4, 3, 0},
        {"an empty list", 20, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Outside the list each full row of distance adds a row per tick: y = 70 is 20 pixels
        // below 50, so 1 + 20 / 10 = 3.
        const DropPlace place = DropPlaceAt(c.y, {c.count, c.top, kRow, kHeight}, c.from);
        EXPECT_EQ(place.gap, c.gap);
        EXPECT_EQ(place.to, c.to);
        EXPECT_EQ(place.scroll, c.scroll);
    }
}

TEST(DropPlace, HalvesOfAnOddRowHeight) {
    // 13 pixels: 0-6 is the upper half, 7-12 the lower.
    const ShownRows rows{30, 10, 13, 130};
    // The fifth row shown is row 10 + 4 = 14.
    EXPECT_EQ(DropPlaceAt(13 * 4 + 6, rows, 0).gap, 14u);
    EXPECT_EQ(DropPlaceAt(13 * 4 + 7, rows, 0).gap, 15u);
}

}  // namespace
}  // namespace veltra
