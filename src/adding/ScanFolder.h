#pragma once

// The order of a folder scan and its string helpers, over a folder listing a test can script.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderListing.h"
#include "playlist/Playlist.h"

namespace veltra {

inline constexpr wchar_t kScanExtensions[] = L"MP3";

// The text with "\" appended unless it already ends with one.
std::wstring AddSlash(std::wstring_view text);
// The text after the last "."; all of it when it has none; empty when it ends with ".".
std::wstring GetExt(std::wstring_view text);
// The text before the last "."; empty when the only "." is the first character. A view into `text`.
std::wstring_view StripExt(std::wstring_view text);
// Whether a file name counts as a song: it has a ".", and its upper-cased extension occurs anywhere in
// `extensions` (so with "MP3" also "MP", "P3" and the empty extension of a name ending in ".").
bool IsSongName(std::wstring_view name, std::wstring_view extensions);

// Lists one folder in a single pass. False when the folder cannot be listed.
class FolderLister {
public:
    virtual bool List(const std::wstring& folder, std::vector<platform::FolderItem>& items) = 0;

protected:
    ~FolderLister() = default;
};

// Receives each folder (ending with a backslash) and its entries but hidden and system ones; returns false to end
// the walk.
using WalkFolder = std::function<bool(const std::wstring& folder, const std::vector<platform::FolderItem>& items)>;

// The walk every scan of a tree makes: breadth-first from `start`, each level in listing order; hidden
// and system entries are skipped, folders that are reparse points (junctions, symbolic links) are not
// descended into, folders that cannot be listed are passed over, and the number of folders is not limited.
void WalkFolderTree(const std::wstring& start, FolderLister& lister, const WalkFolder& onFolder);

// Receives the songs of one folder, in listing order (possibly none); returns false to end the scan.
using ScanSongs = std::function<bool(SongStore&& songs)>;

// The songs of the tree below `start` (a folder path ending with a backslash), by WalkFolderTree: each folder's
// songs in its listing order, titled by StripExt.
void ScanFolderTree(const std::wstring& start, std::wstring_view extensions, FolderLister& lister,
                    const ScanSongs& onSongs);

}  // namespace veltra
