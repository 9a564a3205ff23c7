#include "adding/ScanFolder.h"

#include <deque>
#include <vector>
#include <utility>

#include "playlist/PathText.h"

namespace veltra {

namespace {

// Position of the last "." or npos.
std::size_t LastDot(std::wstring_view text) { return text.rfind(L'.'); }

}  // namespace

std::wstring AddSlash(std::wstring_view text) {
    std::wstring result(text);
    if (result.empty() || result.back() != L'\\') result += L'\\';
    return result;
}

std::wstring GetExt(std::wstring_view text) {
    const std::size_t dot = LastDot(text);
    if (dot == std::wstring_view::npos) return std::wstring(text);
    return std::wstring(text.substr(dot + 1));
}

std::wstring_view StripExt(std::wstring_view text) {
    const std::size_t dot = LastDot(text);
    return dot == std::wstring_view::npos ? text : text.substr(0, dot);
}

bool IsSongName(std::wstring_view name, std::wstring_view extensions) {
    if (LastDot(name) == std::wstring_view::npos) return false;
    std::wstring ext = GetExt(name);
    for (wchar_t& c : ext) c = UpperAscii(c);
    return extensions.find(ext) != std::wstring_view::npos;
}

void WalkFolderTree(const std::wstring& start, FolderLister& lister, const WalkFolder& onFolder) {
    // Every folder is listed once. Its subfolders join the end of the queue and its files are handed on
    // at once: a folder's turn in the queue is its place in the order, so the result is the same as
    // discovering all folders first and then listing each one's files in that order.
    std::deque<std::wstring> folders{start};
    std::vector<platform::FolderItem> items;
    while (!folders.empty()) {
        const std::wstring folder = std::move(folders.front());
        folders.pop_front();
        items.clear();
        if (!lister.List(folder, items)) continue;
        std::erase_if(items, [](const platform::FolderItem& item) {
            return item.hiddenOrSystem || item.name == L"." || item.name == L"..";
        });
        for (const platform::FolderItem& item : items) {
            if (item.folder && !item.reparsePoint) folders.push_back(folder + item.name + L'\\');
        }
        if (!onFolder(folder, items)) return;
    }
}

void ScanFolderTree(const std::wstring& start, std::wstring_view extensions, FolderLister& lister,
                    const ScanSongs& onSongs) {
    std::wstring path;
    WalkFolderTree(start, lister, [&](const std::wstring& folder, const std::vector<platform::FolderItem>& items) {
        SongStore songs;
        for (const platform::FolderItem& item : items) {
            if (item.folder || !IsSongName(item.name, extensions)) continue;
            // Title and path go straight into the store's text: no string of their own per song.
            path.assign(folder).append(item.name);
            songs.Add(StripExt(item.name), path);
        }
        return onSongs(std::move(songs));
    });
}

}  // namespace veltra
