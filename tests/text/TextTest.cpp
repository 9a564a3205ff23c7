// The conversions copy ASCII themselves and hand only the rest to the system; whatever the mix, the result
// must be what the system gives for the whole text at once.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"
#include "support/Utf8CodePage.h"

namespace veltra::platform {
namespace {

std::wstring SystemDecode(UINT codePage, const std::string& bytes) {
    if (bytes.empty()) return {};
    const int length = static_cast<int>(bytes.size());
    std::wstring text(static_cast<std::size_t>(MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, text.data(), static_cast<int>(text.size()));
    return text;
}

std::string SystemEncode(UINT codePage, DWORD flags, const std::wstring& text, BOOL* usedDefault) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    std::string bytes(static_cast<std::size_t>(
                          WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, usedDefault)),
                      '\0');
    WideCharToMultiByte(codePage, flags, text.data(), length, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                        usedDefault);
    return bytes;
}

TEST(Text, BytesDecodeAsTheSystemDecodesThemWhole) {
    const std::string cases[] = {
        "",
        "C:\\Music\\a.mp3\r\n",
        "\xE9",                                   // nothing but one byte above ASCII
        "Caf\xE9\r\nC:\\\xC4rger\\\x80\x9F.mp3",  // code-page letters between ASCII, undefined 0x81..0x9F too
        "\xE9\xE8\xE7 at the start, at the end \xFF",
        "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5\r\n",  // UTF-8: two, three and four bytes
        "cut \xE2\x82",                                   // UTF-8 cut short at the end
        "cut \xE2\x82 before ASCII and \xC3",             // and before ASCII, and a lone lead byte last
        "\xED\xA0\x80 surrogate, \xC0\xAF overlong",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(FromAnsi(bytes), SystemDecode(CP_ACP, bytes));
        EXPECT_EQ(FromUtf8(bytes), SystemDecode(CP_UTF8, bytes));
    }
}

TEST(Text, TextEncodesAsTheSystemEncodesItWhole) {
    const std::wstring cases[] = {
        L"",
        L"C:\\Music\\a.mp3\r\n",
        L"Caf\u00e9\\\u00c4rger \u20ac.mp3",                   // all in the code page
        L"\u041f\u0435\u0441\u043d\u044f \u2014 \u00e9",       // Cyrillic: none of it in the code page
        L"note \U0001F3B5 and \xD800 alone and \xDC00 alone",  // a pair, and halves without partners
        L"\u0101\u0107 best fit \u0153",
    };
    for (const std::wstring& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        BOOL systemDefaulted = FALSE;
        const std::string exact = SystemEncode(CP_ACP, WC_NO_BEST_FIT_CHARS, text, &systemDefaulted);
        std::string ours = "left over";
        EXPECT_EQ(TryToAnsi(text, ours), !systemDefaulted);
        EXPECT_EQ(ours, exact);
        std::string bestFit = "left over";
        EXPECT_TRUE(ToAnsiBestFit(text, bestFit));
        EXPECT_EQ(bestFit, SystemEncode(CP_ACP, 0, text, nullptr));
        EXPECT_EQ(ToUtf8(text), SystemEncode(CP_UTF8, 0, text, nullptr));
    }
}

// With UTF-8 as the ANSI code page, answered as Windows answers for it, every text has its exact form: its
// UTF-8, which reads back as the same text. Only a lone surrogate has none; best fit writes U+FFFD for it.
TEST(Text, Utf8AnsiCodePageHoldsEveryText) {
    test::WindowsUtf8CodePage utf8;
    ASSERT_EQ(AnsiCodePage(), 65001u);
    const std::wstring cases[] = {
        L"C:\\Music\\a.mp3",
        L"Caf\u00e9 \u0416\u0451\u043b\u0442\u044b\u0439 \u03a9\u03bc\u03ad\u03b3\u03b1 \u65e5\u672c \U0001F3B5",
        L"\u05e9\u05d9\u05e8 first, then ASCII",
    };
    for (const std::wstring& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::string exact;
        EXPECT_TRUE(TryToAnsi(text, exact));
        EXPECT_EQ(exact, SystemEncode(CP_UTF8, 0, text, nullptr));
        std::string bestFit;
        EXPECT_TRUE(ToAnsiBestFit(text, bestFit));
        EXPECT_EQ(bestFit, exact);
        EXPECT_EQ(FromAnsi(exact), text);
    }
    const std::wstring lone = L"half \xD800 of a pair";
    std::string bytes;
    EXPECT_FALSE(TryToAnsi(lone, bytes));
    EXPECT_TRUE(ToAnsiBestFit(lone, bytes));
    EXPECT_EQ(bytes, "half \xEF\xBF\xBD of a pair");
}

// A conversion the system refuses is a failure, never an empty text.
TEST(Text, RefusedConversionFails) {
    test::RefusingCodePage refusing;
    std::string bytes;
    EXPECT_FALSE(TryToAnsi(L"\u0416", bytes));
    EXPECT_FALSE(ToAnsiBestFit(L"a \u0416", bytes));
    EXPECT_TRUE(TryToAnsi(L"plain ASCII", bytes)) << "ASCII needs no call";
    EXPECT_EQ(bytes, "plain ASCII");
}

}  // namespace
}  // namespace veltra::platform
