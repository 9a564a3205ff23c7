#include "platform/Files.h"

#include <windows.h>

#include <string>

#include "platform/Handles.h"
#include "playlist/PathText.h"

namespace veltra::platform {
namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// Rewrites the target where it stands; used only when another program holds it open so that it
// cannot be replaced.
bool RewriteInPlace(const std::wstring& path, std::string_view bytes) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    return WriteAll(file.get(), bytes) && SetEndOfFile(file.get());
}

bool IsHeldOpen(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// A file that is open cannot be replaced, and a player that reads its list opens it again and again for
// a moment. Waiting for a gap between its reads is better than rewriting the file in place, where a read
// can catch it half written; only a file held open for longer is rewritten in place. The gaps of a
// reader in a loop are short, so the attempts follow each other without sleeping.
bool ReplaceWaitingForReaders(const wchar_t* temp, const std::wstring& path, DWORD& error) {
    // Both limits: on a busy machine the writer itself may be held up for the whole time.
    constexpr ULONGLONG kPatienceMs = 100;
    constexpr int kLeastAttempts = 500;
    const ULONGLONG start = GetTickCount64();
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
        error = GetLastError();
        if (!IsHeldOpen(error)) return false;
        if (attempt >= kLeastAttempts && GetTickCount64() - start >= kPatienceMs) return false;
        Sleep(0);
    }
}

}  // namespace

std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::wstring(FolderOf(path));
}

void EnterProgramFolder() {
    const std::wstring folder = ProgramFolder();
    if (!folder.empty()) SetCurrentDirectoryW(folder.c_str());
}

CurrentFolderKept::CurrentFolderKept() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return;
    folder_.resize(length);
    const DWORD written = GetCurrentDirectoryW(length, folder_.data());
    folder_.resize(written < length ? written : 0);
}

CurrentFolderKept::~CurrentFolderKept() {
    if (!folder_.empty()) SetCurrentDirectoryW(folder_.c_str());
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
    bytes.clear();
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return false;
    if (size.QuadPart > 0) bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[1 << 16];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) return false;
        if (read == 0) return true;
        bytes.append(buffer, read);
    }
}

bool ReplaceFileContents(const std::wstring& path, std::string_view bytes) {
    wchar_t temp[MAX_PATH + 1];
    std::wstring folder(FolderOf(path));
    if (folder.empty()) folder = L".\\";
    if (folder.size() < MAX_PATH - 14 && GetTempFileNameW(folder.c_str(), L"vpl", 0, temp) != 0) {
        bool written = false;
        {
            UniqueFile file(
                CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            written = file && WriteAll(file.get(), bytes);
        }
        DWORD error = ERROR_SUCCESS;
        if (written && ReplaceWaitingForReaders(temp, path, error)) return true;
        DeleteFileW(temp);
        if (!written) return false;
        if (IsHeldOpen(error)) return RewriteInPlace(path, bytes);
        return false;
    }
    // A folder too long for a temporary name: write the target directly.
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && WriteAll(file.get(), bytes);
}

std::wstring ShortPath(const std::wstring& path) {
    const DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) return {};
    std::wstring shortPath(needed, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), needed);
    if (length == 0 || length >= needed) return {};
    shortPath.resize(length);
    return shortPath;
}

}  // namespace veltra::platform
