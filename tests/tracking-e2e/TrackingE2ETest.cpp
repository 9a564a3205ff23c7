// The playlist window following a real player window: the program and the stand-in player each run in
// their own process, the program from a folder of its own with the Playlist.dat that names the player.
// The test moves, sizes, minimises and maximises the player and drags the playlist with the pointer, and
// looks at where the playlist window is, as a person would.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "app/Layout.h"
#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

namespace {

using namespace std::chrono_literals;
using veltra::test::ChildProcess;
namespace app = veltra::app;
namespace test = veltra::test;

constexpr wchar_t kMainClass[] = L"VeltraPlaylistMain";
constexpr int kWidth = app::kClientWidth;
constexpr int kHeight = app::kClientHeight;  // at start
constexpr POINT kStart = app::kStartPosition;
constexpr POINT kTitlebarPoint = test::Centre(test::kTitlebarZone);
constexpr POINT kDockPoint = test::Centre(test::kDockZone);  // the "< Dock" label
// Long enough for several ticks of the 100 ms timer.
constexpr auto kSeveralTicks = std::chrono::milliseconds(700);
// What the window does with the player it does at its next tick, within a second at most (a tick every
// 100 ms, the full look-up every tenth); ten times that bounds a hang on a loaded machine.
constexpr auto kFollowBound = std::chrono::seconds(10);

RECT RectOf(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top) + ")";
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

bool Topmost(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

POINT At(HWND window, POINT inWindow) {
    const RECT r = RectOf(window);
    return {r.left + inWindow.x, r.top + inWindow.y};
}

class PlayerTrackingE2E : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        ++counter;
        ASSERT_FALSE(folder_.empty()) << "no scratch folder";
        ASSERT_TRUE(CopyFileW(test::BuiltProgram().c_str(), (folder_ + L"VeltraPlaylist.exe").c_str(), FALSE));
        const std::wstring title =
            L"Stand-in player " + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter);
        // Of equal length, so that switching Name between them leaves the file's size as it was.
        titleA_ = title + L" A";
        titleB_ = title + L" B";
        // The pointer rests where it cannot press anything.
        test::MoveMouse({1270, 1010});
    }

    void TearDown() override {
        program_.End(0);
        playerA_.End(0);
        playerB_.End(0);
    }

    void WriteSettings(const std::wstring& name) {
        const std::string text = "[Player]\r\nName=" + std::string(name.begin(), name.end()) + "\r\n";
        ASSERT_TRUE(test::WriteBytes(folder_ + L"Playlist.dat", text));
    }

    HWND StartPlayer(ChildProcess& process, const std::wstring& title) {
        if (!process.Start(test::BuiltStandinPlayer(), L"\"" + title + L"\" \"" + folder_ + L".\"", folder_,
                           SW_SHOWNORMAL)) {
            ADD_FAILURE() << "the stand-in player did not start";
            return nullptr;
        }
        HWND hwnd = nullptr;
        test::WaitUntil([&] { return (hwnd = test::FindTopLevel(nullptr, nullptr, process.Pid())) != nullptr; }, 10s);
        EXPECT_NE(hwnd, nullptr) << "no player window";
        return hwnd;
    }

    HWND StartProgram() {
        if (!program_.Start(folder_ + L"VeltraPlaylist.exe", L"", folder_, SW_SHOWNORMAL)) {
            ADD_FAILURE() << "the program did not start";
            return nullptr;
        }
        HWND hwnd = nullptr;
        test::WaitUntil([&] { return (hwnd = test::FindTopLevel(kMainClass, nullptr, program_.Pid())) != nullptr; },
                        10s);
        EXPECT_NE(hwnd, nullptr) << "no playlist window";
        return hwnd;
    }

    static void PlacePlayer(HWND player, int left, int top, int width, int height) {
        SetWindowPos(player, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The start most scenarios share: Playlist.dat names player A, which stands at (600, 200), 400 wide
    // and `height` tall; the program starts and docks to its left.
    void StartDocked(int height, HWND& player, HWND& playlist) {
        WriteSettings(titleA_);
        player = StartPlayer(playerA_, titleA_);
        ASSERT_TRUE(player);
        PlacePlayer(player, 600, 200, 400, height);
        playlist = StartProgram();
        ASSERT_TRUE(playlist);
        ASSERT_TRUE(Becomes(playlist, {307, 200, 600, 200 + height}));
    }

    // Where the playlist belongs beside a player shown normally: against its left edge, level with its
    // top and as tall, or against its right edge when there is no room on the left.
    static RECT BesideOf(HWND player) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(player, &placement);
        const RECT p = placement.rcNormalPosition;
        const int left = p.left - kWidth >= 0 ? p.left - kWidth : p.right;
        return {left, p.top, left + kWidth, p.bottom};
    }

    static ::testing::AssertionResult Becomes(HWND playlist, const RECT& expected) {
        if (test::WaitUntil([&] { return SameRect(RectOf(playlist), expected); }, 4s)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "playlist at " << Describe(RectOf(playlist)) << ", expected " << Describe(expected);
    }

    // The clicks before it taken first (test::InputHandledBy); then the ticks of 700 ms, which no message of
    // the program's tells apart from none.
    static ::testing::AssertionResult StaysAt(HWND playlist, const RECT& expected) {
        if (!test::InputHandledBy(playlist)) return ::testing::AssertionFailure() << "the window took no input";
        const auto end = std::chrono::steady_clock::now() + kSeveralTicks;
        while (std::chrono::steady_clock::now() < end) {
            if (!SameRect(RectOf(playlist), expected)) {
                return ::testing::AssertionFailure()
                       << "playlist moved to " << Describe(RectOf(playlist)) << " from " << Describe(expected);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ::testing::AssertionSuccess();
    }

    test::ScratchFolder scratch_;
    const std::wstring folder_ = scratch_.Path();
    std::wstring titleA_;
    std::wstring titleB_;
    ChildProcess program_;
    ChildProcess playerA_;
    ChildProcess playerB_;
};

const RECT kStartRect = {kStart.x, kStart.y, kStart.x + kWidth, kStart.y + kHeight};

TEST_F(PlayerTrackingE2E, SitsBesideThePlayerAndFollowsItsMovesAndSize) {
    WriteSettings(titleA_);
    HWND player = StartPlayer(playerA_, titleA_);
    ASSERT_TRUE(player);
    PlacePlayer(player, 600, 200, 400, 300);
    HWND playlist = StartProgram();
    ASSERT_TRUE(playlist);

    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500})) << "left of the player, its top and height";
    PlacePlayer(player, 700, 150, 400, 300);
    EXPECT_TRUE(Becomes(playlist, {407, 150, 700, 450})) << "follows a moved player";
    PlacePlayer(player, 700, 150, 450, 520);
    EXPECT_TRUE(Becomes(playlist, {407, 150, 700, 670})) << "takes the height of a resized player";
    PlacePlayer(player, 100, 400, 300, 250);
    EXPECT_TRUE(Becomes(playlist, {400, 400, 693, 650})) << "no room on the left: on the right";
    PlacePlayer(player, 293, 80, 300, 250);
    EXPECT_TRUE(Becomes(playlist, {0, 80, 293, 330})) << "exactly room on the left";
    EXPECT_TRUE(SameRect(BesideOf(player), RectOf(playlist)));

    // Moved by other means, it goes back at the next ticks.
    SetWindowPos(playlist, nullptr, 900, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(Becomes(playlist, {0, 80, 293, 330})) << "goes back beside the player";
    EXPECT_FALSE(Topmost(playlist));
}

TEST_F(PlayerTrackingE2E, MinimisesWithThePlayerAndComesBack) {
    HWND player = nullptr;
    HWND playlist = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartDocked(300, player, playlist));

    ShowWindow(player, SW_MINIMIZE);
    EXPECT_TRUE(test::WaitUntil([&] { return IsIconic(playlist) != FALSE; }, 4s)) << "minimised with the player";
    ShowWindow(player, SW_RESTORE);
    EXPECT_TRUE(test::WaitUntil([&] { return !IsIconic(playlist) && IsWindowVisible(playlist); }, 4s));
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500})) << "beside the restored player";
}

