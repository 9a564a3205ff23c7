#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltra::platform {

struct FolderItem {
    std::wstring name;  // without its folder
    bool folder = false;
    bool hiddenOrSystem = false;
    bool reparsePoint = false;  // junctions and symbolic links
    std::uint64_t size = 0;     // a file's, in bytes
};

// Lists a folder (a path ending with "\") in one pass, in the order the file system returns the
// entries, without "." and "..". Paths longer than MAX_PATH work. False when the folder cannot be
// listed; `items` is then empty.
bool ListFolder(const std::wstring& folder, std::vector<FolderItem>& items);

}  // namespace veltra::platform
