/*
 * Turns bytes of UTF-8, UTF-16 or the ANSI code page into wide text. DecodePlaylistText picks the
 * decoder: a byte-order mark first, then the caller's flag or a validity check, and last the
 * fromAnsi callback. The UTF-8 decoder and the validity check both walk the bytes with NextUtf8,
 * so they cannot disagree about what is well-formed. Both decoders write through AppendCodePoint,
 * which alone knows the width of wchar_t, and put U+FFFD for what they cannot decode instead of
 * failing.
 */
#include "playlistfiles/TextDecoding.h"

namespace veltra {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// With a 16-bit wchar_t, a code point from 0x10000 up becomes a surrogate pair: 0x1F600 less
// 0x10000 is 0xF600, whose upper bits give 0xD83D and lower ten bits 0xDE00.
void AppendCodePoint(std::wstring& out, char32_t cp) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(cp));
}

// length is at least 1 even when valid is false, which is what keeps the loops over NextUtf8
// moving forward.
struct Utf8Step {
    char32_t codePoint;
    std::size_t length;
    bool valid;
};

// One well-formed sequence at i, or the longest start of one (at least one byte) that cannot be
// completed; that start is replaced as a whole.
Utf8Step NextUtf8(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t trail = 0;
    char32_t cp = 0;
    // These bounds are narrowed for the first trailing byte only; the loop widens them again after
    // it.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        trail = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        trail = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        trail = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        // A trailing byte with no lead, or a byte that can never lead (C0, C1, F5 and up), is
        // replaced alone.
        return {kReplacement, 1, false};
    }
    std::size_t j = i + 1;
    for (std::size_t k = 0; k < trail; ++k, ++j) {
        if (j >= s.size()) return {kReplacement, j - i, false};
        const auto b = static_cast<unsigned char>(s[j]);
        // The byte that does not fit is left out of the length and is read again as a new start:
        // E2 82 41 gives one U+FFFD of length 2, then 'A'.
        if (b < lo || b > hi) return {kReplacement, j - i, false};
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, j - i, true};
}

std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring out;
    out.reserve(bytes.size() / 2);
    auto unitAt = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t{a} << 8) | b : (char32_t{b} << 8) | a;
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        const char32_t unit = unitAt(i);
        i += 2;
        // i is already past the first unit, so the test asks for a whole second one. If that is
        // not a low surrogate, it is not consumed and is decoded on its own in the next round.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < bytes.size()) {
            const char32_t low = unitAt(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                AppendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        AppendCodePoint(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    if (i < bytes.size()) AppendCodePoint(out, kReplacement);  // an odd byte at the end
    return out;
}

}  // namespace

bool HasNonAscii(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

void DecodeUtf8Into(std::string_view bytes, std::wstring& out) {
    // One unit per byte is enough room: even a four-byte sequence makes at most two units.
    out.reserve(out.size() + bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Step step = NextUtf8(bytes, i);
        AppendCodePoint(out, step.codePoint);
        i += step.length;
    }
}

std::wstring DecodeUtf8(std::string_view bytes) {
    std::wstring out;
    DecodeUtf8Into(bytes, out);
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Step step = NextUtf8(bytes, i);
        if (!step.valid) return false;
        i += step.length;
    }
    return true;
}

std::wstring DecodePlaylistText(std::string_view bytes, bool utf8, const AnsiDecoder& fromAnsi) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return DecodeUtf8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    // Players on other systems write UTF-8 without a mark; read in the code page it would turn into
    // "CafÃ©". Text in a code page is almost never valid UTF-8 once it holds non-ASCII bytes.
    if (utf8 || (HasNonAscii(bytes) && IsValidUtf8(bytes))) return DecodeUtf8(bytes);
    // Pure ASCII without the flag also ends up here.
    return fromAnsi(bytes);
}

}  // namespace veltra