// A playlist window that is hidden comes back with the player: shown normally beside it, or minimised.
TEST_F(PlayerTrackingE2E, HiddenWindowComesBackOnScreen) {
    HWND player = nullptr;
    HWND playlist = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartDocked(300, player, playlist));

    ShowWindow(playlist, SW_HIDE);
    EXPECT_TRUE(test::WaitUntil([&] { return IsWindowVisible(playlist) != FALSE; }, 4s)) << "shown with the player";
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500}));

    ShowWindow(player, SW_MINIMIZE);
    ASSERT_TRUE(test::WaitUntil([&] { return IsIconic(playlist) != FALSE; }, 4s));
    ShowWindow(playlist, SW_HIDE);
    EXPECT_TRUE(test::WaitUntil([&] { return IsWindowVisible(playlist) && IsIconic(playlist); }, 4s))
        << "back as a minimised window";
    ShowWindow(player, SW_RESTORE);
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500}));
    EXPECT_TRUE(IsWindowVisible(playlist));
}

// A hidden player still reports itself shown normally in its placement; the window hides with it all the
// same, and comes back beside it, where it now is, when it shows again. Nothing of it writes the hand-off.
TEST_F(PlayerTrackingE2E, HidesWithThePlayerAndComesBackBesideIt) {
    const std::string handOff = "C:\\Music\\kept.mp3\r\n";
    ASSERT_TRUE(test::WriteBytes(folder_ + L"playlist.txt", handOff));
    HWND player = nullptr;
    HWND playlist = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartDocked(300, player, playlist));

    ShowWindow(player, SW_HIDE);
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(playlist); }, kFollowBound)) << "hidden with it";
    PlacePlayer(player, 700, 150, 400, 350);
    std::this_thread::sleep_for(kSeveralTicks);
    EXPECT_FALSE(IsWindowVisible(playlist)) << "stays hidden while the player is";

    ShowWindow(player, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(test::WaitUntil([&] { return IsWindowVisible(playlist) != FALSE; }, kFollowBound)) << "back with it";
    EXPECT_TRUE(Becomes(playlist, {407, 150, 700, 500})) << "beside the player where it is now";
    EXPECT_FALSE(IsIconic(playlist));

    // Minimised and then hidden: hidden too; restored and shown: beside it.
    ShowWindow(player, SW_MINIMIZE);
    ASSERT_TRUE(test::WaitUntil([&] { return IsIconic(playlist) != FALSE; }, 4s));
    ShowWindow(player, SW_HIDE);
    EXPECT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(playlist); }, kFollowBound));
    ShowWindow(player, SW_RESTORE);
    EXPECT_TRUE(Becomes(playlist, {407, 150, 700, 500}));
    EXPECT_TRUE(IsWindowVisible(playlist) && !IsIconic(playlist));
    EXPECT_EQ(test::ReadBytes(folder_ + L"playlist.txt"), handOff) << "the hand-off file untouched";
}

