#include "playlistfiles/PlaylistWriter.h"

#include <cstddef>
#include <vector>

#include "playlist/Arrange.h"

namespace veltra {
namespace {

// The reader drops a line's leading spaces and takes a line that is blank or begins with '#' for a
// comment; such a name stays whole so that it reads back as the same file.
bool TrimmedOrSkipped(std::wstring_view line) {
    const std::size_t first = line.find_first_not_of(L" \t");
    return !line.empty() && (line.front() == L' ' || first == std::wstring_view::npos || line[first] == L'#');
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FileNameUpcase(a[i]) != FileNameUpcase(b[i])) return false;
    }
    return true;
}

// The length of the root a relative line cannot climb above: "C:\" or "\\server\share\"; 0 for anything
// else (a URL, a name without a drive).
std::size_t RootLength(std::wstring_view path) {
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return 3;
    if (!path.starts_with(L"\\\\")) return 0;
    const std::size_t server = path.find(L'\\', 2);
    if (server == std::wstring_view::npos || server == 2) return 0;
    const std::size_t share = path.find(L'\\', server + 1);
    if (share == std::wstring_view::npos || share == server + 1) return 0;
    return share + 1;
}

std::vector<std::wstring_view> FolderNames(std::wstring_view folders) {
    std::vector<std::wstring_view> names;
    while (!folders.empty()) {
        const std::size_t slash = folders.find(L'\\');
        names.push_back(folders.substr(0, slash));
        if (slash == std::wstring_view::npos) break;
        folders.remove_prefix(slash + 1);
    }
    return names;
}

std::wstring RelativeWithClimbs(std::wstring_view path, std::wstring_view base) {
    const std::size_t root = RootLength(base);
    if (root == 0 || RootLength(path) != root || !SameName(path.substr(0, root), base.substr(0, root)) ||
        !base.ends_with(L'\\')) {
        return std::wstring(path);
    }
    const std::vector<std::wstring_view> baseNames = FolderNames(base.substr(root, base.size() - root - 1));
    std::wstring_view rest = path.substr(root);
    std::size_t common = 0;
    while (common < baseNames.size()) {
        const std::size_t slash = rest.find(L'\\');
        if (slash == std::wstring_view::npos || !SameName(rest.substr(0, slash), baseNames[common])) break;
        rest.remove_prefix(slash + 1);
        ++common;
    }
    std::wstring line;
    for (std::size_t k = common; k < baseNames.size(); ++k) line += L"..\\";
    line += rest;
    return !line.empty() && !TrimmedOrSkipped(line) ? line : std::wstring(path);
}

}  // namespace

std::wstring RelativeLine(std::wstring_view path, std::wstring_view base) {
    // Ordinal and case-sensitive on purpose: the reader joins relative lines to the playlist's folder
    // as written, so only an exact prefix is safe to drop.
    if (!base.empty() && path.substr(0, base.size()) == base) {
        const std::wstring_view rest = path.substr(base.size());
        if (!TrimmedOrSkipped(rest)) return std::wstring(rest);
    }
    return std::wstring(path);
}

std::wstring SaveLine(std::wstring_view path, std::wstring_view base, PathStyle style) {
    switch (style) {
    case PathStyle::AsBefore:
        return RelativeLine(path, base);
    case PathStyle::Relative:
        return RelativeWithClimbs(path, base);
    case PathStyle::Full:
        break;
    }
    return std::wstring(path);
}

}  // namespace veltra
