/*
 * Works out the title shown for a song from its path. GetTitleSpan finds the name between the last
 * backslash and the last dot, skips a track number where LeadingNumberIsPositive agrees, and gives
 * back offsets into the path rather than text. GetTitleInto copies that span out through
 * SpanTitleInto, and SongTitleInto adds the picture mark. Nothing is kept between calls; strings
 * the caller passes in serve as working memory.
 */
#include "playlist/Titles.h"

#include <charconv>
#include <string>

#include "playlist/PathText.h"

namespace veltra {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

bool LeadingNumberIsPositive(std::wstring_view text) {
    std::string number;  // ASCII form for from_chars: digits, '.', 'e', exponent sign
    std::size_t i = 0;
    // Moves i past blanks, so "1 2" reads as 12. At the end it gives NUL, which is no digit, sign,
    // point or exponent letter, so the loops below stop there.
    auto next = [&]() -> wchar_t {
        while (i < text.size() && IsBlank(text[i])) ++i;
        return i < text.size() ? text[i] : L'\0';
    };

    bool negative = false;
    if (wchar_t c = next(); c == L'+' || c == L'-') {
        negative = c == L'-';
        ++i;
    }
    bool point = false;
    bool anyDigit = false;
    bool nonZeroDigit = false;
    for (wchar_t c = next(); IsDigit(c) || (c == L'.' && !point); c = next()) {
        if (c == L'.') point = true;
        if (IsDigit(c)) {
            anyDigit = true;
            nonZeroDigit = nonZeroDigit || c != L'0';
        }
        number += static_cast<char>(c);
        ++i;
    }
    if (!anyDigit || !nonZeroDigit || negative) return false;

    // The exponent only counts when at least one digit follows the letter and its sign.
    const std::size_t mark = i;
    // A D exponent goes in as e, since from_chars doesn't know D: "1D2" becomes "1e2".
    if (wchar_t c = next(); c == L'E' || c == L'e' || c == L'D' || c == L'd') {
        ++i;
        std::string exponent = "e";
        if (wchar_t s = next(); s == L'+' || s == L'-') {
            if (s == L'-') exponent += '-';
            ++i;
        }
        bool expDigits = false;
        for (wchar_t d = next(); IsDigit(d); d = next()) {
            exponent += static_cast<char>(d);
            expDigits = true;
            ++i;
        }
        // In "3 Days" no digit follows the D, so the number stays 3.
        if (expDigits)
            number += exponent;
        else
            i = mark;
    }

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large stays positive; too small reads as 0.
        return number.find("e-") == std::string::npos;
    }
    return result.ec == std::errc() && value > 0;
}

TitleSpan GetTitleSpan(std::wstring_view text, std::wstring& scratch) {
    const std::size_t slash = text.rfind(L'\\');
    const std::size_t start = slash == std::wstring_view::npos ? 0 : slash + 1;
    std::size_t dot = text.rfind(L'.');
    if (dot == std::wstring_view::npos || dot < start) dot = text.size();
    // The name with underscores as spaces, as the track-number rules read it.
    std::wstring& name = scratch;
    name.assign(text.substr(start, dot - start));
    // One character replaces one, so a position in name plus start is the position in text.
    for (auto& c : name) {
        if (c == L'_') c = L' ';
    }

    std::size_t cut = 0;
    if (LeadingNumberIsPositive(name)) {
        // Both cuts can apply. "01 - Song" meets only the second and is cut at 4; "01-02 - Song"
        // loses 3, then 4 more, and its title starts at 8.
        if (name.size() >= 3 && name[2] == L'-') cut = 3;
        if (name.size() >= cut + 4 && name[cut + 2] == L' ' && name[cut + 3] == L'-') cut += 4;
    }
    const std::size_t first = name.find_first_not_of(L' ', cut);
    if (first == std::wstring::npos) return {dot, 0};
    return {start + first, name.size() - first};
}

void SpanTitleInto(std::wstring_view text, TitleSpan span, std::wstring& title) {
    title.assign(text.substr(span.start, span.length));
    for (auto& c : title) {
        if (c == L'_') c = L' ';
    }
}

void GetTitleInto(std::wstring_view text, std::wstring& title) {
    // title is working memory first and the result after. The span holds only offsets into text,
    // so overwriting title is harmless unless text views title itself.
    const TitleSpan span = GetTitleSpan(text, title);
    SpanTitleInto(text, span, title);
}

std::wstring GetTitle(std::wstring_view text) {
    std::wstring title;
    GetTitleInto(text, title);
    return title;
}

void SongTitleInto(std::wstring_view path, std::wstring& title) {
    GetTitleInto(path, title);
    // Asks the path, because the title has already lost its extension.
    if (IsPic(path)) title += L" (picture)";
}

std::wstring SongTitle(std::wstring_view path) {
    std::wstring title;
    SongTitleInto(path, title);
    return title;
}

bool IsPic(std::wstring_view text) {
    return EndsWithNoCaseAscii(text, L".GIF") || EndsWithNoCaseAscii(text, L".BMP") ||
           EndsWithNoCaseAscii(text, L".JPG");
}

std::wstring GetPath(std::wstring_view path) {
    const std::wstring_view folder = FolderOf(path);
    return std::wstring(folder.empty() ? path : folder);
}

}  // namespace veltra
