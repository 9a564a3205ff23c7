#include "playlistfiles/PlaylistWriter.h"

namespace veltra {

std::wstring RelativeLine(std::wstring_view path, std::wstring_view base) {
    // Ordinal and case-sensitive on purpose: the reader joins relative lines to the playlist's folder
    // as written, so only an exact prefix is safe to drop.
    if (!base.empty() && path.substr(0, base.size()) == base) {
        const std::wstring_view rest = path.substr(base.size());
        // The reader drops a line's leading spaces and takes a line that is blank or begins with '#' for a
        // comment; such a name stays whole so that it reads back as the same file.
        const std::size_t first = rest.find_first_not_of(L" \t");
        const bool readBackOtherwise =
            !rest.empty() && (rest.front() == L' ' || first == std::wstring_view::npos || rest[first] == L'#');
        if (!readBackOtherwise) return std::wstring(rest);
    }
    return std::wstring(path);
}

}  // namespace veltra
