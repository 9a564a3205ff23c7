/*
 * Checks the path helpers: cutting a path down to its folder, and comparing names or endings
 * without regard to ASCII case. The tables mix ordinary paths with drive-relative, root and server
 * ones. Upper-casing is tested at compile time as well as through the comparisons.
 */
#include "playlist/PathText.h"

#include <gtest/gtest.h>

#include <string>

namespace veltra {
namespace {

// The folder keeps its last backslash, so a file name can be appended directly.
TEST(PathText, FolderOf) {
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Music\\a.mp3", L"C:\\Music\\"},
        {L"C:\\", L"C:\\"},
        {L"C:a.mp3", L""},
        {L"a.mp3", L""},
        {L"", L""},
        {L"\\\\server\\share\\x.m3u", L"\\\\server\\share\\"},
        {L"\\a", L"\\"},
        {L"C:/Music/a.mp3", L""},  // a forward slash is an ordinary character
        {L"C:\\Music/sub\\x y\\", L"C:\\Music/sub\\x y\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::wstring(FolderOf(c.path)), c.folder) << testing::PrintToString(c.path);
}

// The last two pairs differ by 0x20, just as a letter and its capital do, so folding by that bit
// without a range check would wrongly match them.
TEST(PathText, AsciiCase) {
    const struct {
        const wchar_t* text;
        const wchar_t* other;
        bool equal;
        bool endsWith;
    } cases[] = {
        {L"m3u", L"M3U", true, true},
        {L"Pls", L"pLS", true, true},
        {L"list.M3u", L"m3U", false, true},
        {L"", L"", true, true},
        {L"a", L"", false, true},
        {L"", L"a", false, false},
        {L"\u00e9", L"\u00c9", false, false},  // only ASCII letters fold: é and É stay apart
        {L"[", L"{", false, false},            // neighbours of the letters do not fold
        {L"@", L"`", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualsNoCaseAscii(c.text, c.other), c.equal) << testing::PrintToString(c.text);
        EXPECT_EQ(EndsWithNoCaseAscii(c.text, c.other), c.endsWith) << testing::PrintToString(c.text);
    }
    // Being static_assert, these stop the build and need UpperAscii to stay constexpr.
    static_assert(UpperAscii(L'a') == L'A' && UpperAscii(L'z') == L'Z' && UpperAscii(L'A') == L'A');
    static_assert(UpperAscii(L'{') == L'{' && UpperAscii(L'`') == L'`' && UpperAscii(L'\u00e9') == L'\u00e9');
}

}  // namespace
}  // namespace veltra