TEST_F(PlayerTrackingE2E, CentredOnTopOnceWhileThePlayerIsMaximised) {
    HWND player = nullptr;
    HWND playlist = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartDocked(300, player, playlist));

    ShowWindow(player, SW_MAXIMIZE);
    // The design size, centred on the test system's 1280 x 1024 screen: (1280 - 293) / 2 = 493.5 pixels, the
    // half dropped (7402.5 twips kept as 7402, 493.47 pixels), and (1024 - 316) / 2 = 354.
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    const RECT centred = {493, 354, 493 + kWidth, 354 + kHeight};
    EXPECT_TRUE(Becomes(playlist, centred)) << "centred";
    EXPECT_TRUE(test::WaitUntil([&] { return Topmost(playlist); }, 4s)) << "made topmost";

    // Once: moved away while the player stays maximised, it is left alone.
    SetWindowPos(playlist, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(StaysAt(playlist, {20, 30, 20 + kWidth, 30 + kHeight}));
    EXPECT_TRUE(Topmost(playlist));

    ShowWindow(player, SW_RESTORE);
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500})) << "beside the player shown normally";
    EXPECT_FALSE(Topmost(playlist)) << "out of the topmost band";
}

TEST_F(PlayerTrackingE2E, MaximisedMinimisedMaximisedThenNormal) {
    HWND player = nullptr;
    HWND playlist = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartDocked(300, player, playlist));

    ShowWindow(player, SW_MAXIMIZE);
    ASSERT_TRUE(test::WaitUntil([&] { return Topmost(playlist); }, 4s));
    ShowWindow(player, SW_MINIMIZE);
    EXPECT_TRUE(test::WaitUntil([&] { return IsIconic(playlist) != FALSE; }, 4s));
    ShowWindow(player, SW_MAXIMIZE);
    std::this_thread::sleep_for(kSeveralTicks);
    EXPECT_TRUE(IsIconic(playlist)) << "stays minimised while the player is maximised again";
    ShowWindow(player, SW_RESTORE);
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500}));
    EXPECT_FALSE(IsIconic(playlist));
    EXPECT_FALSE(Topmost(playlist));
}

