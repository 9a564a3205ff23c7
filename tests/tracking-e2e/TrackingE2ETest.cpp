// The playlist window following a real player window: the program and the stand-in player each run in
// their own process, the program from a folder of its own with the Playlist.dat that names the player.
// The test moves, sizes, minimises and maximises the player and drags the playlist with the pointer, and
// looks at where the playlist window is, as a person would.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr wchar_t kMainClass[] = L"VeltraPlaylistMain";
constexpr int kWidth = 293;   // the playlist window's width in pixels (4395 twips)
constexpr int kHeight = 316;  // its height at start (4740 twips)
constexpr POINT kStart = {446, 125};
constexpr POINT kTitlebarPoint = {64 + 74, 18};   // inside lTitlebar {64, 0, 148, 37}
constexpr POINT kDockPoint = {16 + 24, 294 + 8};  // inside the "< Dock" label {16, 294, 49, 17}
// Long enough for several ticks of the 100 ms timer.
constexpr auto kSeveralTicks = std::chrono::milliseconds(700);

std::wstring WindowsPath(const char* unixPath) {
    std::wstring path = L"Z:";
    for (const char* c = unixPath; *c; ++c) {
        path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    }
    return path;
}

bool Eventually(const std::function<bool()>& condition, int timeoutMs = 4000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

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

class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { Stop(); }

    bool Start(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder) {
        std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNORMAL;
        return CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                              &startup, &info_) != FALSE;
    }

    void Stop() {
        if (!info_.hProcess) {
            return;
        }
        TerminateProcess(info_.hProcess, 0);
        WaitForSingleObject(info_.hProcess, 5000);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
        info_ = {};
    }

    DWORD Id() const { return info_.dwProcessId; }

private:
    PROCESS_INFORMATION info_{};
};

HWND VisibleWindowOf(DWORD processId, const wchar_t* className) {
    struct Search {
        DWORD processId;
        const wchar_t* className;
        HWND found;
    } search{processId, className, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            if (owner == s->processId && IsWindowVisible(hwnd) && (!s->className || wcscmp(name, s->className) == 0)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Pointer input through the system, so hit-testing and capture are the real ones.
void PointerTo(POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>(std::ceil(screen.x * 65536.0 / GetSystemMetrics(SM_CXSCREEN)));
    input.mi.dy = static_cast<LONG>(std::ceil(screen.y * 65536.0 / GetSystemMetrics(SM_CYSCREEN)));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void Button(DWORD flag) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    SendInput(1, &input, sizeof(input));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
}

POINT At(HWND window, POINT inWindow) {
    const RECT r = RectOf(window);
    return {r.left + inWindow.x, r.top + inWindow.y};
}

void Click(POINT screen, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
    PointerTo(screen);
    Button(down);
    Button(up);
}

class PlayerTrackingE2E : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        ++counter;
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"veltra-tracking-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(counter) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(
            CopyFileW(WindowsPath(VELTRA_PROGRAM_EXE).c_str(), (folder_ + L"VeltraPlaylist.exe").c_str(), FALSE));
        const std::wstring title =
            L"Stand-in player " + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter);
        // Of equal length, so that switching Name between them leaves the file's size as it was.
        titleA_ = title + L" A";
        titleB_ = title + L" B";
        // The pointer rests where it cannot press anything.
        PointerTo({1270, 1010});
    }

    void TearDown() override {
        program_.Stop();
        playerA_.Stop();
        playerB_.Stop();
        for (const wchar_t* name : {L"VeltraPlaylist.exe", L"Playlist.dat", L"playlist.txt"}) {
            DeleteFileW((folder_ + name).c_str());
        }
        RemoveDirectoryW(folder_.c_str());
    }

    void WriteSettings(const std::wstring& name) {
        const std::string text = "[Player]\r\nName=" + std::string(name.begin(), name.end()) + "\r\n";
        HANDLE file = CreateFileW((folder_ + L"Playlist.dat").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }

    HWND StartPlayer(Process& process, const std::wstring& title) {
        if (!process.Start(WindowsPath(VELTRA_PLAYER_EXE), L"\"" + title + L"\" \"" + folder_ + L".\"", folder_)) {
            ADD_FAILURE() << "the stand-in player did not start";
            return nullptr;
        }
        HWND hwnd = nullptr;
        Eventually([&] { return (hwnd = VisibleWindowOf(process.Id(), nullptr)) != nullptr; }, 10000);
        EXPECT_NE(hwnd, nullptr) << "no player window";
        return hwnd;
    }

    HWND StartProgram() {
        if (!program_.Start(folder_ + L"VeltraPlaylist.exe", L"", folder_)) {
            ADD_FAILURE() << "the program did not start";
            return nullptr;
        }
        HWND hwnd = nullptr;
        Eventually([&] { return (hwnd = VisibleWindowOf(program_.Id(), kMainClass)) != nullptr; }, 10000);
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
        if (Eventually([&] { return SameRect(RectOf(playlist), expected); })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "playlist at " << Describe(RectOf(playlist)) << ", expected " << Describe(expected);
    }

    static ::testing::AssertionResult StaysAt(HWND playlist, const RECT& expected) {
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

    std::wstring folder_;
    std::wstring titleA_;
    std::wstring titleB_;
    Process program_;
    Process playerA_;
    Process playerB_;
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
    EXPECT_TRUE(Eventually([&] { return IsIconic(playlist) != FALSE; })) << "minimised with the player";
    ShowWindow(player, SW_RESTORE);
    EXPECT_TRUE(Eventually([&] { return !IsIconic(playlist) && IsWindowVisible(playlist); }));
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500})) << "beside the restored player";
}

