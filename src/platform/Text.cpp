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

int SystemToBytes(unsigned codePage, unsigned long flags, const wchar_t* text, int length, char* bytes, int size,
                  const char* defaultChar, int* usedDefault) {
    static_assert(sizeof(BOOL) == sizeof(int));
    return WideCharToMultiByte(codePage, flags, text, length, bytes, size, defaultChar,
                               reinterpret_cast<BOOL*>(usedDefault));
}

AnsiConversion& Conversion() {
    static AnsiConversion conversion;
    return conversion;
}

UINT ConversionCodePage() { return Conversion().codePage != 0 ? Conversion().codePage : GetACP(); }
ToBytesCall ConversionCall() { return Conversion().toBytes ? Conversion().toBytes : SystemToBytes; }

enum class Encoded { Exact, Substituted, Failed };

// exact: no best-fit substitution, and a text that the code page cannot hold whole is reported as such.
// UTF-8 (and UTF-7) take neither WC_NO_BEST_FIT_CHARS nor a "default used" pointer: Windows refuses the call
// with ERROR_INVALID_FLAGS or ERROR_INVALID_PARAMETER, and a refused call must not pass for an empty text.
// For UTF-8 the only text without an exact form is a lone surrogate, which WC_ERR_INVALID_CHARS reports.
Encoded Encode(UINT codePage, bool exact, std::wstring_view text, std::string& bytes, ToBytesCall toBytes) {
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? (exact ? WC_ERR_INVALID_CHARS : 0) : (exact ? WC_NO_BEST_FIT_CHARS : 0);
    const bool askDefaulted = exact && !utf8;
    bytes.clear();
    bytes.reserve(text.size());
    bool substituted = false;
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
        int defaulted = FALSE;
        const int needed = toBytes(codePage, flags, text.data() + from, length, nullptr, 0, nullptr,
                                   askDefaulted ? &defaulted : nullptr);
        if (needed <= 0) {
            if (utf8 && exact && GetLastError() == ERROR_NO_UNICODE_TRANSLATION) return Encoded::Substituted;
            return Encoded::Failed;
        }
        const std::size_t end = bytes.size();
        bytes.resize(end + static_cast<std::size_t>(needed));
        if (toBytes(codePage, flags, text.data() + from, length, bytes.data() + end, needed, nullptr,
                    askDefaulted ? &defaulted : nullptr) != needed) {
            return Encoded::Failed;
        }
        if (defaulted) substituted = true;
    }
    return substituted ? Encoded::Substituted : Encoded::Exact;
}

}  // namespace

AnsiConversion SetAnsiConversion(AnsiConversion conversion) {
    const AnsiConversion previous = Conversion();
    Conversion() = conversion;
    return previous;
}

unsigned AnsiCodePage() { return ConversionCodePage(); }

std::wstring FromAnsi(std::string_view bytes) { return Decode(ConversionCodePage(), bytes); }

bool TryToAnsi(std::wstring_view text, std::string& out) {
    return Encode(ConversionCodePage(), true, text, out, ConversionCall()) == Encoded::Exact;
}

bool ToAnsiBestFit(std::wstring_view text, std::string& out) {
    return Encode(ConversionCodePage(), false, text, out, ConversionCall()) != Encoded::Failed;
}

// Broken UTF-8 decodes differently cut into pieces than whole, so UTF-8 is only copied when it is all ASCII.
std::wstring FromUtf8(std::string_view bytes) {
    for (char c : bytes) {
        if (!IsAscii(c)) return DecodeWhole(CP_UTF8, bytes);
    }
    return std::wstring(bytes.begin(), bytes.end());
}

std::string ToUtf8(std::wstring_view text) {
    std::string bytes;
    // With no flags, UTF-8 holds every text (a lone surrogate becomes U+FFFD); the system's own call.
    Encode(CP_UTF8, false, text, bytes, SystemToBytes);
    return bytes;
}

}  // namespace veltra::platform
