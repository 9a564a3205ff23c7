#include "tracking/IniText.h"

#include "playlist/PathText.h"

namespace veltra::tracking {

namespace {

// The profile functions' white space: tab to carriage return, space, and ^Z (the old DOS end of file).
bool IsIniSpace(wchar_t c) { return (c >= 0x09 && c <= 0x0d) || c == 0x1a || c == 0x20; }

std::wstring_view TrimLeft(std::wstring_view text) {
    while (!text.empty() && IsIniSpace(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::wstring_view TrimRight(std::wstring_view text) {
    while (!text.empty() && IsIniSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::wstring_view Trim(std::wstring_view text) { return TrimRight(TrimLeft(text)); }

// The profile functions keep names and values as C strings: they end at the first NUL.
std::wstring_view UpToNul(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

bool SameName(std::wstring_view inFile, std::wstring_view wanted) { return EqualsNoCaseAscii(UpToNul(inFile), wanted); }

// A value as the profile functions hand it to a buffer of kIniValueMax + 1 characters.
std::wstring CopyValue(std::wstring_view value) {
    value = UpToNul(value);
    const bool quoted =
        value.size() > 1 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front();
    if (quoted) {
        value.remove_prefix(1);
    }
    std::wstring copy(value.substr(0, kIniValueMax));
    // The closing quote goes when the value fitted, counted with that quote; then the last character of
    // the copy is dropped, which for a value one character too long is not the quote but its last letter.
    if (quoted && value.size() <= kIniValueMax + 1) {
        copy.pop_back();
    }
    return copy;
}

std::wstring FromUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        const unsigned unit = bigEndian ? (first << 8 | second) : (second << 8 | first);
        if constexpr (sizeof(wchar_t) >= 4) {
            // Code points where wchar_t holds them: a high surrogate followed by a low one becomes one.
            if (unit >= 0xDC00 && unit <= 0xDFFF && !text.empty()) {
                const auto high = static_cast<unsigned>(text.back());
                if (high >= 0xD800 && high <= 0xDBFF) {
                    text.back() = static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                    continue;
                }
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

}  // namespace

std::wstring IniFileText(std::string_view bytes, TextDecoder fromAnsi, TextDecoder fromUtf8) {
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kUtf8Mark)) {
        return fromUtf8(bytes.substr(kUtf8Mark.size()));
    }
    if (bytes.starts_with("\xFF\xFE")) {
        return FromUtf16(bytes.substr(2), false);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return FromUtf16(bytes.substr(2), true);
    }
    return fromAnsi(bytes);
}

std::wstring FindIniValue(std::wstring_view text, std::wstring_view section, std::wstring_view key) {
    section = Trim(section);
    key = Trim(key);
    // The lines before the first section header belong to a section without a name.
    bool inSection = section.empty();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos) {
            end = text.size();
        }
        const std::wstring_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        if (line.front() == L'[') {
            const std::size_t close = line.rfind(L']');
            if (close != std::wstring_view::npos) {
                if (inSection) {
                    return {};  // only the first section of the name counts, and it ended without the key
                }
                inSection = SameName(Trim(line.substr(1, close - 1)), section);
                continue;
            }
            // Without a closing bracket the line is an ordinary one.
        }
        if (!inSection) {
            continue;
        }
        const std::size_t equals = line.find(L'=');
        const std::wstring_view name = equals == std::wstring_view::npos ? line : TrimRight(line.substr(0, equals));
        if (!SameName(name, key)) {
            continue;
        }
        if (equals == std::wstring_view::npos) {
            return {};
        }
        return CopyValue(TrimLeft(line.substr(equals + 1)));
    }
    return {};
}

std::wstring IniValue(std::string_view bytes, std::wstring_view section, std::wstring_view key, TextDecoder fromAnsi,
                      TextDecoder fromUtf8) {
    return FindIniValue(IniFileText(bytes, fromAnsi, fromUtf8), section, key);
}

}  // namespace veltra::tracking
