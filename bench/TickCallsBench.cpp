// What one tick beside a still player is made of: each Windows call the tick makes, and the whole tick,
// timed 10,000 times in a row, with the player in another process. Pin it, wineserver and the player to
// one CPU (taskset -c 0): the wall time per call is then the CPU of the program and wineserver together.
//
//   tick-calls-bench.exe "Player title" Z:\path\to\Playlist.dat

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/WindowPlacement.h"
#include "support/Wait.h"
#include "tracking/IniText.h"
#include "tracking/PlayerTracking.h"

using namespace veltra;

namespace {

// Every row uses the same number of rounds, so the figures can be compared and subtracted from one
// another.
constexpr int kRounds = 10000;

// Call is a template parameter, so the lambda is called directly and no std::function adds its own
// cost to each round. The figure is the mean, not the least: the elapsed milliseconds times 1e3,
// divided by the rounds. A row that takes 50 ms in all prints 5.00 us.
template <typename Call>
void Time(const char* label, Call call) {
    call();  // warm
    const double start = test::NowMs();
    for (int i = 0; i < kRounds; ++i) {
        call();
    }
    std::printf("%-44s %8.2f us\n", label, (test::NowMs() - start) * 1e3 / kRounds);
}

// Leaves every message to Windows, so the rows on the own window measure the calls and no handler
// of the bench.
LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The count is printed with the figures because FindWindowW searches the top-level windows, so its
// cost depends on how many there are.
int CountTopLevelWindows() {
    int count = 0;
    // EnumWindows returns only after its last callback, so passing the address of a local through
    // the LPARAM is sound. The lambda must stay without captures to convert to the plain function
    // pointer.
    EnumWindows(
        [](HWND, LPARAM param) -> BOOL {
            ++*reinterpret_cast<int*>(param);
            // Returning FALSE here would end the enumeration after the first window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace

// Exits with 2 when arguments are lacking, 1 when no window has the title, and 0 once all the rows
// have been printed.
int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tick-calls-bench \"Player title\" Z:\\path\\to\\Playlist.dat\n");
        return 2;
    }
    const std::wstring title = argv[1];
    const std::wstring settings = argv[2];

    WNDCLASSEXW wc{};
    // RegisterClassExW fails unless cbSize holds the size of the structure.
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VeltraTickCallsBench";
    RegisterClassExW(&wc);
    // Like the playlist window: borderless, its size, shown without activation.
    HWND own = CreateWindowExW(WS_EX_APPWINDOW, wc.lpszClassName, L"Tick calls bench", WS_POPUP, 446, 125, 293, 316,
                               nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(own, SW_SHOWNOACTIVATE);

    // The null class name lets a window of any class match, by its whole title. The handle is
    // looked up once, so the player has to stay open until the last row.
    HWND player = FindWindowW(nullptr, title.c_str());
    if (player == nullptr) {
        std::fprintf(stderr, "no window titled as given\n");
        return 1;
    }
    std::printf("top-level windows: %d\n", CountTopLevelWindows());

    // The way to read one value through Windows itself, to set against the read and parse of the
    // next row.
    Time("GetPrivateProfileStringW", [&] {
        wchar_t buffer[255];
        GetPrivateProfileStringW(L"Player", L"Name", L"", buffer, 255, settings.c_str());
    });
    // The string is created and freed in each round, so its allocation is part of the figure. The
    // two rows after this one time the read and the parse apart.
    Time("ReadWholeFile + IniValue (the tick's read)", [&] {
        std::string bytes;
        platform::ReadWholeFile(settings, bytes);
        tracking::IniValue(bytes, L"Player", L"Name", platform::FromAnsi, platform::FromUtf8);
    });
    Time("platform::ReadWholeFile", [&] {
        std::string bytes;
        platform::ReadWholeFile(settings, bytes);
    });
    // Read once outside the timer, so that the next row holds nothing but the parse.
    std::string settingsBytes;
    platform::ReadWholeFile(settings, settingsBytes);
    Time("tracking::IniValue (parse only)",
         [&] { tracking::IniValue(settingsBytes, L"Player", L"Name", platform::FromAnsi, platform::FromUtf8); });
    Time("CreateFileW+ReadFile+CloseHandle", [&] {
        // Sharing read, write and delete lets other programs go on writing, renaming or deleting
        // the file while this handle is open. It also lets the open succeed while another program
        // holds the file open for writing.
        HANDLE file =
            CreateFileW(settings.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // One read of at most 4096 bytes; what a longer file holds beyond that is not part of this
        // figure.
        char bytes[4096];
        DWORD got = 0;
        ReadFile(file, bytes, sizeof(bytes), &got, nullptr);
        CloseHandle(file);
    });
    // The same open without the read: the row above less this one is roughly the cost of ReadFile.
    Time("CreateFileW+CloseHandle", [&] {
        HANDLE file =
            CreateFileW(settings.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        CloseHandle(file);
    });
    Time("GetFileAttributesExW", [&] {
        WIN32_FILE_ATTRIBUTE_DATA data;
        GetFileAttributesExW(settings.c_str(), GetFileExInfoStandard, &data);
    });
    Time("FindWindowW (found)", [&] { FindWindowW(nullptr, title.c_str()); });
    // With no match the search cannot stop early, so this is the dear case of the two.
    Time("FindWindowW (not found)", [&] { FindWindowW(nullptr, L"No such window title"); });
    Time("GetWindowPlacement (player)", [&] {
        WINDOWPLACEMENT wp{};
        // GetWindowPlacement needs the length set before the call, so setting it is timed along
        // with the call.
        wp.length = sizeof(wp);
        GetWindowPlacement(player, &wp);
    });
    Time("GetWindowRect (player)", [&] {
        RECT rect;
        GetWindowRect(player, &rect);
    });
    Time("GetWindowLongW GWL_STYLE (player)", [&] { GetWindowLongW(player, GWL_STYLE); });
    Time("IsIconic (player)", [&] { IsIconic(player); });
    Time("IsWindowVisible (player)", [&] { IsWindowVisible(player); });
    // FindWindowW ignores case, so the window it found may still differ from the title given. The
    // answer printed here tells which outcome the next row times.
    std::printf("the player has exactly the title given: %s\n", platform::HasTitle(player, title) ? "yes" : "no");
    Time("platform::HasTitle (player)", [&] { platform::HasTitle(player, title); });
    Time("IsWindow (player)", [&] { IsWindow(player); });
    // For a window of another process GetWindowTextW reads the caption kept by the system and
    // sends no WM_GETTEXT, so a busy player does not hold it up.
    Time("GetWindowTextW (player)", [&] {
        wchar_t text[256];
        GetWindowTextW(player, text, 256);
    });
    Time("InternalGetWindowText (player)", [&] {
        wchar_t text[256];
        InternalGetWindowText(player, text, 256);
    });
    // From here on the calls go to a window of this process, some of them the same as those made
    // on the player above.
    Time("IsWindowVisible (own)", [&] { IsWindowVisible(own); });
    Time("IsIconic (own)", [&] { IsIconic(own); });
    Time("IsZoomed (own)", [&] { IsZoomed(own); });
    Time("GetWindowLongPtrW GWL_EXSTYLE (own)", [&] { GetWindowLongPtrW(own, GWL_EXSTYLE); });
    Time("GetWindowLongPtrW GWL_STYLE (own)", [&] { GetWindowLongPtrW(own, GWL_STYLE); });
    Time("GetWindowRect (own)", [&] {
        RECT rect;
        GetWindowRect(own, &rect);
    });
    Time("GetWindowPlacement (own)", [&] {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        GetWindowPlacement(own, &wp);
    });
    Time("platform::ReadWindowFacts (own)", [&] { platform::ReadWindowFacts(own); });
    // The timer is killed in the round that sets it, long before its 100 ms are over, and this
    // loop dispatches no messages, so no timer procedure or WM_TIMER handling gets into the
    // figure.
    Time("SetTimer+KillTimer (own)", [&] {
        SetTimer(own, 7, 100, nullptr);
        KillTimer(own, 7);
    });

    // The whole tick, as the playlist window runs it, beside the still player.
    tracking::PlayerTracking tracking(own, settings, [](bool) {});
    tracking.Timer1_Timer();  // placed beside the player once
    Time("whole tick (PlayerTracking::Timer1_Timer)", [&] { tracking.Timer1_Timer(); });

    DestroyWindow(own);
    return 0;
}
