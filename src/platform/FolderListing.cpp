#include "platform/FolderListing.h"

#include <windows.h>

#include "platform/Handles.h"

namespace veltra::platform {

namespace {

// The extended-length form, so that folders deeper than MAX_PATH can be listed too. Paths that are not
// absolute drive or UNC paths are left to the usual rules.
std::wstring ExtendedLength(const std::wstring& folder) {
    if (folder.starts_with(L"\\\\?\\")) return folder;
    if (folder.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + folder.substr(2);
    if (folder.size() >= 3 && folder[1] == L':' && folder[2] == L'\\') return L"\\\\?\\" + folder;
    return folder;
}

}  // namespace

bool ListFolder(const std::wstring& folder, std::vector<FolderItem>& items) {
    items.clear();
    const std::wstring pattern = ExtendedLength(folder) + L"*";
    WIN32_FIND_DATAW data;
    UniqueFind find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return GetLastError() == ERROR_FILE_NOT_FOUND;  // an empty drive root has no entries at all
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const DWORD attributes = data.dwFileAttributes;
        items.push_back({std::wstring(name), (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                         (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0,
                         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
                         (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow});
    } while (FindNextFileW(find.get(), &data));
    return true;
}

}  // namespace veltra::platform