// The player is not running at start: tracking stops at the first tick, and only a press on the title
// bar followed by "< Dock" brings it back.
TEST_F(PlayerTrackingE2E, PlayerNotRunningStopsTrackingUntilDocked) {
    WriteSettings(titleA_);
    HWND playlist = StartProgram();
    ASSERT_TRUE(playlist);
    EXPECT_TRUE(StaysAt(playlist, kStartRect));

    HWND player = StartPlayer(playerA_, titleA_);
    ASSERT_TRUE(player);
    PlacePlayer(player, 600, 200, 400, 300);
    EXPECT_TRUE(StaysAt(playlist, kStartRect)) << "a player started later is not followed";

    test::Click(At(playlist, kDockPoint));
    EXPECT_TRUE(StaysAt(playlist, kStartRect)) << "the \"< Dock\" label is hidden and does nothing";

    test::Click(At(playlist, kTitlebarPoint));
    EXPECT_TRUE(StaysAt(playlist, kStartRect)) << "a plain click on the title bar does not move it";
    test::Click(At(playlist, kDockPoint));
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500})) << "docked beside the player";
}

// Without a settings file the title is empty, and no window (Wine has untitled helper windows) is followed.
TEST_F(PlayerTrackingE2E, EmptyPlayerNameFollowsNothing) {
    HWND player = StartPlayer(playerA_, titleA_);
    ASSERT_TRUE(player);
    PlacePlayer(player, 600, 200, 400, 300);
    HWND playlist = StartProgram();
    ASSERT_TRUE(playlist);
    EXPECT_TRUE(StaysAt(playlist, kStartRect));
    EXPECT_TRUE(IsWindowVisible(playlist));

    WriteSettings(L"");
    test::Click(At(playlist, kTitlebarPoint));
    test::Click(At(playlist, kDockPoint));
    EXPECT_TRUE(StaysAt(playlist, kStartRect)) << "an empty Name follows nothing";
    EXPECT_TRUE(IsWindowVisible(playlist));

    WriteSettings(titleA_);
    test::Click(At(playlist, kTitlebarPoint));
    test::Click(At(playlist, kDockPoint));
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500}));
}

TEST_F(PlayerTrackingE2E, ChangedNameFollowsTheOtherPlayer) {
    WriteSettings(titleA_);
    HWND playerA = StartPlayer(playerA_, titleA_);
    HWND playerB = StartPlayer(playerB_, titleB_);
    ASSERT_TRUE(playerA && playerB);
    PlacePlayer(playerA, 600, 200, 400, 300);
    PlacePlayer(playerB, 100, 450, 500, 400);
    HWND playlist = StartProgram();
    ASSERT_TRUE(playlist);
    ASSERT_TRUE(Becomes(playlist, {307, 200, 600, 500}));

    WriteSettings(titleB_);
    EXPECT_TRUE(Becomes(playlist, {600, 450, 893, 850})) << "beside the player now named";
    WriteSettings(titleA_);
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500}));
}

// The player's window is looked up by its title: a window that takes another title is no longer the
// player, and a player that exits and starts again is a new window, found when the playlist is docked.
TEST_F(PlayerTrackingE2E, RetitledOrRestartedPlayerIsLookedUpAnew) {
    // Tall enough for the playlist's "< Dock" label.
    HWND player = nullptr;
    HWND playlist = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartDocked(400, player, playlist));

    ASSERT_TRUE(SetWindowTextW(player, titleB_.c_str()));
    std::this_thread::sleep_for(kSeveralTicks);
    PlacePlayer(player, 700, 150, 400, 400);
    EXPECT_TRUE(StaysAt(playlist, {307, 200, 600, 600})) << "a window titled otherwise is not followed";

    ASSERT_TRUE(SetWindowTextW(player, titleA_.c_str()));
    test::Click(At(playlist, kTitlebarPoint));
    test::Click(At(playlist, kDockPoint));
    EXPECT_TRUE(Becomes(playlist, {407, 150, 700, 550})) << "titled as Name again and docked";

    playerA_.End(0);
    std::this_thread::sleep_for(kSeveralTicks);
    player = StartPlayer(playerB_, titleA_);
    ASSERT_TRUE(player);
    PlacePlayer(player, 500, 300, 400, 400);
    EXPECT_TRUE(StaysAt(playlist, {407, 150, 700, 550})) << "tracking stopped when the player went";
    test::Click(At(playlist, kTitlebarPoint));
    test::Click(At(playlist, kDockPoint));
    EXPECT_TRUE(Becomes(playlist, {207, 300, 500, 700})) << "the restarted player, once docked";
}

