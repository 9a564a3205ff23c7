// Matching missing songs to the files a folder's scan found: by name, then by the folders they share at
// the end of their paths, then by size; ties left alone; a move shared by most songs tried for the rest.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "adding/MovedFiles.h"

namespace veltra {
namespace {

const std::vector<FoundFile> kScanned = {
    {L"E:\\Music\\Artist\\Album\\01.mp3", 4000},        // 0
    {L"E:\\Music\\Other\\Album\\01.mp3", 5000},         // 1
    {L"E:\\Music\\Other\\Single\\01.mp3", 6000},        // 2
    {L"E:\\Music\\Artist\\Album\\02 Song.MP3", 7000},   // 3
    {L"E:\\Backup\\Artist\\Album\\02 song.mp3", 7000},  // 4
    {L"E:\\Music\\Live\\03.mp3", 8000},                 // 5
    {L"E:\\Copy\\Live\\03.mp3", 9000},                  // 6
    {L"E:\\Music\\\u00C4rger\\\u00E4ffchen.mp3", 100},  // 7
};

TEST(MovedFiles, TheLongestRunOfTrailingFoldersThenTheSizeChoose) {
    const MovedFilesIndex index(kScanned);
    const struct {
        const wchar_t* old;
        std::uint64_t size;
        MatchKind kind;
        std::size_t file;
    } cases[] = {
        {L"D:\\Old\\Artist\\Album\\01.mp3", kUnknownSize, MatchKind::Found, 0},
        {L"D:\\Old\\other\\SINGLE\\01.MP3", kUnknownSize, MatchKind::Found, 2},    // names compare without case
        {L"D:\\Old\\Nobody\\Album\\01.mp3", kUnknownSize, MatchKind::Several, 0},  // Album\01.mp3 twice
        {L"D:\\Old\\Nobody\\Album\\01.mp3", 5000, MatchKind::Found, 1},            // the size tells them apart
        {L"D:\\Old\\Nobody\\Album\\01.mp3", 1234, MatchKind::Several, 0},          // neither has its size
        {L"D:\\Old\\Artist\\Album\\02 song.mp3", kUnknownSize, MatchKind::Several, 0},
        {L"D:\\Old\\Artist\\Album\\02 song.mp3", 7000, MatchKind::Several, 0},  // same size too: left alone
        {L"D:\\Old\\Live\\03.mp3", 9000, MatchKind::Found, 6},
        {L"D:\\Old\\04.mp3", kUnknownSize, MatchKind::NotFound, 0},
        {L"D:\\Old\\\u00E4RGER\\\u00C4FFCHEN.mp3", kUnknownSize, MatchKind::Found, 7},
        {L"\\\\srv\\share\\Artist\\Album\\01.mp3", kUnknownSize, MatchKind::Found, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.old)) + " size " + std::to_string(c.size));
        const MovedMatch match = index.Match({c.old, c.size});
        EXPECT_EQ(match.kind, c.kind);
        if (c.kind == MatchKind::Found) {
            EXPECT_EQ(match.file, c.file);
        }
    }
}

TEST(MovedFiles, AFolderMoveSharedByMostFoundSongsCarriesTheRest) {
    using Pair = std::pair<std::wstring_view, std::wstring_view>;
    const std::vector<Pair> driveLetter = {
        {L"D:\\Music\\A\\1.mp3", L"E:\\Music\\A\\1.mp3"},
        {L"d:\\music\\B\\X\\2.mp3", L"E:\\Music\\B\\X\\2.mp3"},
        {L"D:\\Music\\C\\3.mp3", L"E:\\Music\\C\\3.mp3"},
        {L"D:\\Other\\4.mp3", L"F:\\Elsewhere\\4.mp3"},
    };
    const auto move = SharedFolderMove(driveLetter);
    ASSERT_TRUE(move.has_value());
    // The songs agree up to the drive: the drive's letter changed.
    EXPECT_EQ(MovedPath(L"D:\\Music\\Z\\9.mp3", *move), L"E:\\Music\\Z\\9.mp3");
    EXPECT_EQ(MovedPath(L"d:\\MUSIC\\9.mp3", *move), L"E:\\MUSIC\\9.mp3");
    EXPECT_EQ(MovedPath(L"D:\\Other\\9.mp3", *move), L"E:\\Other\\9.mp3");
    EXPECT_EQ(MovedPath(L"C:\\Music\\9.mp3", *move), L"");

    const std::vector<Pair> oneFolder = {{L"D:\\Albums\\Old\\1.mp3", L"D:\\Albums\\New\\1.mp3"}};
    const auto renamed = SharedFolderMove(oneFolder);
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(MovedPath(L"D:\\Albums\\Old\\2.mp3", *renamed), L"D:\\Albums\\New\\2.mp3");
    EXPECT_EQ(MovedPath(L"D:\\Albums\\Older\\2.mp3", *renamed), L"");

    const std::vector<Pair> noMajority = {
        {L"D:\\A\\1.mp3", L"E:\\A\\1.mp3"},
        {L"F:\\B\\2.mp3", L"G:\\B\\2.mp3"},
    };
    EXPECT_FALSE(SharedFolderMove(noMajority).has_value());
    EXPECT_FALSE(SharedFolderMove({}).has_value());
}

TEST(MovedFiles, TheResultSaysEachCount) {
    EXPECT_EQ(MovedFilesResult(41, 3, 2), L"41 found again, 3 with several candidates, 2 not found");
}

}  // namespace
}  // namespace veltra
