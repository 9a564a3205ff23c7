#pragma once

// One value out of an INI file's bytes, found as the system's profile functions (GetPrivateProfileStringW)
// find it, so that a tick can read Playlist.dat with one open, one read and one close. Pure: the bytes are
// read, and the code page is applied, by the caller.
//
// What the profile functions do, and this does too:
//   - a UTF-8 byte-order mark means UTF-8, FF FE means UTF-16 LE and FE FF UTF-16 BE; anything else is
//     in the system's ANSI code page (so UTF-8 without a mark reads as ANSI, as it does for them);
//   - a line ends at CR or LF; spaces and tabs (also CR, VT, FF and ^Z) around a line are dropped;
//   - "[name]" opens a section (the text up to the last ']' on the line, trimmed); the lines before the
//     first section belong to a section without a name;
//   - "name=value": the name is trimmed, the value has its leading spaces dropped; a line without '='
//     names a key without a value, which reads as empty; lines starting with ';' name no key one looks for;
//   - section and key names compare without regard to case (of ASCII letters: the names asked for here
//     are ASCII), and a name or value ends at a NUL character;
//   - only the first section of the name is searched, and the first matching key in it wins;
//   - a value in one pair of matching single or double quotes loses them, then at most kIniValueMax
//     characters are kept. A quoted value whose text without the quotes is exactly kIniValueMax
//     characters long loses its last character as well (the quote check counts the closing quote).

#include <cstddef>
#include <string>
#include <string_view>

namespace veltra::tracking {

// Text in the system's ANSI code page, or in UTF-8, turned into the program's text. Windows passes
// platform::FromAnsi and platform::FromUtf8, which convert as MultiByteToWideChar does.
using TextDecoder = std::wstring (*)(std::string_view bytes);

inline constexpr std::size_t kIniValueMax = 254;

// The file's text, its byte-order mark dropped. UTF-16 is taken as it is (one wchar_t per unit where
// wchar_t is 16 bits, pairs joined where it is 32); an odd last byte is dropped.
std::wstring IniFileText(std::string_view bytes, TextDecoder fromAnsi, TextDecoder fromUtf8);

// The value of key in section, at most kIniValueMax characters; empty when the section or the key is
// missing or the key has no value.
std::wstring FindIniValue(std::wstring_view text, std::wstring_view section, std::wstring_view key);

// Both steps: the value of key in section of a file with these bytes.
std::wstring IniValue(std::string_view bytes, std::wstring_view section, std::wstring_view key, TextDecoder fromAnsi,
                      TextDecoder fromUtf8);

}  // namespace veltra::tracking
