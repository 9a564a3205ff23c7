#pragma once

// The texts made of songs' tags and lengths: a row's length, the bottom bar's totals, a title from tags.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tags/TagReader.h"

namespace veltra {

// "3:45", "0:07", "1:02:03": whole seconds, the part of a second dropped.
std::wstring LengthText(std::uint64_t milliseconds);

// "1,234": groups of three digits.
std::wstring CountText(std::size_t count);

// The list's count and playing time: "1,234 songs, 3:25:07"; "+" after the time while some songs are not
// read yet; the count alone until a length is known.
std::wstring ListTimeText(const ListTime& time);
// The same for the songs selected: "14 songs selected, 52:10".
std::wstring SelectionTimeText(const ListTime& time);

// A row's title from the song's tags: "Artist - Title", the tag's title alone when there is no artist, and
// the title the list gives the song (described) when there is no title tag.
std::wstring TitleFromTags(std::wstring_view artist, std::wstring_view title, std::wstring_view described);

}  // namespace veltra
