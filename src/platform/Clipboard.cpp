/*
 * Puts file paths on the Windows clipboard as text and as a file list, and reads a file list back
 * into paths. Copying joins the strings first, then opens, empties and fills the clipboard. A
 * scoped object holds it open meanwhile, so every return closes it again.
 */
#include "platform/Clipboard.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

namespace veltra::platform {

namespace {

// Closes the clipboard only if its own open succeeded; a copy would close it twice, so copying is
// deleted.
class OpenedClipboard {
public:
    explicit OpenedClipboard(WindowHandle window) : open_(OpenClipboard(window) != FALSE) {}
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// Global memory with bytes copied in at offset and zeros around them up to offset + size + zeros; the
// clipboard owns it once SetClipboardData took it.
HGLOBAL GlobalCopy(const void* bytes, std::size_t size, std::size_t offset = 0, std::size_t zeros = 0) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, offset + size + zeros);
    if (!memory) return nullptr;
    auto* at = static_cast<char*>(GlobalLock(memory));
    std::memcpy(at + offset, bytes, size);
    GlobalUnlock(memory);
    return memory;
}

// Takes over the memory either way: the system owns it on success, and it is freed here on
// failure.
bool Give(UINT format, HGLOBAL memory) {
    if (!memory) return false;
    if (SetClipboardData(format, memory)) return true;
    GlobalFree(memory);
    return false;
}

}  // namespace

bool CopyFilesToClipboard(WindowHandle window, const std::vector<std::wstring>& paths) {
    std::wstring lines, names;
    for (const std::wstring& path : paths) {
        if (!lines.empty()) lines += L"\r\n";
        lines += path;
        names += path;
        names += L'\0';
    }
    const OpenedClipboard clipboard(window);
    if (!clipboard || !EmptyClipboard()) return false;
    // The + 1 takes in the terminating zero: "ab" is copied as 6 bytes.
    const bool text = Give(CF_UNICODETEXT, GlobalCopy(lines.c_str(), (lines.size() + 1) * sizeof(wchar_t)));
    // A file list: DROPFILES, then the names, each ended by a zero, and one more zero at the end.
    HGLOBAL list = GlobalCopy(names.data(), names.size() * sizeof(wchar_t), sizeof(DROPFILES), sizeof(wchar_t));
    if (list) {
        auto* header = static_cast<DROPFILES*>(GlobalLock(list));
        // The names' byte offset from the header's start, matching the offset given to GlobalCopy.
        header->pFiles = sizeof(DROPFILES);
        header->fWide = TRUE;
        GlobalUnlock(list);
    }
    const bool files = Give(CF_HDROP, list);
    return text && files;
}

bool ClipboardHasFiles() { return IsClipboardFormatAvailable(CF_HDROP) != FALSE; }

std::vector<std::wstring> FilesOnClipboard(WindowHandle window) {
    std::vector<std::wstring> paths;
    const OpenedClipboard clipboard(window);
    if (!clipboard) return paths;
    // The handle still belongs to the clipboard, so it is not freed, and the names are copied out
    // before closing.
    auto drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
    if (!drop) return paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length, L'\0');
        // The length leaves out the terminating zero, which lands on the string's own.
        DragQueryFileW(drop, i, path.data(), length + 1);
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace veltra::platform
