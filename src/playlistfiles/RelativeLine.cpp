#include "playlistfiles/PlaylistWriter.h"

namespace veltra {

std::wstring RelativeLine(std::wstring_view path, std::wstring_view base) {
    // Ordinal and case-sensitive on purpose: the reader joins relative lines to the playlist's folder
    // as written, so only an exact prefix is safe to drop.
    if (!base.empty() && path.substr(0, base.size()) == base) return std::wstring(path.substr(base.size()));
    return std::wstring(path);
}

}  // namespace veltra
