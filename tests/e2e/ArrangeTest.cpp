// The Arrange submenu of the list's context menu, end to end: each command chosen with real clicks and
// keys, the list read back as the list view shows it, each undone exactly, the bottom bar's status text
// read off the screen, and the hand-off file never touched.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ListPicture.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

namespace veltra::test {
namespace {

// Pixels of the status text's grey in its place in the bottom bar; the bar itself is near black.
int StatusGreyPixels(const Program& app) {
    const POINT topLeft = app.Screen({app::kStatus.left, app::kStatus.top});
    return GreyPixels({topLeft.x, topLeft.y, topLeft.x + app::kStatus.width, topLeft.y + app::kStatus.height});
}

// Arrange submenu keys.
constexpr WORD kDuplicates = 'D', kMissing = 'M', kByTitle = 'T', kByPath = 'P', kReverse = 'R', kShuffle = 'S';

class ArrangeTest : public ::testing::Test {
protected:
    std::wstring Music() const { return folder_.Path() + L"Music\\"; }

    // The program's command line: the playlist of these lines, in Music.
    std::wstring Playlist(const std::string& lines) {
        CreateDirectoryW(Music().c_str(), nullptr);
        WriteBytes(Music() + L"songs.m3u", lines);
        return L"\"" + Music() + L"songs.m3u\"";
    }

    // Waits for the playlist the program was started with and its hand-off file.
    void Loaded(const Program& app, std::size_t rows) {
        ASSERT_TRUE(app.Started());
        ASSERT_TRUE(WaitUntil([&] { return app.Count() == static_cast<int>(rows); }, 10s));
        ASSERT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()).has_value(); }));
        handOff_ = StampOf(app.HandOff());
    }

    // A right-click on the row, then Arrange and the command by their access keys.
    void Choose(const Program& app, int row, WORD key) {
        Sleep(GetDoubleClickTime() + 50);
        Click(app.Screen(app.RowPoint(row)), true);
        ASSERT_TRUE(WaitUntil([&] { return OpenPopup() != nullptr; })) << "the context menu";
        PressKey('A');
        Sleep(150);
        PressKey(key);
        ASSERT_TRUE(WaitUntil([&] { return OpenPopup() == nullptr; })) << "the menus close";
    }

    void Undo() { PressChord({VK_CONTROL}, 'Z'); }

    void ExpectHandOffUntouched(const Program& app) {
        EXPECT_EQ(StampOf(app.HandOff()), handOff_) << "arranging hands nothing over";
    }

    ScratchFolder folder_;
    FileStamp handOff_;
};

