// Many songs selected in 1,000,000: in the program, and the playlist's own work in this process.

#include <windows.h>
#include <psapi.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "ProgramBench.h"
#include "app/Commands.h"
#include "app/Layout.h"
#include "playlist/Arrange.h"
#include "playlist/Playlist.h"
#include "playlist/SongStore.h"
#include "playlist/Titles.h"
#include "support/Bytes.h"
#include "support/Dialogs.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

namespace veltra::bench {

namespace {

// The screen's pixel a few pixels into a row of the list: the list's black where the row is not selected.
bool RowPainted(const Program& program, POINT client, bool selected) {
    // The point is turned from client to screen coordinates and read from the screen's own device
    // context, so the answer is what is displayed there, not what the list view says about its
    // state.
    const POINT at = program.Screen(client);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    // GetPixel gives CLR_INVALID when it cannot read the point. That value also differs from the
    // background, so without the second test an unreadable pixel would pass for a selected row.
    return (colour != app::kSkinListColours.background) == selected && colour != CLR_INVALID;
}

int SelectedCount(const Program& program) {
    // SendMessageW returns once the program's window thread has answered, so a poll made while the
    // program is busy lasts until it handles messages again.
    return static_cast<int>(SendMessageW(program.List(), LVM_GETSELECTEDCOUNT, 0, 0));
}

}  // namespace

// Many songs selected in the program on 1,000,000: from the key until the rows in view show it (the
// screen's pixels of a row), and until the list view reports it too (what a screen reader reads, told
// after the repaint); the delete of every selected song beside "All songs"; a block of 10,000 moved.
void SelectionRows(const Setup& setup, std::vector<Row>& rows) {
    // Written when it is absent, so this group can run without the group that loads the large
    // list.
    const std::wstring large = setup.work + L"songs-" + std::to_wstring(kLargeList) + L".m3u";
    if (GetFileAttributesW(large.c_str()) == INVALID_FILE_ATTRIBUTES) {
        WriteBytes(large, Joined(SongLines(kLargeList), 0));
    }
    // Each vector gets one time a run, or -1 for a step that timed out. The Told ones run from the
    // same start as their partners, so they include the repaint.
    std::vector<double> all, allTold, shiftEnd, shiftEndTold, click, clickTold, deletes, clears, block, drags;
    bool ok = true;
    // Half the runs, and at least one: 5 gives 2, 1 gives 1. A failed step clears ok, which skips
    // the steps after it and ends the loop.
    for (int run = 0; ok && run < std::max(1, setup.runs / 2); ++run) {
        Program big;
        ok = big.Start(setup.program) && big.Load(large, kLargeList);
        if (!ok) break;
        // Longer than the double-click time, so that this click is not joined to an earlier one as
        // a double click. The later clicks and the drag's press wait for the same reason.
        Sleep(GetDoubleClickTime() + 50);
        test::Click(big.Screen(big.RowPoint(0)));
        // The timings below need this start: row 0 selected alone, and so the probed row still in
        // the background colour.
        ok = test::WaitClosely([&] { return big.Selected() == 0 && SelectedCount(big) == 1; }, 10s);
        big.FinishPainting();
        // The probe lies in row 5 because the clicks for these timings land on row 0: row 5
        // changes colour both when all rows are selected and when a plain click clears them. Its x
        // goes left by half the list's width, then 3 pixels in: with a list 400 wide and a row
        // point at x 200, it is 3.
        POINT probe = big.RowPoint(5);
        probe.x = big.RowPoint(5).x - (big.ListPlace().right - big.ListPlace().left) / 2 + 3;
        // Taps the chord and takes two times from one start: when the probed pixel changes, then
        // when the list view's count equals told. A wait that runs out stores -1 and makes the
        // result false.
        const auto timed = [&](std::initializer_list<WORD> held, WORD vk, bool selected, int told,
                               std::vector<double>& painted, std::vector<double>& listTold) {
            const double start = NowMs();
            test::TapChord(held, vk);
            const bool shown = test::WaitClosely([&] { return RowPainted(big, probe, selected); }, 20s);
            painted.push_back(shown ? NowMs() - start : -1);
            const bool reported = test::WaitClosely([&] { return SelectedCount(big) == told; }, 60s);
            listTold.push_back(reported ? NowMs() - start : -1);
            return shown && reported;
        };
        ok = ok && timed({VK_CONTROL}, 'A', true, kLargeList, all, allTold);
        // A plain click after Ctrl+A: one song.
        if (ok) {
            Sleep(GetDoubleClickTime() + 50);
            const double start = NowMs();
            test::Click(big.Screen(big.RowPoint(0)));
            // Row 0 stays selected after the click, so the repaint is seen at row 5 turning back
            // to the background.
            const bool shown = test::WaitClosely([&] { return RowPainted(big, probe, false); }, 20s);
            click.push_back(shown ? NowMs() - start : -1);
            ok = test::WaitClosely([&] { return SelectedCount(big) == 1; }, 60s);
            clickTold.push_back(ok ? NowMs() - start : -1);
        }
        // The range grows from row 0, which the click above left selected. The probe is a fixed
        // point of the window, so it holds for whichever row is shown there after the key.
        ok = ok && timed({VK_SHIFT}, VK_END, true, kLargeList, shiftEnd, shiftEndTold);
        // Every song deleted after Ctrl+A, beside "All songs" on the same list.
        if (ok) {
            // Not timed here: the wait for the full count makes sure that the delete starts with
            // every row selected.
            test::TapChord({VK_CONTROL}, 'A');
            ok = test::WaitClosely([&] { return SelectedCount(big) == kLargeList; }, 60s);
            const double del = ok ? KeyToRepaint(big, {}, VK_DELETE, [&] { return big.Count() == 0; }) : -1;
            deletes.push_back(del);
            // The undo brings back all 1,000,000 songs, so "All songs" is timed on a list of the
            // same length. Its own time is not kept; a negative one ends the run.
            ok = del >= 0 && KeyToRepaint(big, {VK_CONTROL}, 'Z', [&] { return big.Count() == kLargeList; }) >= 0;
            const double clear =
                ok ? KeyToRepaint(big, {VK_CONTROL, VK_SHIFT}, VK_DELETE, [&] { return big.Count() == 0; }) : -1;
            clears.push_back(clear);
            // Undone again because the block steps below need the full list.
            ok = clear >= 0 && KeyToRepaint(big, {VK_CONTROL}, 'Z', [&] { return big.Count() == kLargeList; }) >= 0;
        }
        // A block of 10,000 in the middle, chosen with a click and a Shift+click, moved up a place.
        if (ok) {
            // The block is rows 500,000 to 509,999; the Shift+click lands on its last row, kFirst
            // + kBlock - 1.
            constexpr int kFirst = kLargeList / 2, kBlock = 10000;
            Sleep(GetDoubleClickTime() + 50);
            test::Click(big.Screen(big.RowPoint(kFirst)));
            ok = test::WaitClosely([&] { return big.Selected() == kFirst; }, 20s);
            Sleep(GetDoubleClickTime() + 50);
            test::ClickWithKeys(big.Screen(big.RowPoint(kFirst + kBlock - 1)), {VK_SHIFT});
            ok = ok && test::WaitClosely([&] { return SelectedCount(big) == kBlock; }, 60s);
            big.FinishPainting();
            // Asked from just above it: LVNI_SELECTED from the first row walks half a million rows under Wine.
            const auto moved = [&] {
                // The search begins after the index given. From 499,997 it looks at 499,998 first,
                // and finds 499,999 once the block has moved; before that, the first selected row
                // it meets is 500,000.
                return SendMessageW(big.List(), LVM_GETNEXTITEM, kFirst - 3, LVNI_SELECTED) == kFirst - 1;
            };
            const double up = ok ? KeyToRepaint(big, {VK_MENU}, VK_UP, moved) : -1;
            block.push_back(up);
            ok = up >= 0;
        }
        // A block of 10,000 from the sixth row, dragged by its first song to the top: from the release to the
        // list repainted with it there.
        if (ok) {
            constexpr int kFrom = 5, kBlock = 10000;
            Sleep(GetDoubleClickTime() + 50);
            test::Click(big.Screen(big.RowPoint(kFrom)));
            // Both are checked, so that the 10,000 rows selected by the step before are known to
            // be cleared.
            ok = test::WaitClosely([&] { return big.Selected() == kFrom && SelectedCount(big) == 1; }, 20s);
            Sleep(GetDoubleClickTime() + 50);
            test::ClickWithKeys(big.Screen(big.RowPoint(kFrom + kBlock - 1)), {VK_SHIFT});
            ok = ok && test::WaitClosely([&] { return SelectedCount(big) == kBlock; }, 60s);
            // The order matters: top is asked first, and from is then measured with the list
            // scrolled back.
            const POINT top = big.RowPoint(0), from = big.RowPoint(kFrom);  // the list back at its top
            const std::wstring moving = big.Title(kFrom);
            const int rowHeight = big.RowPoint(1).y - top.y;
            // A quarter of a row above row 0's point, for a drop before the first song: with rows
            // 16 pixels high, 4 pixels higher.
            const POINT to = big.Screen({top.x, top.y - rowHeight / 4});
            Sleep(GetDoubleClickTime() + 50);
            test::MoveMouse(big.Screen(from));
            test::MouseEvent(MOUSEEVENTF_LEFTDOWN, big.Screen(from));
            Sleep(50);
            // Ten small moves take the pointer to the target's height, as a hand would. From y 90
            // to y 10, step 5 is at 50. The x swings by 6 pixels, so each step is a real move even
            // where y hardly changes.
            for (int step = 1; step <= 10; ++step) {
                const POINT at = big.Screen(from);
                test::MouseEvent(0, {at.x + (step % 2) * 6, at.y + (to.y - at.y) * step / 10});
                Sleep(15);
            }
            test::MouseEvent(0, to);
            Sleep(15);
            // Painting caused by the drag itself is finished before the clock starts, so it is not
            // charged to the drop.
            big.FinishPainting();
            const double start = NowMs();
            test::MouseEvent(MOUSEEVENTF_LEFTUP, to);
            // The button is released above even when ok is already false, so it is never left held
            // down; only the wait is skipped then.
            const bool dropped = ok && test::WaitClosely([&] { return big.Title(0) == moving; }, 20s);
            // The repaint is finished before the clock is read, so it is part of the time.
            big.FinishPainting();
            drags.push_back(dropped ? NowMs() - start : -1);
            ok = dropped;
        }
        Progress(
            "  selection %d: Ctrl+A %.2f (told %.0f), click %.2f (told %.0f), Shift+End %.2f (told %.0f), "
            "delete all selected %.2f, All songs %.2f, block up %.2f ms\n",
            run, all.empty() ? -1 : all.back(), allTold.empty() ? -1 : allTold.back(),
            click.empty() ? -1 : click.back(), clickTold.empty() ? -1 : clickTold.back(),
            shiftEnd.empty() ? -1 : shiftEnd.back(), shiftEndTold.empty() ? -1 : shiftEndTold.back(),
            deletes.empty() ? -1 : deletes.back(), clears.empty() ? -1 : clears.back(),
            block.empty() ? -1 : block.back());
        big.Close();
    }
    if (!ok) Progress("  a step of the selection rows failed; the rows it left out show as failed\n");
    // One failed run fails the whole figure: the median of 8 and -1 would otherwise look like a
    // fast time.
    const auto figure = [&](const std::vector<double>& times) {
        const bool failed = times.empty() || std::any_of(times.begin(), times.end(), [](double t) { return t < 0; });
        return failed ? -1.0 : Median(times);
    };
    // A limit of 0 means no goal: the row is met as soon as it was measured. Otherwise the time
    // must be under the limit.
    const auto add = [&](const char* what, const std::vector<double>& times, const char* goal, double limit) {
        const double ms = figure(times);
        rows.push_back({what, Ms(ms), "", "", goal, ms >= 0 && (limit <= 0 || ms < limit)});
    };
    add("Ctrl+A on 1,000,000, from the key to the list repainted", all, "< 10 ms", 10);
    add("... until the list view reports every row selected (a screen reader's count)", allTold, "", 0);
    add("a plain click after Ctrl+A on 1,000,000, repainted", click, "", 0);
    add("... until the list view reports one row selected", clickTold, "", 0);
    add("Shift+End from the first row of 1,000,000, repainted", shiftEnd, "< 10 ms", 10);
    add("... until the list view reports every row selected", shiftEndTold, "", 0);
    const double clear = figure(clears);
    char goal[64];
    std::snprintf(goal, sizeof goal, "<= All songs (%s)", Ms(clear).c_str());
    const double del = figure(deletes);
    // Met leaves a tenth above the floor: with "All songs" at 20 ms, up to 22 ms passes. The ratio
    // needs a floor above zero to divide by.
    rows.push_back({"Delete of every song after Ctrl+A on 1,000,000, repainted", Ms(del), Ms(clear),
                    del >= 0 && clear > 0 ? Ratio(del, clear) : "", goal,
                    del >= 0 && clear >= 0 && del <= clear * 1.1});
    add("Alt+Up of a selected block of 10,000 in 1,000,000, repainted", block, "< 20 ms", 20);
    add("a drag of 10,000 selected songs to the top of 1,000,000, from the release to the list repainted", drags,
        "< 50 ms", 50);
}

// The playlist's own work for many selected songs on 1,000,000, in this process: what the window adds to it
// is in the rows above. The memory the selection and the undo of a scattered delete hold.
void SelectionModelRows(const Setup& setup, std::vector<Row>& rows) {
    // Built once, outside the timed parts; each playlist below gets a copy, so every run starts
    // from the same songs.
    SongStore songs;
    songs.Reserve(kLargeList);
    for (std::size_t i = 0; i < kLargeList; ++i) songs.AddFile(Widen(SongLine(i)));
    std::vector<double> deletes, undos, moves, drags, dragUndos;
    std::size_t selectionBytes = 0, heldBytes = 0;
    for (int run = 0; run < setup.runs; ++run) {
        Playlist list;
        list.Append(SongStore(songs));
        // Every even place, so no two selected songs are neighbours and the delete cannot take
        // them as one block.
        for (std::size_t i = 0; i < kLargeList; i += 2) list.ToggleSelected(i);
        selectionBytes = list.SelectedSongs().Bytes();
        // Read with the selection already made, so the difference taken after the delete is what
        // the delete itself adds.
        const std::size_t before = list.HeldBytes();
        double start = NowMs();
        list.MenuDel();
        deletes.push_back(NowMs() - start);
        heldBytes = list.HeldBytes() - before;
        start = NowMs();
        list.Undo();
        undos.push_back(NowMs() - start);
        // The undo must bring back the songs and the selection, 1,000,000 and 500,000; if not, the
        // delete's time becomes -1 and its row fails.
        if (list.Count() != kLargeList || list.SelectedCount() != kLargeList / 2) deletes.back() = -1;

        Playlist blocks;
        blocks.Append(SongStore(songs));
        blocks.Select(kLargeList / 2);
        blocks.SelectRange(kLargeList / 2 + 9999, false);
        start = NowMs();
        blocks.MovePLe(-1);
        moves.push_back(NowMs() - start);
        // The last 10,000, places 990,000 to 999,999, so the move to 0 crosses the whole list.
        blocks.Select(kLargeList - 10000);
        blocks.SelectRange(kLargeList - 1, false);
        start = NowMs();
        blocks.MoveSelectionTo(0);
        drags.push_back(NowMs() - start);
        start = NowMs();
        blocks.Undo();
        dragUndos.push_back(NowMs() - start);
        Progress(
            "  selection model %d: scattered delete %.1f, undo %.1f, block up %.2f, drag to top %.1f, undo %.1f ms\n",
            run, deletes.back(), undos.back(), moves.back(), drags.back(), dragUndos.back());
    }
    const auto add = [&](const char* what, const std::vector<double>& times, const char* goal, double limit) {
        const bool failed = times.empty() || std::any_of(times.begin(), times.end(), [](double t) { return t < 0; });
        const double ms = failed ? -1 : Median(times);
        rows.push_back({what, Ms(ms), "", "", goal, !failed && ms < limit});
    };
    add("the playlist alone: Delete of every other song of 1,000,000 (500,000 selected)", deletes, "< 100 ms", 100);
    add("the playlist alone: its undo", undos, "< 100 ms", 100);
    add("the playlist alone: a selected block of 10,000 moved up a place", moves, "< 20 ms", 20);
    add("the playlist alone: the last 10,000 dragged to the top", drags, "< 50 ms", 50);
    add("the playlist alone: that drag undone", dragUndos, "< 50 ms", 50);
    char bytes[64];
    std::snprintf(bytes, sizeof bytes, "%.0f KB", static_cast<double>(selectionBytes) / 1024);
    // 1,000,000 / 8 is 125,000 bytes, about 122 KB; 64 bytes more are allowed beside the bits.
    rows.push_back({"memory of the selection of 1,000,000 (every other song)", bytes, "", "",
                    "<= a bit a song (122 KB)", selectionBytes <= kLargeList / 8 + 64});
    std::snprintf(bytes, sizeof bytes, "%.1f MB", static_cast<double>(heldBytes) / kMiB);
    // Shown for information, with no limit to meet. The buffer can be used again because the row
    // above holds its own string.
    rows.push_back({"memory the undo of that delete keeps (its songs' slots, places and selection)", bytes, "", "",
                    "the removed songs and their places", true});
}

}  // namespace veltra::bench
