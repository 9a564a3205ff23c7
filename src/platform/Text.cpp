#include "platform/Text.h"

#include <windows.h>

#include <climits>
#include <cstddef>

namespace veltra::platform {
namespace {

// The conversion calls take int lengths; texts longer than that are converted in pieces would be
// needed, but a playlist of 2 GB of text is not a case this program meets. Clamp rather than overflow.
int ClampedLength(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

// ASCII is the same in every ANSI code page and in UTF-8, and most of a playlist is ASCII: those stretches
// are copied as they are, and only the stretches between them go through the system's conversion, which
// under Wine costs many times more per character.
bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
bool IsAscii(wchar_t c) { return c < 0x80; }

// A double-byte code page (932, 936, 949, 950) has characters whose second byte lies in ASCII.
bool IsDoubleByte(UINT codePage) {
    CPINFO info{};
    return GetCPInfo(codePage, &info) && info.MaxCharSize > 1;
}

std::wstring DecodeWhole(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    const int length = ClampedLength(bytes.size());
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, text.data(), needed);
    return text;
}

std::wstring Decode(UINT codePage, std::string_view bytes) {
    std::wstring text;
    const bool doubleByte = IsDoubleByte(codePage);
    // An ANSI code page or UTF-8 never gives more UTF-16 units than it has bytes.
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t plain = i;
        while (i < bytes.size() && IsAscii(bytes[i])) ++i;
        text.append(bytes.begin() + static_cast<std::ptrdiff_t>(plain), bytes.begin() + static_cast<std::ptrdiff_t>(i));
        if (i == bytes.size()) break;
        // Other bytes; in a double-byte code page also the one after them, which can be the second half of
        // the last character (and converts to itself when it is not).
        const std::size_t from = i;
        while (i < bytes.size() && !IsAscii(bytes[i])) ++i;
        if (doubleByte && i < bytes.size()) ++i;
        const int length = ClampedLength(i - from);
        const std::size_t at = text.size();
        text.resize(at + static_cast<std::size_t>(length));
        const int made = MultiByteToWideChar(codePage, 0, bytes.data() + from, length, text.data() + at, length);
        text.resize(at + static_cast<std::size_t>(made > 0 ? made : 0));
    }
    return text;
}

std::string Encode(UINT codePage, DWORD flags, std::wstring_view text, BOOL* usedDefault) {
    std::string bytes;
    bytes.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t plain = i;
        while (i < text.size() && IsAscii(text[i])) ++i;
        const std::size_t at = bytes.size();
        bytes.resize(at + (i - plain));
        for (std::size_t k = plain; k < i; ++k) bytes[at + k - plain] = static_cast<char>(text[k]);
        if (i == text.size()) break;
        // Surrogate pairs lie wholly inside such a stretch: both halves are above ASCII.
        const std::size_t from = i;
        while (i < text.size() && !IsAscii(text[i])) ++i;
        const int length = ClampedLength(i - from);
        BOOL defaulted = FALSE;
        const int needed = WideCharToMultiByte(codePage, flags, text.data() + from, length, nullptr, 0, nullptr,
                                               usedDefault ? &defaulted : nullptr);
        const std::size_t end = bytes.size();
        bytes.resize(end + static_cast<std::size_t>(needed > 0 ? needed : 0));
        if (needed > 0) {
            WideCharToMultiByte(codePage, flags, text.data() + from, length, bytes.data() + end, needed, nullptr,
                                usedDefault ? &defaulted : nullptr);
        }
        if (usedDefault && defaulted) *usedDefault = TRUE;
    }
    return bytes;
}

}  // namespace

std::wstring FromAnsi(std::string_view bytes) { return Decode(CP_ACP, bytes); }

bool TryToAnsi(std::wstring_view text, std::string& out) {
    BOOL usedDefault = FALSE;
    out = Encode(CP_ACP, WC_NO_BEST_FIT_CHARS, text, &usedDefault);
    return !usedDefault;
}

std::string ToAnsiBestFit(std::wstring_view text) { return Encode(CP_ACP, 0, text, nullptr); }

// Broken UTF-8 decodes differently cut into pieces than whole, so UTF-8 is only copied when it is all ASCII.
std::wstring FromUtf8(std::string_view bytes) {
    for (char c : bytes) {
        if (!IsAscii(c)) return DecodeWhole(CP_UTF8, bytes);
    }
    return std::wstring(bytes.begin(), bytes.end());
}

std::string ToUtf8(std::wstring_view text) { return Encode(CP_UTF8, 0, text, nullptr); }

}  // namespace veltra::platform
