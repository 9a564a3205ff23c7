/*
 * Makes uniquely named temporary folders, fills them and removes them again. RemoveTree tries the
 * Unix side first and falls back to a recursive walk with Windows calls when there is no Unix path
 * or the command fails. Paths of folders end with a backslash throughout, because names are
 * appended directly.
 */
#include "support/Scratch.h"

#include <windows.h>

#include "support/Bytes.h"
#include "support/Process.h"

namespace veltra::test {

namespace {

void RemoveTreeThroughWindows(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(LongForm(folder + L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + name;
            // DeleteFileW refuses read-only files, so the attribute is cleared first.
            SetFileAttributesW(LongForm(path).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                DeleteFileW(LongForm(path).c_str());
            } else if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                // Removes the link itself; walking into it would delete the contents of its
                // target.
                RemoveDirectoryW(LongForm(path).c_str());
            } else {
                RemoveTreeThroughWindows(path + L"\\");
            }
        } while (FindNextFileW(find, &data));
        // An open search can keep the folder in use, so it is closed before the folder is removed.
        FindClose(find);
    }
    RemoveDirectoryW(LongForm(folder).c_str());
}

}  // namespace

void RemoveTree(const std::wstring& folder) {
    // The path is empty when a ScratchFolder could not be made; the search below would then be for
    // a bare *.
    if (folder.empty()) return;
    if (!UnixPath(folder).empty()) {
        // chmod -R skips the links it meets; rm -rf removes them without following.
        const std::wstring quoted = ShellQuoted(folder);
        // With the semicolon only rm's exit code counts, so a failed chmod alone does not lead to
        // the fallback.
        if (RunUnix(L"/bin/chmod -R u+rwx " + quoted + L"; /bin/rm -rf " + quoted) == 0) return;
    }
    RemoveTreeThroughWindows(folder);
}

ScratchFolder::ScratchFolder() {
    static int serial = 0;
    wchar_t temp[MAX_PATH + 1] = {};
    if (!GetTempPathW(MAX_PATH + 1, temp)) return;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring path = std::wstring(temp) + L"veltra-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(++serial) + L"\\";
        // Creation fails for a name that exists, so success means a new folder; serial has already
        // moved on for the next try.
        if (CreateDirectoryW(path.c_str(), nullptr)) {
            path_ = path;
            return;
        }
    }
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

std::wstring ScratchFolder::Folder(const std::wstring& relative) const {
    std::wstring path = path_;
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.find(L'\\', start);
        if (end == std::wstring::npos) end = relative.size();
        if (end > start) {
            path += relative.substr(start, end - start) + L"\\";
            CreateDirectoryW(LongForm(path).c_str(), nullptr);
        }
        start = end + 1;
    }
    return path;
}

std::wstring ScratchFolder::File(const std::wstring& relative, const std::string& content) const {
    const std::size_t slash = relative.rfind(L'\\');
    if (slash != std::wstring::npos) Folder(relative.substr(0, slash));
    const std::wstring path = path_ + relative;
    WriteBytes(path, content);
    return path;
}

}  // namespace veltra::test
