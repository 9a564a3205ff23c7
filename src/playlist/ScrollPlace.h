#pragma once

// The list's scroll bar as arithmetic: where its thumb lies for the rows shown, which row comes to the top
// for a thumb dragged to a height, which part of the bar a point is on, and where a click on a part takes
// the list. Pure: the bar measures and draws, this decides.

#include <cstddef>

namespace veltra {

// The rows a scroll bar stands for.
struct ScrollRows {
    std::size_t count = 0;  // rows in the list
    std::size_t page = 1;   // whole rows that fit in the list's height
    std::size_t top = 0;    // the first row shown
};

// The bar in pixels along its length: an arrow button at each end, the track between them.
struct BarLength {
    int length = 0;    // the whole bar
    int arrow = 0;     // each arrow button
    int minThumb = 0;  // the thumb is never shorter, unless the track itself is
};

// The thumb's pixels along the bar, from top to bottom (one past its last pixel).
struct ThumbPlace {
    int top = 0;
    int bottom = 0;
};

enum class BarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The bar is there only while the rows outgrow the list.
constexpr bool BarNeeded(const ScrollRows& rows) { return rows.count > rows.page; }

// The last row that can be at the top: the list ends with a full page.
constexpr std::size_t LastTop(const ScrollRows& rows) { return rows.count > rows.page ? rows.count - rows.page : 0; }

// The thumb's length stands for the page's share of the rows, never below minThumb nor beyond the track;
// its place for the top row's share of the rows that can be at the top. An empty place when the track has
// no room at all.
ThumbPlace ThumbFor(const ScrollRows& rows, const BarLength& bar);

// The top row for a thumb whose top edge is dragged to thumbTop: the inverse of ThumbFor, clamped to the
// rows that can be at the top.
std::size_t TopForThumb(int thumbTop, const ScrollRows& rows, const BarLength& bar);

// The part of the bar at a pixel along it; None outside the bar.
BarPart PartAt(int at, const ScrollRows& rows, const BarLength& bar);

// The top row after one step of a part: a row for an arrow, a page for the track; the thumb and None
// leave it.
std::size_t TopAfter(BarPart part, const ScrollRows& rows);

}  // namespace veltra
