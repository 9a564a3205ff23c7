/*
 * Replaces the ANSI conversion that the program calls, for as long as a scope object lives. The
 * base class stores what SetAnsiConversion returned and puts it back on destruction, so nested
 * scopes must end in reverse order. The derived classes only choose the function installed with
 * the UTF-8 code page.
 */
#include "support/Utf8CodePage.h"

#include <windows.h>

namespace veltra::test {
namespace {

// What WideCharToMultiByte's documentation says for CP_UTF8: dwFlags 0 or WC_ERR_INVALID_CHARS only, and
// lpDefaultChar and lpUsedDefaultChar null. Everything else is the system's own conversion.
int WindowsToBytes(unsigned codePage, unsigned long flags, const wchar_t* text, int length, char* bytes, int size,
                   const char* defaultChar, int* usedDefault) {
    if (codePage == CP_UTF8 || codePage == CP_UTF7) {
        // Clearing the one permitted bit leaves any other flag nonzero. WC_NO_BEST_FIT_CHARS, for
        // one, is refused here before the pointers are looked at.
        if ((flags & ~static_cast<unsigned long>(WC_ERR_INVALID_CHARS)) != 0) {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
        if (defaultChar || usedDefault) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    return WideCharToMultiByte(codePage, flags, text, length, bytes, size, defaultChar,
                               reinterpret_cast<BOOL*>(usedDefault));
}

// Returning 0 with the last error set is how WideCharToMultiByte itself reports a failure.
int RefusedToBytes(unsigned, unsigned long, const wchar_t*, int, char*, int, const char*, int*) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

}  // namespace

AnsiConversionScope::AnsiConversionScope(platform::AnsiConversion conversion)
    : previous_(platform::SetAnsiConversion(conversion)) {}
AnsiConversionScope::~AnsiConversionScope() { platform::SetAnsiConversion(previous_); }

WindowsUtf8CodePage::WindowsUtf8CodePage() : AnsiConversionScope({platform::kUtf8CodePage, WindowsToBytes}) {}

RefusingCodePage::RefusingCodePage() : AnsiConversionScope({platform::kUtf8CodePage, RefusedToBytes}) {}

}  // namespace veltra::test