TEST_F(ArrangeTest, DuplicatesSortsReverseAndShuffleEachUndoneExactly) {
    // Eight songs; "SONG 10.MP3" names the file of "Song 10.mp3" again, in other case.
    const std::string lines =
        "Song 10.mp3\r\n"
        "zeta\\Alpha.mp3\r\n"
        "Song 2.mp3\r\n"
        "SONG 10.MP3\r\n"
        "Delta.mp3\r\n"
        "beta\\Gamma.mp3\r\n"
        "Song 1.mp3\r\n"
        "Echo.mp3\r\n";
    const std::vector<std::wstring> start = {L"Song 10", L"Alpha", L"Song 2", L"SONG 10",
                                             L"Delta",   L"Gamma", L"Song 1", L"Echo"};
    Program app(folder_.Path(), L"", Playlist(lines));
    Loaded(app, start.size());
    ASSERT_EQ(app.Titles(), start);
    ASSERT_TRUE(app.InputHandled());
    EXPECT_EQ(StatusGreyPixels(app), 0) << "no status text at start";

    struct Row {
        const char* name;
        WORD key;
        int row;  // right-clicked, so selected
        std::vector<std::wstring> after;
    };
    const Row rows[] = {
        {"remove duplicates",
         kDuplicates,
         3,
         {L"Song 10", L"Alpha", L"Song 2", L"Delta", L"Gamma", L"Song 1", L"Echo"}},
        {"sort by title (natural, stable)",
         kByTitle,
         2,
         {L"Alpha", L"Delta", L"Echo", L"Gamma", L"Song 1", L"Song 2", L"Song 10", L"SONG 10"}},
        {"sort by path",
         kByPath,
         2,
         {L"Gamma", L"Delta", L"Echo", L"Song 1", L"Song 2", L"Song 10", L"SONG 10", L"Alpha"}},
        {"reverse", kReverse, 0, {L"Echo", L"Song 1", L"Gamma", L"Delta", L"SONG 10", L"Song 2", L"Alpha", L"Song 10"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Choose(app, row.row, row.key);
        ASSERT_TRUE(app.WaitForTitles(row.after));
        const std::wstring selected = start[static_cast<std::size_t>(row.row)];
        const auto stays = std::find(row.after.begin(), row.after.end(), selected);
        if (stays == row.after.end()) {
            EXPECT_EQ(app.Selected(), -1) << "the selected song was removed";
        } else {
            EXPECT_EQ(app.Selected(), stays - row.after.begin()) << "the selection stays on its song";
        }
        EXPECT_TRUE(WaitUntil([&] { return StatusGreyPixels(app) > 20; })) << "the status text shows";
        Undo();
        ASSERT_TRUE(app.WaitForTitles(start)) << "undone";
        EXPECT_EQ(app.Selected(), row.row);
    }

    Choose(app, 5, kShuffle);
    ASSERT_TRUE(WaitUntil([&] { return app.Titles() != start; })) << "8 songs: 1 in 40,320 to stay as they were";
    std::vector<std::wstring> shuffled = app.Titles(), sorted = start;
    EXPECT_EQ(app.Title(app.Selected()), L"Gamma");
    std::sort(shuffled.begin(), shuffled.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shuffled, sorted) << "the same songs";
    Undo();
    ASSERT_TRUE(app.WaitForTitles(start));

    // The text stays 4 s; ten times that bounds a hang.
    EXPECT_TRUE(WaitUntil([&] { return StatusGreyPixels(app) == 0; }, 40s)) << "the text goes after a few seconds";
    ExpectHandOffUntouched(app);
}

TEST_F(ArrangeTest, RemoveMissingFilesKeepsUrlsAndSharesThatDoNotAnswer) {
    CreateDirectoryW(Music().c_str(), nullptr);
    for (const wchar_t* name : {L"a.mp3", L"b.mp3", L"c.mp3", L"d.mp3", L"e.mp3"}) WriteBytes(Music() + name, "x");
    // 192.0.2.1 is set aside for documentation: no host answers there.
    const std::string lines =
        "a.mp3\r\nb.mp3\r\n\\\\192.0.2.1\\share\\net.mp3\r\nc.mp3\r\nhttp://example.com/stream.mp3\r\n"
        "d.mp3\r\ne.mp3\r\n";
    Program app(folder_.Path(), L"", Playlist(lines));
    Loaded(app, 7);
    const std::vector<std::wstring> start = app.Titles();
    DeleteFileW((Music() + L"b.mp3").c_str());
    DeleteFileW((Music() + L"d.mp3").c_str());

    const double began = NowMs();
    Choose(app, 3, kMissing);
    // The window answers while the files are checked: every message within 5 s, the time after which the
    // system itself takes a window for hung (IsHungAppWindow); the longest wait is printed.
    double longest = 0;
    while (app.Count() == 7 && NowMs() - began < 15000) {
        const double sent = NowMs();
        DWORD_PTR result = 0;
        ASSERT_NE(SendMessageTimeoutW(app.Window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result), 0);
        longest = std::max(longest, NowMs() - sent);
        Sleep(20);
    }
    const double took = NowMs() - began;
    std::vector<std::wstring> kept = start;
    kept.erase(kept.begin() + 5);  // d
    kept.erase(kept.begin() + 1);  // b
    ASSERT_TRUE(app.WaitForTitles(kept)) << "b and d removed; the share's song and the URL stay";
    EXPECT_EQ(app.Title(app.Selected()), start[3]) << "c stays selected";
    EXPECT_TRUE(WaitUntil([&] { return StatusGreyPixels(app) > 20; }));
    std::printf("Remove missing files: %.0f ms in all, the window's longest answer %.0f ms\n", took, longest);

    Undo();
    ASSERT_TRUE(app.WaitForTitles(start)) << "undone";
    ExpectHandOffUntouched(app);
}

// The user deletes a song while 20,000 files are checked: the delete stays, the missing files go, and
// both undo one by one. Whether the delete lands before or after the check's answers, the list ends the
// same: the answers are applied by path to the list as it is then.
TEST_F(ArrangeTest, ADeleteWhileFilesAreCheckedIsKept) {
    constexpr int kSongs = 20000;
    CreateDirectoryW(Music().c_str(), nullptr);
    std::string lines;
    std::vector<std::wstring> titles;
    for (int i = 0; i < kSongs; ++i) {
        const std::wstring folder = Music() + L"album " + std::to_wstring(i / 1000) + L"\\";
        if (i % 1000 == 0) CreateDirectoryW(folder.c_str(), nullptr);
        const std::string name = "Song " + std::to_string(100000 + i).substr(1);
        WriteBytes(folder + std::wstring(name.begin(), name.end()) + L".mp3", "");
        lines += "album " + std::to_string(i / 1000) + "\\" + name + ".mp3\r\n";
        titles.emplace_back(name.begin(), name.end());
    }
    Program app(folder_.Path(), L"", Playlist(lines));
    Loaded(app, kSongs);
    std::vector<std::wstring> kept;
    for (int i = 0; i < kSongs; ++i) {
        const std::wstring name = titles[static_cast<std::size_t>(i)];
        if (i % 100 == 50) {
            DeleteFileW((Music() + L"album " + std::to_wstring(i / 1000) + L"\\" + name + L".mp3").c_str());
        } else if (i != 0) {
            kept.push_back(name);
        }
    }

    Choose(app, 0, kMissing);
    PressKey(VK_DELETE);  // the first song, right-clicked so selected
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == static_cast<int>(kept.size()); }, 30s)) << app.Count();
    EXPECT_EQ(app.Titles(0, app.Count()), kept);
    Undo();
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == kSongs - 1; }));
    Undo();
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == kSongs; }));
    EXPECT_EQ(app.Titles(0, kSongs), titles);
    ExpectHandOffUntouched(app);

    // Exit while the 20,000 files are checked again ends the program: the check is still running when Exit
    // comes (the command was taken, and none of the 200 missing songs is gone yet: the check's answer
    // would have been taken before the window's paint), and Exit does not wait for it.
    Choose(app, 0, kMissing);
    ASSERT_TRUE(app.InputHandled());
    ASSERT_EQ(app.Count(), kSongs) << "the check was over before Exit came";
    const double exitAt = NowMs();
    app.ClickZone(kExitZone);
    ASSERT_TRUE(app.WaitForExit(30s).has_value()) << "Exit while files were checked";
    std::printf("Exit while 20,000 files were checked: %.0f ms\n", NowMs() - exitAt);
}

}  // namespace
}  // namespace veltra::test
