#pragma once

// Where a song dragged inside the list lands for the pointer's height, and how fast the list scrolls
// while the pointer is held at its top or bottom edge. Pure: the window measures, this decides.

#include <cstddef>

namespace veltra {

// The list as a drag sees it: rows of one height, from the first one shown down the list's height.
struct ShownRows {
    std::size_t count = 0;  // songs in the list
    std::size_t top = 0;    // the first row shown
    int rowHeight = 1;      // pixels
    int height = 0;         // the list's inner height in pixels
};

struct DropPlace {
    // The line shows above row gap; gap == count puts it below the last song.
    std::size_t gap = 0;
    // Where the dragged song goes (Playlist::MoveTo): the gap counted without the song itself.
    std::size_t to = 0;
    // Rows the list scrolls by at each tick of the drag's timer, up when negative; 0 for none.
    int scroll = 0;
};

// Rows scrolled at a tick at most, however far past the edge the pointer is.
inline constexpr int kMaxScrollRows = 10;

// y: the pointer's height in the list's pixels, negative above it. from: the dragged song's place. A
// pointer on a row's upper half puts the song before that row, on its lower half after it; above the list
// the line stays at the first row shown, below it after the last row shown. Within half a row of the top
// or bottom edge the list scrolls by one row a tick, and by one more for every row's height the pointer is
// beyond that edge, while there is more to see that way.
DropPlace DropPlaceAt(int y, const ShownRows& rows, std::size_t from);

}  // namespace veltra
