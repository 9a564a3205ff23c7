#pragma once

// The two small text rules every folder of the program shares: the folder part of a path, and ASCII
// case, which is how the program compares file extensions and playlist keywords.

#include <string_view>

namespace veltra {

constexpr wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }
constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool EqualsNoCaseAscii(std::wstring_view text, std::wstring_view other) {
    if (text.size() != other.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (UpperAscii(text[i]) != UpperAscii(other[i])) return false;
    }
    return true;
}

constexpr bool StartsWithNoCaseAscii(std::wstring_view text, std::wstring_view head) {
    return text.size() >= head.size() && EqualsNoCaseAscii(text.substr(0, head.size()), head);
}

constexpr bool EndsWithNoCaseAscii(std::wstring_view text, std::wstring_view tail) {
    return text.size() >= tail.size() && EqualsNoCaseAscii(text.substr(text.size() - tail.size()), tail);
}

// The path up to and including its last backslash; empty when it has none. A forward slash is an
// ordinary character: paths reach the program from the system with backslashes.
constexpr std::wstring_view FolderOf(std::wstring_view path) {
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? std::wstring_view() : path.substr(0, slash + 1);
}

}  // namespace veltra
