/*
 * Decides which scanned file a missing song has become, from names, folders and sizes.
 * FindNamedFiles collects the files that bear wanted names, MovedFilesIndex groups them by name,
 * and Match picks the one whose folders agree longest with the old path. From pairs matched that
 * way SharedFolderMove derives one folder replacement, which MovedPath applies to further songs.
 * Names are compared through FileNameUpcase, so the set given to FindNamedFiles must hold NameKey
 * results.
 */
#include "adding/MovedFiles.h"

#include <algorithm>
#include <map>

#include "playlist/Arrange.h"

namespace veltra {
namespace {

std::wstring_view NameOf(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring Upcased(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out) c = FileNameUpcase(c);
    return out;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return FileNameUpcase(x) == FileNameUpcase(y);
           });
}

// The path without its last name (and the backslash before it); empty when nothing is left.
std::wstring_view Parent(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? std::wstring_view() : path.substr(0, slash);
}

}  // namespace

// Counts from the file name upwards and stops at the first difference: D:\Music\Artist\01.mp3 and
// E:\New\Artist\01.mp3 give 2. A drive such as D: counts as a name too.
std::size_t CommonTail(std::wstring_view a, std::wstring_view b) {
    std::size_t common = 0;
    while (!a.empty() && !b.empty() && SameName(NameOf(a), NameOf(b))) {
        ++common;
        a = Parent(a);
        b = Parent(b);
    }
    return common;
}

std::wstring NameKey(std::wstring_view path) { return Upcased(NameOf(path)); }

std::vector<FoundFile> FindNamedFiles(const std::wstring& start, const std::unordered_set<std::wstring>& names,
                                      FolderLister& lister, const std::function<bool(std::size_t folders)>& goOn) {
    std::vector<FoundFile> found;
    std::size_t folders = 0;
    std::wstring key;
    WalkFolderTree(start, lister, [&](const std::wstring& folder, const std::vector<platform::FolderItem>& items) {
        for (const platform::FolderItem& item : items) {
            if (item.folder) continue;
            key = Upcased(item.name);
            if (names.contains(key)) found.push_back({folder + item.name, item.size});
        }
        // When goOn ends the walk, the files found up to then are still returned.
        return goOn(++folders);
    });
    return found;
}

// Only a view of the files is kept, and byName_ holds indices into it, so the caller's array must
// outlive the index unchanged.
MovedFilesIndex::MovedFilesIndex(std::span<const FoundFile> files) : files_(files) {
    byName_.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        byName_[NameKey(files[i].path)].push_back(static_cast<std::uint32_t>(i));
    }
}

MovedMatch MovedFilesIndex::Match(const MissingSong& song) const {
    const auto named = byName_.find(NameKey(song.path));
    if (named == byName_.end()) return {};
    std::size_t best = 0;
    std::vector<std::uint32_t> tied;
    for (const std::uint32_t file : named->second) {
        const std::size_t common = CommonTail(song.path, files_[file].path);
        // A longer tail replaces the earlier candidates, an equal one joins them. For
        // D:\A\B\01.mp3, E:\B\01.mp3 scores 2 and E:\C\01.mp3 scores 1, so only the first stays.
        if (common > best || tied.empty()) {
            best = common;
            tied.assign(1, file);
        } else if (common == best) {
            tied.push_back(file);
        }
    }
    if (tied.size() > 1 && song.size != kUnknownSize) {
        const auto sized =
            std::count_if(tied.begin(), tied.end(), [&](std::uint32_t f) { return files_[f].size == song.size; });
        // Sizes narrow the tie only if at least one candidate fits; otherwise all would be erased
        // and Several would turn into NotFound.
        if (sized > 0) std::erase_if(tied, [&](std::uint32_t f) { return files_[f].size != song.size; });
    }
    if (tied.size() == 1) return {MatchKind::Found, tied.front()};
    return {tied.empty() ? MatchKind::NotFound : MatchKind::Several, 0};
}

std::optional<FolderMove> SharedFolderMove(std::span<const std::pair<std::wstring_view, std::wstring_view>> found) {
    std::map<std::pair<std::wstring, std::wstring>, std::size_t> moves;
    for (const auto& [before, after] : found) {
        std::wstring_view from = before;
        std::wstring_view to = after;
        // Strips the shared names off both paths: D:\Music\A\01.mp3 and E:\Music\A\01.mp3 share
        // three, which leaves D: and E: as the move.
        for (std::size_t k = CommonTail(before, after); k > 0; --k) {
            from = Parent(from);
            to = Parent(to);
        }
        // A pair with nothing left on one side names no folder to replace. It casts no vote but
        // still counts in found.size() below.
        if (from.empty() || to.empty()) continue;
        ++moves[{Upcased(from), std::wstring(to)}];
    }
    const auto most =
        std::max_element(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // With four pairs, two that agree are not enough and three are. The end check comes first
    // because an empty map has no element to read.
    if (most == moves.end() || most->second * 2 <= found.size()) return std::nullopt;
    // The old folder as one of the songs spelled it; names compare without case anyway.
    for (const auto& [before, after] : found) {
        std::wstring_view from = before;
        for (std::size_t k = CommonTail(before, after); k > 0; --k) from = Parent(from);
        if (Upcased(from) == most->first.first) {
            return FolderMove{std::wstring(from) + L'\\', most->first.second + L'\\'};
        }
    }
    return std::nullopt;
}

std::wstring MovedPath(std::wstring_view path, const FolderMove& move) {
    if (path.size() <= move.from.size() || !SameName(path.substr(0, move.from.size()), move.from)) return {};
    return move.to + std::wstring(path.substr(move.from.size()));
}

std::wstring MovedFilesResult(std::size_t found, std::size_t several, std::size_t notFound) {
    return std::to_wstring(found) + L" found again, " + std::to_wstring(several) + L" with several candidates, " +
           std::to_wstring(notFound) + L" not found";
}

}  // namespace veltra
