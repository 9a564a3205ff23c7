#pragma once

// The settings file: an INI file read through the system's profile functions.

#include <cstdint>
#include <string>

namespace veltra::platform {

// The value of key in section of an INI file, at most 254 characters; empty when the file, the section
// or the key is missing.
std::wstring ReadIniValue(const std::wstring& section, const std::wstring& key, const std::wstring& path);

// What tells one version of a file from the next: its last write time and size. Reading it costs a
// fraction of opening the file.
struct FileStamp {
    bool exists = false;
    std::uint64_t written = 0;  // 100 ns units
    std::uint64_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp ReadFileStamp(const std::wstring& path);

}  // namespace veltra::platform
