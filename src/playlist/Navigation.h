#pragma once

#include <cstddef>

namespace veltra {

// The keys that move the selection through the list, as a list of one selection moves it.
enum class NavigationKey { Up, Down, Home, End, PageUp, PageDown };

// The rows the list shows: the first one and how many fit whole.
struct PageInView {
    std::size_t top = 0;
    std::size_t perPage = 1;
};

// The row a key selects: one up or down, the first or the last, and Page Up/Down to the top or bottom
// row shown, or a page on from it when the selection is there already. With nothing selected any key
// selects the first row; -1 for an empty list.
std::ptrdiff_t RowAfterKey(NavigationKey key, std::ptrdiff_t selected, std::size_t count, PageInView shown);

}  // namespace veltra
