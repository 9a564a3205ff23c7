#pragma once

// The ANSI code page as Windows has it with "Use Unicode UTF-8 for worldwide language support": code page
// 65001, whose conversions Windows refuses when they carry WC_NO_BEST_FIT_CHARS (ERROR_INVALID_FLAGS) or a
// default character or "default used" pointer (ERROR_INVALID_PARAMETER). Wine takes both, so the program's
// conversions go through this answer while a test holds it.

#include "platform/Text.h"

namespace veltra::test {

class WindowsUtf8CodePage {
public:
    WindowsUtf8CodePage();
    ~WindowsUtf8CodePage();
    WindowsUtf8CodePage(const WindowsUtf8CodePage&) = delete;
    WindowsUtf8CodePage& operator=(const WindowsUtf8CodePage&) = delete;

private:
    platform::AnsiConversion previous_;
};

// The same code page, whose every conversion of text beyond ASCII fails as a refused call does.
class RefusingCodePage {
public:
    RefusingCodePage();
    ~RefusingCodePage();
    RefusingCodePage(const RefusingCodePage&) = delete;
    RefusingCodePage& operator=(const RefusingCodePage&) = delete;

private:
    platform::AnsiConversion previous_;
};

}  // namespace veltra::test
