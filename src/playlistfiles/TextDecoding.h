#pragma once

// Turning a playlist file's bytes into text: byte-order marks, UTF-8, UTF-16 and the ANSI code page, and
// the lines of the text. Apart from every format, which sees only the decoded text.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace veltra {

// Turns bytes in the system's ANSI code page into text. Windows passes platform::FromAnsi.
using AnsiDecoder = std::function<std::wstring(std::string_view)>;

// UTF-8 to the program's text (UTF-16 where wchar_t is 16 bits, code points where it is 32). Every
// invalid sequence becomes one U+FFFD.
std::wstring DecodeUtf8(std::string_view bytes);
void DecodeUtf8Into(std::string_view bytes, std::wstring& out);  // appends

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

bool HasNonAscii(std::string_view bytes);

// A playlist file's text: a UTF-8 or UTF-16 byte-order mark decides and is dropped; without one, UTF-8 when
// `utf8` is set or when the bytes are valid UTF-8 holding any non-ASCII byte, otherwise the ANSI code page.
std::wstring DecodePlaylistText(std::string_view bytes, bool utf8, const AnsiDecoder& fromAnsi);

// Calls take(line) for every line; a line ends at CR LF, a lone CR or a lone LF.
template <typename Take>
void ForEachLine(std::wstring_view text, Take take) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != L'\r' && text[end] != L'\n') ++end;
        take(text.substr(start, end - start));
        if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ++end;
        start = end + 1;
    }
}

// Bytes are turned into text a piece at a time, each piece ending after a line feed, so that the text of
// a whole large playlist is never held at once. A line feed byte never falls inside a character in UTF-8
// or in any ANSI code page, so each piece decodes as it would within the whole.
inline constexpr std::size_t kDecodePieceBytes = 256 * 1024;

// Calls take(line) for every line of a file's bytes, decoded as DecodePlaylistText decodes them.
template <typename Take>
void ForEachFileLine(std::string_view bytes, bool utf8, const AnsiDecoder& fromAnsi, Take take) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        ForEachLine(DecodePlaylistText(bytes, utf8, fromAnsi), take);
        return;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        utf8 = true;
    }
    utf8 = utf8 || (HasNonAscii(bytes) && IsValidUtf8(bytes));
    std::wstring piece;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.size();
        if (bytes.size() - start > kDecodePieceBytes) {
            const std::size_t feed = bytes.find('\n', start + kDecodePieceBytes);
            if (feed != std::string_view::npos) end = feed + 1;
        }
        const std::string_view part = bytes.substr(start, end - start);
        if (utf8) {
            piece.clear();
            DecodeUtf8Into(part, piece);
        } else {
            piece = fromAnsi(part);
        }
        ForEachLine(piece, take);
        start = end;
    }
}

}  // namespace veltra
