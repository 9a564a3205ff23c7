#pragma once

// "Find moved files": which file a folder's scan found is the one a missing song's path named before it
// moved. Window-free: the folder listing and the checks of single files are the caller's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "adding/ScanFolder.h"

namespace veltra {

inline constexpr std::uint64_t kUnknownSize = UINT64_MAX;

// A file the scan found.
struct FoundFile {
    std::wstring path;
    std::uint64_t size = kUnknownSize;
};

// What the list knows of a missing song: where it was, and its size and length from before it went.
struct MissingSong {
    std::wstring_view path;
    std::uint64_t size = kUnknownSize;
};

enum class MatchKind { Found, Several, NotFound };

struct MovedMatch {
    MatchKind kind = MatchKind::NotFound;
    std::size_t file = 0;  // the found file's index, for Found
};

// The found files by their names, to match many missing songs against one scan.
class MovedFilesIndex {
public:
    explicit MovedFilesIndex(std::span<const FoundFile> files);

    // The file with the same name (as Windows compares names) whose folders end in the longest run of the
    // song's old folders (Artist\Album\01.mp3); among equals, the one of the song's size where both are
    // known. Several when that still leaves more than one.
    MovedMatch Match(const MissingSong& song) const;

private:
    std::span<const FoundFile> files_;
    std::unordered_map<std::wstring, std::vector<std::uint32_t>> byName_;
};

// A file's name as Windows compares names (FileNameUpcase), the key the matching uses.
std::wstring NameKey(std::wstring_view path);

// The files under `start` (ending with a backslash) whose NameKey is among `names`, found by the folder
// scan's walk. `goOn` is asked after each folder with the count listed so far; false ends the walk.
std::vector<FoundFile> FindNamedFiles(const std::wstring& start, const std::unordered_set<std::wstring>& names,
                                      FolderLister& lister, const std::function<bool(std::size_t folders)>& goOn);

// How many trailing names (the file's and its folders') two paths share, compared as Windows compares
// file names.
std::size_t CommonTail(std::wstring_view a, std::wstring_view b);

// One move of a folder: every path under `from` is now under `to` (both end with a backslash).
struct FolderMove {
    std::wstring from;
    std::wstring to;
};

// The folder move most found songs share, from each pair of old and new path (the parts before their
// common tail): a drive letter that changed, a music folder moved whole. None unless more than half of
// the pairs agree.
std::optional<FolderMove> SharedFolderMove(std::span<const std::pair<std::wstring_view, std::wstring_view>> found);

// The path under the move's new folder, or empty when the path does not lie under its old one.
std::wstring MovedPath(std::wstring_view path, const FolderMove& move);

// The result the status shows: "41 found again, 3 with several candidates, 2 not found".
std::wstring MovedFilesResult(std::size_t found, std::size_t several, std::size_t notFound);

}  // namespace veltra
