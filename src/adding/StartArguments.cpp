/*
 * Turns a list of paths into one block of NUL-ended UTF-16 text and back, with the decoder
 * refusing any block the encoder could not have built from non-empty paths.
 */
#include "adding/StartArguments.h"

#include <cstring>

#include "playlistfiles/PlaylistFormats.h"

namespace veltra {

bool IsReadablePlaylistName(std::wstring_view path) { return KindOf(path) != PlaylistKind::Unknown; }

std::wstring EncodeStartArguments(const std::vector<std::wstring>& paths) {
    std::wstring payload;
    for (const std::wstring& path : paths) {
        payload += path;
        payload += L'\0';
    }
    // {"a", "b"} becomes a, NUL, b, NUL, NUL: five characters, or ten bytes on Windows.
    payload += L'\0';
    return payload;
}

std::optional<std::vector<std::wstring>> DecodeStartArguments(const void* data, std::size_t bytes) {
    if (!data || bytes == 0 || bytes > kStartArgumentsMaxChars * sizeof(wchar_t) || bytes % sizeof(wchar_t) != 0)
        return std::nullopt;
    // The sender's bytes need not be aligned for wchar_t.
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data, bytes);
    if (text.back() != L'\0') return std::nullopt;
    text.pop_back();
    // With the closing NUL gone, the rest must still end in a NUL, so the find below always
    // succeeds.
    if (!text.empty() && text.back() != L'\0') return std::nullopt;
    std::vector<std::wstring> paths;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(L'\0', start);
        if (end == start) return std::nullopt;  // an empty path: not what a start sends
        paths.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return paths;
}

}  // namespace veltra
