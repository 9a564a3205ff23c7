#pragma once

// Conversions between the program's UTF-16 text and the system's ANSI code page. This is the one place
// where text meets the code page; files and the player see these bytes.

#include <string>
#include <string_view>

namespace veltra::platform {

std::wstring FromAnsi(std::string_view bytes);
// Exact conversion: false when a character has no form in the code page (no best-fit substitution), or
// when the system refuses the conversion.
bool TryToAnsi(std::wstring_view text, std::string& out);
// Best-fit conversion: characters without a form become their nearest look-alike or '?' (U+FFFD for a
// lone surrogate when the code page is UTF-8). False when the system refuses the conversion.
bool ToAnsiBestFit(std::wstring_view text, std::string& out);

// The system's WideCharToMultiByte, as the conversions to the ANSI code page call it, and the code page
// they convert to. Tests put in a call that answers as another system does: Windows refuses for UTF-8
// (code page 65001) flags and a "default used" pointer that Wine takes.
using ToBytesCall = int (*)(unsigned codePage, unsigned long flags, const wchar_t* text, int length, char* bytes,
                            int size, const char* defaultChar, int* usedDefault);
struct AnsiConversion {
    unsigned codePage = 0;          // 0: the system's ANSI code page (GetACP)
    ToBytesCall toBytes = nullptr;  // null: the system's own call
};
// Returns the conversion it replaces.
AnsiConversion SetAnsiConversion(AnsiConversion conversion);
// The ANSI code page the conversions use.
unsigned AnsiCodePage();
inline constexpr unsigned kUtf8CodePage = 65001;

std::wstring FromUtf8(std::string_view bytes);
std::string ToUtf8(std::wstring_view text);

}  // namespace veltra::platform
