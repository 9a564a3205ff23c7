// The keys on 100,000 songs, and the undo of "All songs" on 1,000,000.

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

// The keys on 100,000 songs, and the undo of "All songs" on 1,000,000.
void KeyRows(const Setup& setup, std::vector<Row>& rows) {
    const std::wstring list = setup.work + L"songs-" + std::to_wstring(kSmallList) + L".m3u";
    // One floor serves all six key rows below; the rows for 1,000,000 songs have none.
    const double floor = EraseFloor(setup.runs);
    std::vector<double> deletes, clears, ups, downs, undos, redos;
    Program program;
    bool ok = program.Start(setup.program) && program.Load(list, kSmallList);
    if (ok) {
        program.SendListClick(program.ListRowPoint(kEditedRow));
        program.FinishPainting();
        ok = program.Selected() == kEditedRow;
    }
    int count = kSmallList;
    // Both build the condition KeyToRepaint waits for. The number is captured by value because the
    // returned lambda outlives the call that made it.
    const auto shows = [&](int rowsShown) { return [&program, rowsShown] { return program.Count() == rowsShown; }; };
    const auto selects = [&](int row) { return [&program, row] { return program.Selected() == row; }; };
    for (int run = 0; ok && run < setup.runs; ++run) {
        // The delete is not undone, so the list is one shorter in every run: run 0 waits for
        // 99,999 rows, run 1 for 99,998. The clear, undo and redo that follow work on that shorter
        // list.
        deletes.push_back(KeyToRepaint(program, {}, VK_DELETE, shows(count - 1)));
        count -= 1;
        ups.push_back(KeyToRepaint(program, {VK_MENU}, VK_UP, selects(kEditedRow - 1)));
        // Moves the song back down, so the order and the selected row are again those the delete
        // left.
        downs.push_back(KeyToRepaint(program, {VK_MENU}, VK_DOWN, selects(kEditedRow)));
        clears.push_back(KeyToRepaint(program, {VK_CONTROL, VK_SHIFT}, VK_DELETE, shows(0)));
        undos.push_back(KeyToRepaint(program, {VK_CONTROL}, 'Z', shows(count)));
        redos.push_back(KeyToRepaint(program, {VK_CONTROL}, 'Y', shows(0)));
        // Not timed: the redo left the list empty, and the next run needs its songs and selection
        // back. The line below checks the selection.
        KeyToRepaint(program, {VK_CONTROL}, 'Z', shows(count));
        // Only a failed delete or a lost selection ends the loop here. A negative time in another
        // series is left for add, which fails that series' row.
        ok = program.Selected() == kEditedRow &&
             std::none_of(deletes.begin(), deletes.end(), [](double t) { return t < 0; });
        Progress("  keys %d: delete %.2f, up %.2f, down %.2f, clear %.2f, undo %.2f, redo %.2f ms\n", run,
                 deletes.back(), ups.back(), downs.back(), clears.back(), undos.back(), redos.back());
    }
    program.Close();
    const auto add = [&](const char* what, const std::vector<double>& times) {
        // One negative time fails the whole row, since a median could hide it: -1, 3 and 4 would
        // give 3.
        const bool failed =
            !ok || times.empty() || std::any_of(times.begin(), times.end(), [](double t) { return t < 0; });
        const double figure = failed ? -1 : Median(times);
        rows.push_back(
            {what, Ms(figure), Ms(floor), failed ? "" : Ratio(figure, floor), "< 5 ms", !failed && figure < 5});
    };
    add("Delete on the 10th of 100,000, from the key to the list repainted", deletes);
    add("Alt+Up in 100,000, repainted", ups);
    add("Alt+Down in 100,000, repainted", downs);
    add("Ctrl+Shift+Delete on 100,000, repainted", clears);
    add("Ctrl+Z of that clear, 100,000 back, repainted", undos);
    add("Ctrl+Y of it, repainted", redos);

    // "All songs" on 1,000,000 and its undo: the time to the list repainted and the working set it adds.
    const std::wstring large = setup.work + L"songs-" + std::to_wstring(kLargeList) + L".m3u";
    // The file has the name LoadRows gives its list of that length, so one already there is used
    // as it is.
    if (GetFileAttributesW(large.c_str()) == INVALID_FILE_ATTRIBUTES) {
        WriteBytes(large, Joined(SongLines(kLargeList), 0));
    }
    std::vector<double> bigUndos, growth;
    // Half the runs, but at least one: 5 runs give 2, and 1 gives 1 rather than 0. Each starts a
    // program of its own, so the memory one undo added does not count in the next run's starting
    // figure.
    for (int run = 0; run < std::max(1, setup.runs / 2); ++run) {
        Program big;
        if (!big.Start(setup.program) || !big.Load(large, kLargeList)) break;
        big.FinishPainting();
        test::TapChord({VK_CONTROL, VK_SHIFT}, VK_DELETE);
        // Leaving the loop keeps the runs already measured; the two rows fail outright only when
        // no run was completed.
        if (!test::WaitClosely([&] { return big.Count() == 0; }, std::chrono::milliseconds(20000))) break;
        big.FinishPainting();
        // Taken once the emptied list is painted, so the growth holds what the undo and its
        // repaint add, not the load or the clear.
        const std::size_t before = WorkingSet(big);
        const double undo = KeyToRepaint(big, {VK_CONTROL}, 'Z', [&] { return big.Count() == kLargeList; });
        const std::size_t after = WorkingSet(big);
        if (undo < 0) break;
        bigUndos.push_back(undo);
        // Both sizes become doubles before the subtraction because the working set can also
        // shrink, and an unsigned difference would wrap. From 200 MB to 206 MB gives +3.00; a
        // starting size of 0 gives 0 instead of a division by zero.
        growth.push_back(before ? 100.0 * (static_cast<double>(after) - static_cast<double>(before)) /
                                      static_cast<double>(before)
                                : 0);
        Progress("  undo of all songs on 1,000,000: %.2f ms, working set %+.2f%%\n", undo, growth.back());
        big.Close();
    }
    const bool bigOk = !bigUndos.empty();
    rows.push_back({"Ctrl+Z of \"All songs\" on 1,000,000, repainted", bigOk ? Ms(Median(bigUndos)) : "failed", "", "",
                    "< 20 ms", bigOk && Median(bigUndos) < 20});
    char grown[64];
    std::snprintf(grown, sizeof(grown), "%+.2f %%", bigOk ? Median(growth) : 0.0);
    rows.push_back(
        {"working set added by that undo", bigOk ? grown : "failed", "", "", "< 5 %", bigOk && Median(growth) < 5});
}

}  // namespace veltra::bench
