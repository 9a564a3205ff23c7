/*
 * Checks the arithmetic of a scroll bar in both directions: from the rows shown to the thumb's
 * pixels, and from a dragged thumb or a clicked part back to the top row. The two directions are
 * also run against each other, since a thumb that was redrawn elsewhere than it was dropped would
 * jump under the pointer. Pixels are measured along the bar from its start, arrows included, so
 * the track begins at 12 for kBar.
 */
#include "playlist/ScrollPlace.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace veltra {
namespace {

// A bar of 143 pixels with arrows of 12 (a track of 119) and a thumb of at least 24, as at 96 DPI.
constexpr BarLength kBar = {143, 12, 24};

// The length is the track times page / count, rounded down: 119 * 13 / 26 = 59.5 gives 59, hence
// 12 to 71. Below the least length it becomes 24, and the top is then spread over the remaining 95
// pixels.
TEST(ScrollPlace, TheThumbForTheRowsShown) {
    struct Case {
        const char* name;
        ScrollRows rows;
        BarLength bar;
        int top, bottom;
    };
    const Case cases[] = {
        {"half the rows shown: half the track, at its top", {26, 13, 0}, kBar, 12, 71},
        {"at the last top: the thumb ends on the lower arrow", {26, 13, 13}, kBar, 72, 131},
        {"halfway: 47.5 of 95 pixels, rounded", {113, 13, 50}, kBar, 60, 84},
        {"a million rows: never shorter than a finger", {1000000, 13, 0}, kBar, 12, 36},
        {"a million rows, at the end", {1000000, 13, 1000000 - 13}, kBar, 131 - 24, 131},
        {"a top past the end is taken as the end", {1000000, 13, 5000000}, kBar, 131 - 24, 131},
        {"everything fits: the whole track", {5, 13, 0}, kBar, 12, 131},
        {"a track shorter than the least thumb: the whole track", {100, 3, 0}, {40, 12, 24}, 12, 28},
        {"no track at all: nothing", {100, 1, 0}, {20, 12, 24}, 12, 12},
        {"a bar of 200 % (286 px, arrows 24, thumb 48)", {1000000, 26, 500000}, {286, 24, 48}, 24 + 95, 24 + 95 + 48},
    };
    for (const Case& c : cases) {
        const ThumbPlace thumb = ThumbFor(c.rows, c.bar);
        EXPECT_EQ(thumb.top, c.top) << c.name;
        EXPECT_EQ(thumb.bottom, c.bottom) << c.name;
    }
}

// The top is the share of the travel times count - page, rounded to the nearest row: 47 / 95 *
// 999987 gives 494730. In the short list the thumb is 59 long, so 30 of 60 pixels times 13 gives
// 6.5, which becomes 7.
TEST(ScrollPlace, AThumbDraggedBringsItsRowToTheTopAndBack) {
    struct Case {
        const char* name;
        int thumbTop;
        std::size_t count;
        std::size_t top;
    };
    // Travel: 119 - 24 = 95 pixels for 1,000,000 - 13 tops.
    const Case cases[] = {
        {"at the track's top", 12, 1000000, 0},
        {"above the track", -40, 1000000, 0},
        {"halfway (47.5 of 95 pixels)", 12 + 47, 1000000, 494730},
        {"at the end of its travel", 12 + 95, 1000000, 1000000 - 13},
        {"far below", 900, 1000000, 1000000 - 13},
        {"a short list: whole rows", 12 + 30, 26, 7},
        {"nothing to scroll", 50, 10, 0},
    };
    for (const Case& c : cases) {
        const ScrollRows rows{c.count, 13, 0};
        EXPECT_EQ(TopForThumb(c.thumbTop, rows, kBar), c.top) << c.name;
    }
    // Every top a thumb position gives draws the thumb at that position again.
    const ScrollRows rows{100000, 13, 0};
    // This holds because 99987 tops share 95 pixels, about 1052 rows to a pixel, so rounding to a
    // whole row moves the thumb far less than half a pixel. With fewer tops than pixels several
    // positions would share one top.
    for (int y = 12; y <= 12 + 95; ++y) {
        const ScrollRows at{rows.count, rows.page, TopForThumb(y, rows, kBar)};
        EXPECT_EQ(ThumbFor(at, kBar).top, y) << "thumb dragged to " << y;
    }
}

// Each part begins at its first pixel and ends before the next one's. A page moves by 13 rows, so
// 50 goes to 37 or 63.
TEST(ScrollPlace, PartsAlongTheBarAndWhereTheirClicksTakeTheList) {
    const ScrollRows rows{113, 13, 50};  // thumb at 60..83
    struct Case {
        int at;
        BarPart part;
        std::size_t topAfter;
    };
    const Case cases[] = {
        {-1, BarPart::None, 50},      {0, BarPart::LineUp, 49},     {11, BarPart::LineUp, 49},
        {12, BarPart::PageUp, 37},    {59, BarPart::PageUp, 37},    {60, BarPart::Thumb, 50},
        {83, BarPart::Thumb, 50},     {84, BarPart::PageDown, 63},  {130, BarPart::PageDown, 63},
        {131, BarPart::LineDown, 51}, {142, BarPart::LineDown, 51}, {143, BarPart::None, 50},
    };
    for (const Case& c : cases) {
        const BarPart part = PartAt(c.at, rows, kBar);
        EXPECT_EQ(part, c.part) << "at " << c.at;
        EXPECT_EQ(TopAfter(part, rows), c.topAfter) << "at " << c.at;
    }
    // At the ends the steps stop there.
    EXPECT_EQ(TopAfter(BarPart::LineUp, {113, 13, 0}), 0u);
    // 5 - 13 would wrap round in an unsigned type, so the step has to be clamped before
    // subtracting.
    EXPECT_EQ(TopAfter(BarPart::PageUp, {113, 13, 5}), 0u);
    EXPECT_EQ(TopAfter(BarPart::LineDown, {113, 13, 100}), 100u);
    // The last top is 113 - 13 = 100, not the 108 that a full page would give.
    EXPECT_EQ(TopAfter(BarPart::PageDown, {113, 13, 95}), 100u);
    EXPECT_FALSE(BarNeeded({13, 13, 0}));
    EXPECT_TRUE(BarNeeded({14, 13, 0}));
}

}  // namespace
}  // namespace veltra