// A playlist window that is hidden comes back with the player: shown normally beside it, or minimised.
TEST_F(PlayerTrackingE2E, HiddenWindowComesBackOnScreen) {
    HWND player = nullptr;
    HWND playlist = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartDocked(300, player, playlist));

    ShowWindow(playlist, SW_HIDE);
    EXPECT_TRUE(Eventually([&] { return IsWindowVisible(playlist) != FALSE; })) << "shown with the player";
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500}));

    ShowWindow(player, SW_MINIMIZE);
    ASSERT_TRUE(Eventually([&] { return IsIconic(playlist) != FALSE; }));
    ShowWindow(playlist, SW_HIDE);
    EXPECT_TRUE(Eventually([&] { return IsWindowVisible(playlist) && IsIconic(playlist); }))
        << "back as a minimised window";
    ShowWindow(player, SW_RESTORE);
    EXPECT_TRUE(Becomes(playlist, {307, 200, 600, 500}));
    EXPECT_TRUE(IsWindowVisible(playlist));
}

TEST_F(PlayerTrackingE2E, CentredOnTopOnceWhileThePlayerIsMaximised) {
    HWND player = nullptr;
    HWND playlist = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartDocked(300, player, playlist));

    ShowWindow(player, SW_MAXIMIZE);
    // The design size, centred on the screen; remainders of the halving dropped in twips.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int left = static_cast<int>(std::lround(((screenWidth * 15 - 4395) / 2) / 15.0));
    const int top = static_cast<int>(std::lround(((screenHeight * 15 - 4740) / 2) / 15.0));
    const RECT centred = {left, top, left + kWidth, top + kHeight};
    EXPECT_LE(std::abs(left + kWidth / 2 - screenWidth / 2), 1);
    EXPECT_TRUE(Becomes(playlist, centred)) << "centred";
    EXPECT_TRUE(Eventually([&] { return Topmost(playlist); })) << "made topmost";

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
    ASSERT_TRUE(Eventually([&] { return Topmost(playlist); }));
    ShowWindow(player, SW_MINIMIZE);
    EXPECT_TRUE(Eventually([&] { return IsIconic(playlist) != FALSE; }));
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

    Click(At(playlist, kDockPoint));
    EXPECT_TRUE(StaysAt(playlist, kStartRect)) << "the \"< Dock\" label is hidden and does nothing";

    Click(At(playlist, kTitlebarPoint));
    EXPECT_TRUE(StaysAt(playlist, kStartRect)) << "a plain click on the title bar does not move it";
    Click(At(playlist, kDockPoint));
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
    Click(At(playlist, kTitlebarPoint));
    Click(At(playlist, kDockPoint));
    EXPECT_TRUE(StaysAt(playlist, kStartRect)) << "an empty Name follows nothing";
    EXPECT_TRUE(IsWindowVisible(playlist));

    WriteSettings(titleA_);
    Click(At(playlist, kTitlebarPoint));
    Click(At(playlist, kDockPoint));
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
    Click(At(playlist, kTitlebarPoint));
    Click(At(playlist, kDockPoint));
    EXPECT_TRUE(Becomes(playlist, {407, 150, 700, 550})) << "titled as Name again and docked";

    playerA_.Stop();
    std::this_thread::sleep_for(kSeveralTicks);
    player = StartPlayer(playerB_, titleA_);
    ASSERT_TRUE(player);
    PlacePlayer(player, 500, 300, 400, 400);
    EXPECT_TRUE(StaysAt(playlist, {407, 150, 700, 550})) << "tracking stopped when the player went";
    Click(At(playlist, kTitlebarPoint));
    Click(At(playlist, kDockPoint));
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
    PointerTo(grab);
    Button(MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 10; ++step) {
        PointerTo({grab.x - 15 * step, grab.y + 12 * step});
    }
    // A second button during the drag keeps the grab point; the drag goes on.
    Button(MOUSEEVENTF_RIGHTDOWN);
    PointerTo({grab.x - 160, grab.y + 130});
    Button(MOUSEEVENTF_RIGHTUP);
    Button(MOUSEEVENTF_LEFTUP);
    const RECT dropped = {307 - 160, 200 + 130, 600 - 160, 600 + 130};
    EXPECT_TRUE(Becomes(playlist, dropped)) << "moved by the pointer's displacement";

    // The release ended the drag: the pointer moves alone.
    PointerTo({grab.x, grab.y});
    PlacePlayer(player, 650, 100, 400, 350);
    EXPECT_TRUE(StaysAt(playlist, dropped)) << "no longer follows the player";

    Click(At(playlist, kDockPoint));
    EXPECT_TRUE(Becomes(playlist, {357, 100, 650, 450})) << "docked beside the player";

    // A right-button press on the title bar takes it off the player too.
    Click(At(playlist, kTitlebarPoint), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    PlacePlayer(player, 700, 150, 400, 330);
    EXPECT_TRUE(StaysAt(playlist, {357, 100, 650, 450}));
    Click(At(playlist, kDockPoint));
    EXPECT_TRUE(Becomes(playlist, {407, 150, 700, 480}));
}

}  // namespace
