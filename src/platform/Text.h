#pragma once

// Conversions between the program's UTF-16 text and the system's ANSI code page. This is the one place
// where text meets the code page; files and the player see these bytes.

#include <string>
#include <string_view>

namespace veltra::platform {

std::wstring FromAnsi(std::string_view bytes);
// Exact conversion: false when a character has no form in the code page (no best-fit substitution).
bool TryToAnsi(std::wstring_view text, std::string& out);
// Best-fit conversion: characters without a form become their nearest look-alike or '?'.
std::string ToAnsiBestFit(std::wstring_view text);

std::wstring FromUtf8(std::string_view bytes);
std::string ToUtf8(std::wstring_view text);

}  // namespace veltra::platform
