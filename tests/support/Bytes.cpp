/*
 * Reads, writes, lists and stamps files byte for byte, with a Win32 half and a standard-library
 * half chosen at compile time. On Windows each path passes through LongForm before it reaches the
 * system, and StampOf builds on ReadBytes. Failures come back as an empty optional, false, -1 or
 * an empty list, so the caller has to check them.
 */
#include "support/Bytes.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#else
#include <filesystem>
#include <fstream>
#include <iterator>
#endif

namespace veltra::test {

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        // Skips the CR LF. "a\r\nb" yields "a" and "b"; "a\r\n" yields only "a", because start
        // then equals the size and no empty last line is added. Without a final CR LF, start lands
        // past the end, which also stops the loop.
        start = end + 2;
    }
    return lines;
}

#ifdef _WIN32

std::wstring LongForm(const std::wstring& path) {
    // Paths that already have the prefix, and those without a drive letter such as relative or
    // network ones, pass unchanged. The prefix turns off path normalization, so a drive path must
    // be absolute and use backslashes.
    if (path.starts_with(L"\\\\?\\") || path.size() < 3 || path[1] != L':') return path;
    return L"\\\\?\\" + path;
}

std::optional<std::string> ReadBytes(const std::wstring& path) {
    HANDLE file =
        CreateFileW(LongForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 24));
        DWORD read = 0;
        ok = ReadFile(file, bytes.data() + done, chunk, &read, nullptr) != FALSE;
        // A successful read of zero bytes means the file ended before the size taken above, so it
        // shrank; the resize below then drops the unfilled tail.
        if (read == 0) break;
        done += read;
    }
    bytes.resize(done);
    // A file that grew meanwhile is read to its end.
    char more[4096];
    DWORD read = 0;
    // A failed read clears ok, so the caller gets nothing rather than a partial content.
    while (ok && (ok = ReadFile(file, more, sizeof more, &read, nullptr) != FALSE) && read > 0)
        bytes.append(more, read);
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return bytes;
}

bool WriteBytes(const std::wstring& path, std::string_view bytes) {
    HANDLE file =
        CreateFileW(LongForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        // WriteFile takes a 32-bit length, so data goes out in pieces of at most 16 MiB: 40 MiB
        // becomes 16, 16 and 8.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 24));
        DWORD written = 0;
        // Counting a zero-byte write as failure keeps the loop from spinning without progress.
        ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written > 0;
        done += written;
    }
    CloseHandle(file);
    return ok;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(LongForm(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

long long FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(LongForm(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    // The high half is widened before the shift, or its bits would be lost: high 1 and low 5 give
    // 4294967301.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(LongForm(folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// A missing file leaves the bytes empty and the time 0, so two stamps of an absent file compare
// equal.
FileStamp StampOf(const std::wstring& path) {
    FileStamp stamp;
    stamp.bytes = ReadBytes(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(LongForm(path).c_str(), GetFileExInfoStandard, &data)) {
        stamp.writtenAt = (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                          data.ftLastWriteTime.dwLowDateTime;
    }
    return stamp;
}

// GoogleTest calls this to show a stamp in a failed comparison; content is cut after 200 bytes to
// keep the message readable.
void PrintTo(const FileStamp& stamp, std::ostream* out) {
    if (!stamp.bytes) {
        *out << "(no file)";
        return;
    }
    *out << stamp.bytes->size() << " bytes written at " << stamp.writtenAt << ": \"" << stamp.bytes->substr(0, 200)
         << (stamp.bytes->size() > 200 ? "...\"" : "\"");
}

#else

std::optional<std::string> ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::wstring& path, std::string_view bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    // If the open failed, the stream is already in a failed state, so this writes nothing and the
    // result is false.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool Exists(const std::wstring& path) { return std::filesystem::exists(std::filesystem::path(path)); }

long long FileSize(const std::wstring& path) {
    std::error_code error;
    // The error_code overload reports a missing file through error instead of throwing.
    const auto size = std::filesystem::file_size(std::filesystem::path(path), error);
    return error ? -1 : static_cast<long long>(size);
}

#endif

}  // namespace veltra::test
