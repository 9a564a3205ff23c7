#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltra {

// Display title from a file name or full path: underscores become spaces, the folder and the last
// extension go, a leading track number with its dash ("01 - ", "7-") is cut off, leading spaces go.
std::wstring GetTitle(std::wstring_view text);
// The same, written into title: a search through a million titles reuses one string's memory.
void GetTitleInto(std::wstring_view text, std::wstring& title);

// Where GetTitle's title lies in the text: it is text.substr(start, length) with underscores as spaces.
// scratch is working memory (its contents are left undefined).
struct TitleSpan {
    std::size_t start = 0;
    std::size_t length = 0;
};
TitleSpan GetTitleSpan(std::wstring_view text, std::wstring& scratch);
// The span's characters with underscores as spaces, written into title.
void SpanTitleInto(std::wstring_view text, TitleSpan span, std::wstring& title);

// The title a song added as a file gets: GetTitle, and " (picture)" after it when IsPic.
std::wstring SongTitle(std::wstring_view path);
void SongTitleInto(std::wstring_view path, std::wstring& title);

// Whether the last four characters, upper-cased, are ".GIF", ".BMP" or ".JPG".
bool IsPic(std::wstring_view text);

// The text up to and including its last backslash; the whole text when it has none.
std::wstring GetPath(std::wstring_view path);

// Whether the number the text begins with is greater than 0. Blanks anywhere are ignored; the number
// is an optional sign, digits with at most one decimal point, and an optional exponent (E or D).
bool LeadingNumberIsPositive(std::wstring_view text);

}  // namespace veltra
