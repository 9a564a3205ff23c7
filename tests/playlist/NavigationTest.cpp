#include <gtest/gtest.h>

#include "playlist/Navigation.h"

namespace veltra {
namespace {

TEST(RowAfterKey, MovesAsAListOfOneSelectionDoes) {
    using enum NavigationKey;
    struct Case {
        NavigationKey key;
        std::ptrdiff_t selected;
        std::size_t count;
        PageInView shown;
        std::ptrdiff_t row;
    };
    const Case cases[] = {
        {Down, 3, 100, {0, 10}, 4},
        {Up, 3, 100, {0, 10}, 2},
        {Up, 0, 100, {0, 10}, 0},       // stays at the first
        {Down, 99, 100, {90, 10}, 99},  // and at the last
        {Home, 57, 100, {50, 10}, 0},
        {End, 3, 100, {0, 10}, 99},
        {Down, -1, 100, {0, 10}, 0},  // nothing selected: the first row
        {End, -1, 100, {0, 10}, 0},
        {Down, 0, 0, {0, 10}, -1},  // an empty list
        {Down, 7, 5, {0, 10}, 0},   // a selection past the end counts as none
        // Page Down: to the bottom row shown, then a page on from there.
        {PageDown, 3, 100, {0, 10}, 9},
        {PageDown, 9, 100, {0, 10}, 18},
        {PageDown, 95, 100, {90, 10}, 99},
        // Page Up: to the top row shown, then a page back.
        {PageUp, 15, 100, {10, 10}, 10},
        {PageUp, 10, 100, {10, 10}, 1},
        {PageUp, 4, 100, {0, 10}, 0},
        {PageDown, 0, 100, {0, 1}, 1},  // a page of one row moves a row
        {PageDown, 999998, 1000000, {999990, 10}, 999999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowAfterKey(c.key, c.selected, c.count, c.shown), c.row)
            << "key " << static_cast<int>(c.key) << " from " << c.selected << " of " << c.count << ", top "
            << c.shown.top;
    }
}

}  // namespace
}  // namespace veltra
