// The edits on 100,000 songs: the deletes, their undo, and a move.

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

// Chooses an item of the Delete popup by its access key; the time runs from the key until the list
// shows `expected` rows, painted. afterPopup gets the part of it after the popup was gone.
double DeleteThroughMenu(const Program& program, WORD key, int expected, std::vector<double>& afterPopup) {
    if (!program.ClickZoneForPopup(test::kDeleteZone)) {
        Progress("  the Delete popup did not open\n");
        return -1;
    }
    const double start = NowMs();
    test::TapKey(key);
    // Watching for the popup to close asks nothing of the program; the count is then asked once, and
    // that answer waits until the program is back in its message loop with the command done.
    test::WaitClosely([] { return test::OpenPopup() == nullptr; }, 10s);
    const double closed = NowMs();
    if (program.Count() != expected) {
        Progress("  the list shows %d rows, not %d\n", program.Count(), expected);
        return -1;
    }
    program.FinishPainting();
    const double end = NowMs();
    afterPopup.push_back(end - closed);
    return end - start;
}

}  // namespace

void EditRows(const Setup& setup, std::vector<Row>& rows, std::wstring& menuNote) {
    const std::wstring list = setup.work + L"songs-" + std::to_wstring(kSmallList) + L".m3u";
    const double floor = EraseFloor(setup.runs);
    std::vector<double> deletes, ups, downs, clears, menuAlone, clickAlone, deletesAfterPopup, clearsAfterPopup;
    Program program;
    bool ok = program.Start(setup.program) && program.Load(list, kSmallList);
    const POINT row = ok ? program.ListRowPoint(kEditedRow) : POINT{};
    if (ok) {
        program.SendListClick(row);
        program.FinishPainting();
        ok = program.Selected() == kEditedRow;
    }
    if (!ok) Progress("  the list was not loaded, or its 10th row not selected (%d)\n", program.Selected());
    int count = kSmallList;
    for (int run = 0; ok && run < setup.runs; ++run) {
        // Delete the 10th song: the next one moves up and takes the selection.
        const double deleted = DeleteThroughMenu(program, 'S', count - 1, deletesAfterPopup);
        ok = deleted >= 0 && program.Selected() == kEditedRow;
        if (!ok) Progress("  after the delete: row %d selected\n", program.Selected());
        count -= 1;
        deletes.push_back(ok ? deleted : -1);

        double start = NowMs();
        program.SendClick(test::kUpZone);
        program.FinishPainting();
        ups.push_back(NowMs() - start);
        ok = ok && program.Selected() == kEditedRow - 1;

        start = NowMs();
        program.SendClick(test::kDownZone);
        program.FinishPainting();
        downs.push_back(NowMs() - start);
        ok = ok && program.Selected() == kEditedRow;

        // A click where the skin has no button: what a click and the repaint cost around Up and Down.
        start = NowMs();
        program.SendClick(test::kNoZone);
        program.FinishPainting();
        clickAlone.push_back(NowMs() - start);

        // The popup opened and closed with Esc: what the menu itself costs around a command.
        if (program.ClickZoneForPopup(test::kDeleteZone)) {
            start = NowMs();
            test::TapKey(VK_ESCAPE);
            test::WaitClosely([] { return test::OpenPopup() == nullptr; }, 5s);
            program.FinishPainting();
            menuAlone.push_back(NowMs() - start);
        }
        Progress("  edit %d: delete %.2f, up %.2f, down %.2f ms\n", run, deletes.back(), ups.back(), downs.back());
    }
    for (int run = 0; ok && run < setup.runs; ++run) {
        if (run > 0) ok = program.Load(list, kSmallList);
        const double cleared = ok ? DeleteThroughMenu(program, 'A', 0, clearsAfterPopup) : -1;
        clears.push_back(cleared);
        ok = cleared >= 0;
        Progress("  clear %d: %.2f ms\n", run, cleared);
    }
    program.Close();
    const auto add = [&](const char* what, const std::vector<double>& times) {
        const bool failed = !ok || times.empty();
        const double figure = failed ? -1 : Median(times);
        rows.push_back(
            {what, Ms(figure), Ms(floor), failed ? "" : Ratio(figure, floor), "< 5 ms", !failed && figure < 5});
    };
    add("delete the selected (10th) song of 100,000, from its menu key to the list repainted", deletes);
    add("move it up (Up clicked) in 100,000, repainted", ups);
    add("move it down (Down clicked) in 100,000, repainted", downs);
    add("clear 100,000 (Delete > All songs), from its menu key to the list repainted", clears);
    wchar_t note[480];
    swprintf(note, 480,
             L"Opening the Delete popup and closing it with Esc, nothing chosen, takes %.2f ms from the key; of the "
             L"delete and the clear, %.2f and %.2f ms come after the popup is gone; a click where the skin has no "
             L"button, with the repaint, takes %.2f ms.",
             Median(menuAlone), deletesAfterPopup.empty() ? -1.0 : Median(deletesAfterPopup),
             clearsAfterPopup.empty() ? -1.0 : Median(clearsAfterPopup), Median(clickAlone));
    menuNote = note;
}

}  // namespace veltra::bench
