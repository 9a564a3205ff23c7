#include "support/Utf8CodePage.h"

#include <windows.h>

namespace veltra::test {
namespace {

// What WideCharToMultiByte's documentation says for CP_UTF8: dwFlags 0 or WC_ERR_INVALID_CHARS only, and
// lpDefaultChar and lpUsedDefaultChar null. Everything else is the system's own conversion.
int WindowsToBytes(unsigned codePage, unsigned long flags, const wchar_t* text, int length, char* bytes, int size,
                   const char* defaultChar, int* usedDefault) {
    if (codePage == CP_UTF8 || codePage == CP_UTF7) {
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

int RefusedToBytes(unsigned, unsigned long, const wchar_t*, int, char*, int, const char*, int*) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

}  // namespace

WindowsUtf8CodePage::WindowsUtf8CodePage()
    : previous_(platform::SetAnsiConversion({platform::kUtf8CodePage, WindowsToBytes})) {}
WindowsUtf8CodePage::~WindowsUtf8CodePage() { platform::SetAnsiConversion(previous_); }

RefusingCodePage::RefusingCodePage()
    : previous_(platform::SetAnsiConversion({platform::kUtf8CodePage, RefusedToBytes})) {}
RefusingCodePage::~RefusingCodePage() { platform::SetAnsiConversion(previous_); }

}  // namespace veltra::test
