#include <gtest/gtest.h>

#include "playlistfiles/PlaylistWriter.h"

namespace veltra {
namespace {

TEST(RelativeLine, ExactPrefixOfTheTargetsFolderIsDropped) {
    const struct {
        const wchar_t* path;
        const wchar_t* line;
    } cases[] = {
        {L"C:\\Lists\\a.mp3", L"a.mp3"},
        {L"C:\\Lists\\Live\\b.mp3", L"Live\\b.mp3"},
        {L"c:\\lists\\c.mp3", L"c:\\lists\\c.mp3"},  // case differs: whole
        {L"C:\\LISTS\\a.mp3", L"C:\\LISTS\\a.mp3"},
        {L"D:\\Music\\d.mp3", L"D:\\Music\\d.mp3"},
        {L"C:\\Lists", L"C:\\Lists"},            // shorter than the folder
        {L"C:\\Lists\\", L""},                   // the folder itself: an empty line
        {L"C:/Lists/a.mp3", L"C:/Lists/a.mp3"},  // no normalising of separators
        {L"C:\\Listsx\\a.mp3", L"C:\\Listsx\\a.mp3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RelativeLine(c.path, L"C:\\Lists\\"), c.line) << testing::PrintToString(std::wstring(c.path));
    }
    EXPECT_EQ(RelativeLine(L"a.mp3", L""), L"a.mp3");
}

}  // namespace
}  // namespace veltra