// Two windows with the player's title: the playlist sits beside the one FindWindowW gives, the upper one,
// and goes to the other when that one is raised above it.
TEST_F(PlayerTrackingE2E, OfTwoPlayersWithOneTitleFollowsTheUpperOne) {
    WriteSettings(titleA_);
    HWND first = StartPlayer(playerA_, titleA_);
    HWND second = StartPlayer(playerB_, titleA_);
    ASSERT_TRUE(first && second);
    PlacePlayer(first, 600, 200, 400, 300);
    PlacePlayer(second, 100, 450, 500, 400);
    HWND playlist = StartProgram();
    ASSERT_TRUE(playlist);

    const HWND upper = FindWindowW(nullptr, titleA_.c_str());
    ASSERT_TRUE(upper == first || upper == second);
    const HWND lower = upper == first ? second : first;
    EXPECT_TRUE(Becomes(playlist, BesideOf(upper)));

    SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(FindWindowW(nullptr, titleA_.c_str()), lower) << "raised above the other";
    EXPECT_TRUE(Becomes(playlist, BesideOf(lower))) << "beside the window now on top";
}

// Only the first 254 characters of the Name are looked up.
TEST_F(PlayerTrackingE2E, LongNameIsCutTo254Characters) {
    std::wstring title = titleA_ + L" ";
    while (title.size() < 254) {
        title += static_cast<wchar_t>(L'a' + title.size() % 26);
    }
    WriteSettings(title + std::wstring(46, L'x'));
    HWND player = StartPlayer(playerA_, title);
    ASSERT_TRUE(player);
    PlacePlayer(player, 600, 200, 400, 300);
    HWND playlist = StartProgram();
    ASSERT_TRUE(playlist);
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500})) << "follows the player named by the first 254";
}

TEST_F(PlayerTrackingE2E, TitleBarDragMovesByThePointerAndDockBringsItBack) {
    // The playlist takes the player's height: tall enough here for its "< Dock" label.
    HWND player = nullptr;
    HWND playlist = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartDocked(400, player, playlist));

    const POINT grab = At(playlist, kTitlebarPoint);
    test::MoveMouse(grab);
    test::MouseButton(MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 10; ++step) {
        test::MoveMouse({grab.x - 15 * step, grab.y + 12 * step});
    }
    // A second button during the drag keeps the grab point; the drag goes on.
    test::MouseButton(MOUSEEVENTF_RIGHTDOWN);
    test::MoveMouse({grab.x - 160, grab.y + 130});
    test::MouseButton(MOUSEEVENTF_RIGHTUP);
    test::MouseButton(MOUSEEVENTF_LEFTUP);
    const RECT dropped = {307 - 160, 200 + 130, 600 - 160, 600 + 130};
    EXPECT_TRUE(Becomes(playlist, dropped)) << "moved by the pointer's displacement";

    // The release ended the drag: the pointer moves alone.
    test::MoveMouse({grab.x, grab.y});
    PlacePlayer(player, 650, 100, 400, 350);
    EXPECT_TRUE(StaysAt(playlist, dropped)) << "no longer follows the player";

    test::Click(At(playlist, kDockPoint));
    EXPECT_TRUE(Becomes(playlist, {357, 100, 650, 450})) << "docked beside the player";

    // A right-button press on the title bar takes it off the player too.
    test::Click(At(playlist, kTitlebarPoint), true);
    PlacePlayer(player, 700, 150, 400, 330);
    EXPECT_TRUE(StaysAt(playlist, {357, 100, 650, 450}));
    test::Click(At(playlist, kDockPoint));
    EXPECT_TRUE(Becomes(playlist, {407, 150, 700, 480}));
}

}  // namespace
