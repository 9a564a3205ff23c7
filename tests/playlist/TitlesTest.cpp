#include <gtest/gtest.h>

#include "playlist/Titles.h"

namespace veltra {
namespace {

struct TitleCase {
    const wchar_t* text;
    const wchar_t* title;
};

TEST(GetTitle, WorkedExamplesAndEdges) {
    const TitleCase cases[] = {
        {L"C:\\Music\\01 - Some_Song.mp3", L"Some Song"},
        {L"02-Track.mp3", L"Track"},
        {L"1 - Intro.mp3", L"Intro"},
        {L"1-Intro.mp3", L"1-Intro"},
        {L"01 -Song.mp3", L"Song"},
        {L"07_-_Name.mp3", L"Name"},
        {L"7 - 8 - x.mp3", L"x"},
        {L"12 - 34 - Name.mp3", L"34 - Name"},
        {L"01--Song.mp3", L"-Song"},
        {L"00 - Song.mp3", L"00 - Song"},
        {L"-3 - x.mp3", L"-3 - x"},
        {L"123 - x.mp3", L"123 - x"},
        {L"10. Song.mp3", L"10. Song"},
        {L"Artist - Title.mp3", L"Artist - Title"},
        {L"Track.01.mp3", L"Track.01"},
        {L"My.Song", L"My"},
        {L"Song", L"Song"},
        {L"01 - .mp3", L""},
        {L"C:\\Music\\", L""},
        // A dot in a folder name does not cut the title.
        {L"C:\\My.Dir\\Song", L"Song"},
        {L"C:\\Music.old\\01 - Song", L"Song"},
        // Leading spaces defeat the number rules; only the final trim removes them.
        {L"  07 - x.mp3", L"07 - x"},
        {L".mp3", L""},
        {L"01 - Song.MP3", L"Song"},
        // Leading-number reading: a point before the digits, exponents, blanks inside the number.
        {L".5-x.mp3", L"x"},
        {L"0.-x.mp3", L"0.-x"},
        {L"1E-x.mp3", L"x"},                 // "1", the E without digits does not belong to the number
        {L"0E5-x.mp3", L"0E5-x"},            // zero whatever the exponent
        {L"1E-999 - x.mp3", L"1E-999 - x"},  // too small to be above 0: no cut
        {L"9D9 - x.mp3", L"9D9 - x"},        // positive, but positions 3 and 4 are "9 "
        {L"2\t-x.mp3", L"x"},                // a tab inside is ignored by the number, not by position 3
        {L"+5-x.mp3", L"x"},
        {L"-5-x.mp3", L"-5-x"},
        {L" 1-x.mp3", L"x"},  // a leading blank is skipped by the number, the dash stays 3rd
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetTitle(c.text), c.title) << "text: \"" << testing::PrintToString(std::wstring(c.text)) << "\"";
    }
}

TEST(GetTitle, LeavesItsArgumentUnchanged) {
    const std::wstring path = L"C:\\Live\\01_-_A_Song.mp3";
    std::wstring copy = path;
    EXPECT_EQ(GetTitle(copy), L"A Song");
    EXPECT_EQ(copy, path);
}

TEST(LeadingNumber, Readings) {
    const struct {
        const wchar_t* text;
        bool positive;
    } cases[] = {
        {L"1", true},      {L".5", true},    {L"5.", true},   {L" \t\n7", true},  {L"1 0", true},
        {L"0", false},     {L"-1", false},   {L"abc", false}, {L"", false},       {L".", false},
        {L"1e3", true},    {L"1D+2", true},  {L"2e-1", true}, {L"1e-400", false}, {L"1e400", true},
        {L"0.0001", true}, {L"1.2.3", true}, {L"- 4", false}, {L"+ 4", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingNumberIsPositive(c.text), c.positive) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(IsPic, LastFourCharacters) {
    const struct {
        const wchar_t* text;
        bool pic;
    } cases[] = {
        {L"x.jpg", true},   {L"X.Bmp", true}, {L"a\\b.GIF", true}, {L".BMP", true},   {L"x.jpeg", false},
        {L"x.bmp ", false}, {L"jpg", false},  {L"", false},        {L"x.png", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPic(c.text), c.pic) << testing::PrintToString(std::wstring(c.text));
}

TEST(GetPath, FolderPartWithBackslash) {
    EXPECT_EQ(GetPath(L"C:\\Music\\a.mp3"), L"C:\\Music\\");
    EXPECT_EQ(GetPath(L"C:\\"), L"C:\\");
    EXPECT_EQ(GetPath(L"a.mp3"), L"a.mp3");
    EXPECT_EQ(GetPath(L""), L"");
    EXPECT_EQ(GetPath(L"\\\\server\\share\\x.m3u"), L"\\\\server\\share\\");
    EXPECT_EQ(GetPath(L"C:/Music/a.mp3"), L"C:/Music/a.mp3");  // a forward slash is an ordinary character
}

}  // namespace
}  // namespace veltra
