#pragma once

// Files byte for byte. Paths are Windows paths under Windows (any length: the long form is added) and
// native paths elsewhere.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace veltra::test {

// The whole file, or nothing when it cannot be opened or read. Others may keep it open meanwhile.
std::optional<std::string> ReadBytes(const std::wstring& path);
// Replaces the file with exactly these bytes; false when it cannot be created or written in full.
bool WriteBytes(const std::wstring& path, std::string_view bytes);
bool Exists(const std::wstring& path);
// The file's size in bytes, or -1 when there is no such file.
long long FileSize(const std::wstring& path);

// The lines of a text whose lines end with CR LF (the last one may lack it).
std::vector<std::string> Lines(const std::string& bytes);

#ifdef _WIN32
// The extended-length form of an absolute path, for files deeper than MAX_PATH.
std::wstring LongForm(const std::wstring& path);
// Names in a folder (given with its trailing backslash), without "." and "..".
std::vector<std::wstring> FilesIn(const std::wstring& folder);

// A file's bytes and the time it was last written: equal stamps taken before and after mean that nothing
// wrote the file in between, not even the same bytes again.
struct FileStamp {
    std::optional<std::string> bytes;
    unsigned long long writtenAt = 0;  // FILETIME, 100 ns units
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp StampOf(const std::wstring& path);
void PrintTo(const FileStamp& stamp, std::ostream* out);
#endif

}  // namespace veltra::test
