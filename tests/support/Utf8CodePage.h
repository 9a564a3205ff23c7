#pragma once

// The ANSI code page as Windows has it with "Use Unicode UTF-8 for worldwide language support": code page
// 65001, whose conversions Windows refuses when they carry WC_NO_BEST_FIT_CHARS (ERROR_INVALID_FLAGS) or a
// default character or "default used" pointer (ERROR_INVALID_PARAMETER). Wine takes both, so the program's
// conversions go through this answer while a test holds it.

#include "platform/Text.h"

namespace veltra::test {

// Holds a conversion of the ANSI code page for the program's calls while it lives; the one before comes back.
class AnsiConversionScope {
public:
    explicit AnsiConversionScope(platform::AnsiConversion conversion);
    ~AnsiConversionScope();
    AnsiConversionScope(const AnsiConversionScope&) = delete;
    AnsiConversionScope& operator=(const AnsiConversionScope&) = delete;

private:
    platform::AnsiConversion previous_;
};

class WindowsUtf8CodePage : public AnsiConversionScope {
public:
    WindowsUtf8CodePage();
};

// The same code page, whose every conversion of text beyond ASCII fails as a refused call does.
class RefusingCodePage : public AnsiConversionScope {
public:
    RefusingCodePage();
};

}  // namespace veltra::test
