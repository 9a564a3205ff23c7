// The real window with 100,000 songs, driven like the end-to-end tests: how long a person waits for
// the list after a load, a delete, a move, a double-click and "All songs". Prints figures.

#include <chrono>
#include <cstdio>
#include <string>

#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"

using namespace veltra::test;
using Clock = std::chrono::steady_clock;

namespace {

// Row numbers start at 0, so the last song is row 99,999 until one is deleted.
constexpr int kSongs = 100000;

// Uses the steady clock, so a change of the system time during a long wait cannot bend a figure.
double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Report(const char* what, double ms) { std::printf("%-52s %9.1f ms\n", what, ms); }

}  // namespace

// The steps build on each other and cannot be reordered: the count goes from 100,000 to 99,999 to
// 0, and each step starts from the selection the one before it left.
int wmain() {
    ScratchFolder folder;
    std::string m3u;
    // A hundred songs share an album: song 12345 becomes "Album 123\Song_12345.mp3".
    for (int i = 1; i <= kSongs; ++i)
        m3u += "Album " + std::to_string(i / 100) + "\\Song_" + std::to_string(i) + ".mp3\r\n";
    WriteBytes(folder.Path() + L"big.m3u", m3u);

    Program app(folder.Path());
    if (!app.Started()) {
        std::printf("the program did not start\n");
        return 1;
    }
    // Waiting out the double-click time keeps the next click from being paired with an earlier
    // one. The same wait stands before later clicks for the same reason.
    Sleep(GetDoubleClickTime());
    HWND dialog = app.OpenDialog(kFileZone, {'O'}, L"Load Playlist");
    if (!dialog) return 1;
    // The clock starts with the dialog already open, so opening it is not counted.
    auto start = Clock::now();
    ConfirmFileDialog(dialog, folder.Path() + L"big.m3u");
    if (!WaitUntil([&] { return app.Count() == kSongs; }, 120s)) {
        std::printf("the list did not show %d songs\n", kSongs);
        return 1;
    }
    Report("load 100,000 songs, Return to all rows in the list", Since(start));
    // Lets the hand-off file get written before the next figure is taken. A file that cannot be
    // read yet counts as empty, and half the size of the m3u is enough, so the two need not be
    // equally long.
    WaitUntil([&] { return ReadBytes(app.HandOff()).value_or("").size() > m3u.size() / 2; }, 30s);

    // The last song, through the keyboard's End key.
    app.ClickAt(app.RowPoint(0));
    // The first row must be seen selected before the clock starts, or the click would be counted
    // in the time for End.
    WaitUntil([&] { return app.Selected() == 0; });
    start = Clock::now();
    PressKey(VK_END);
    WaitUntil([&] { return app.Selected() == kSongs - 1; });
    Report("End: select the last song", Since(start));

    Sleep(GetDoubleClickTime());
    start = Clock::now();
    app.ClickZone(kUpZone);
    // The step is over when the selection has gone from row 99,999 to row 99,998.
    WaitUntil([&] { return app.Selected() == kSongs - 2; });
    Report("Up on the last song", Since(start));

    Sleep(GetDoubleClickTime());
    // The popup is opened before the clock starts: the figure runs from the key that picks the
    // command to the shorter list.
    app.ClickZoneForPopup(kDeleteZone);
    start = Clock::now();
    PressKey('S');
    WaitUntil([&] { return app.Count() == kSongs - 1; });
    Report("Delete / Selected song", Since(start));

    start = Clock::now();
    DoubleClick(app.Screen(app.RowPoint(0)));
    WaitUntil([&] { return app.Selected() == 0 && ReadBytes(app.HandOff()).value_or("").size() > m3u.size() / 2; });
    Report("double-click the first song until the hand-off is written", Since(start));

    Sleep(GetDoubleClickTime());
    app.ClickZoneForPopup(kDeleteZone);
    start = Clock::now();
    PressKey('A');
    WaitUntil([&] { return app.Count() == 0; });
    Report("Delete / All songs", Since(start));
    return 0;
}
