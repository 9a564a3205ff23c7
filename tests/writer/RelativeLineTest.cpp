/*
 * Checks with tables of cases how a song's path becomes its line in a playlist. RelativeLine only
 * cuts off a folder that matches the start of the path exactly, while SaveLine in the relative
 * style compares folder names without case and can climb with "..\". Both take the folder with its
 * closing backslash and give the path back whole where no relative form applies.
 */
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
        // The closing backslash belongs to the prefix: "C:\Listsx\a.mp3" differs from it at the
        // ninth character, so it stays whole.
        EXPECT_EQ(RelativeLine(c.path, L"C:\\Lists\\"), c.line) << testing::PrintToString(std::wstring(c.path));
    }
    // An empty folder is a prefix of every path, so nothing is cut.
    EXPECT_EQ(RelativeLine(L"a.mp3", L""), L"a.mp3");
}

// One "..\" stands for each base folder below the common part: "C:\c.mp3" shares only the drive
// with "C:\Lists\Old\", hence two. Server and share together count as the root, so another share
// cannot be reached by climbing.
TEST(SaveLine, RelativeClimbsWithinTheDriveOrShareAndFullKeepsEveryPath) {
    const struct {
        const wchar_t* path;
        const wchar_t* base;
        const wchar_t* relative;
    } cases[] = {
        {L"C:\\Lists\\a.mp3", L"C:\\Lists\\", L"a.mp3"},
        {L"C:\\Music\\Rock\\b.mp3", L"C:\\Lists\\", L"..\\Music\\Rock\\b.mp3"},
        {L"C:\\c.mp3", L"C:\\Lists\\Old\\", L"..\\..\\c.mp3"},
        {L"C:\\Lists\\d.mp3", L"C:\\Lists\\Old\\", L"..\\d.mp3"},  // an ancestor of the playlist's folder
        {L"C:\\Music\\e.mp3", L"C:\\", L"Music\\e.mp3"},
        {L"c:\\lists\\LIVE\\f.mp3", L"C:\\Lists\\Live\\", L"f.mp3"},  // names compare without case
        {L"C:\\Lists\\\u00C4pfel\\g.mp3", L"C:\\LISTS\\\u00E4PFEL\\", L"g.mp3"},
        {L"D:\\Music\\h.mp3", L"C:\\Lists\\", L"D:\\Music\\h.mp3"},  // another drive: whole
        {L"\\\\srv\\share\\Music\\i.mp3", L"\\\\SRV\\Share\\Lists\\", L"..\\Music\\i.mp3"},
        {L"\\\\srv\\other\\j.mp3", L"\\\\srv\\share\\Lists\\", L"\\\\srv\\other\\j.mp3"},
        {L"\\\\srv\\share\\k.mp3", L"C:\\Lists\\", L"\\\\srv\\share\\k.mp3"},
        {L"C:\\Music\\l.mp3", L"\\\\srv\\share\\", L"C:\\Music\\l.mp3"},
        {L"http://radio.example/stream", L"C:\\Lists\\", L"http://radio.example/stream"},
        {L"C:\\Lists\\#m.mp3", L"C:\\Lists\\", L"C:\\Lists\\#m.mp3"},  // the reader would skip it
        {L"C:\\Lists\\ n.mp3", L"C:\\Lists\\", L"C:\\Lists\\ n.mp3"},  // or trim it
        {L"C:\\Listsx\\o.mp3", L"C:\\Lists\\", L"..\\Listsx\\o.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)) + " in " +
                     testing::PrintToString(std::wstring(c.base)));
        EXPECT_EQ(SaveLine(c.path, c.base, PathStyle::Relative), c.relative);
        // The base has no effect in the full style, even in rows that climb.
        EXPECT_EQ(SaveLine(c.path, c.base, PathStyle::Full), c.path);
    }
}

}  // namespace
}  // namespace veltra
