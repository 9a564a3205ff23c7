#include "playlist/Navigation.h"

#include <algorithm>

namespace veltra {

// Works out the key's row as if the list had no ends, then clamps it, so a step past either end
// stays on that end.
std::ptrdiff_t RowAfterKey(NavigationKey key, std::ptrdiff_t selected, std::size_t count, PageInView shown) {
    if (count == 0) return -1;
    const auto last = static_cast<std::ptrdiff_t>(count - 1);
    // A selection past the end counts as none.
    if (selected < 0 || selected > last) return 0;
    const auto top = static_cast<std::ptrdiff_t>(std::min(shown.top, count - 1));
    const auto page = static_cast<std::ptrdiff_t>(std::max<std::size_t>(shown.perPage, 1)) - 1;
    std::ptrdiff_t row = selected;
    switch (key) {
    case NavigationKey::Up:
        row = selected - 1;
        break;
    case NavigationKey::Down:
        row = selected + 1;
        break;
    case NavigationKey::Home:
        row = 0;
        break;
    case NavigationKey::End:
        row = last;
        break;
    case NavigationKey::PageUp:
        row = selected > top ? top : selected - std::max<std::ptrdiff_t>(page, 1);
        break;
    case NavigationKey::PageDown:
        // With top 20 and ten rows a page, page is 9: from 22 the key goes to 29, from 29 to 38.
        // Where only one row fits it still moves by one.
        row = selected < top + page ? top + page : selected + std::max<std::ptrdiff_t>(page, 1);
        break;
    }
    return std::clamp<std::ptrdiff_t>(row, 0, last);
}

}  // namespace veltra
