// The hand-off file written for a double-click on 100,000 songs.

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

// The floor and the program do the same job in turn: both write the songs from the selected row to
// the end of the list, the floor into its own file. Each run checks the hand-off by size alone;
// its bytes are compared once, after the last run.
void HandOffRow(const Setup& setup, std::vector<Row>& rows) {
    const std::wstring list = setup.work + L"songs-" + std::to_wstring(kSmallList) + L".m3u";
    const std::wstring floorOut = setup.work + L"floor-handoff.txt";
    const std::vector<std::string> lines = SongLines(kSmallList);
    const long long expected = static_cast<long long>(Joined(lines, kEditedRow).size());
    std::vector<double> figures, floors;
    Program program;
    bool ok = program.Start(setup.program) && program.Load(list, kSmallList);
    const POINT row = ok ? program.ListRowPoint(kEditedRow) : POINT{};
    if (ok) {
        program.SendListClick(row);
        program.FinishPainting();
        ok = program.Selected() == kEditedRow;
    }
    if (!ok) Progress("  the list was not loaded, or its 10th row not selected (%d)\n", program.Selected());
    for (int run = 0; ok && run < setup.runs; ++run) {
        double start = NowMs();
        // The join lies inside the timed part, so the floor covers building the text as well as
        // writing it.
        const std::string text = Joined(lines, kEditedRow);
        ok = WriteBytes(floorOut, text);
        floors.push_back(NowMs() - start);

        // A short file stands there before each run, as the previous hand-off would.
        WriteBytes(setup.handOff, "C:\\previous.mp3\r\n");
        start = NowMs();
        program.SendListDoubleClick(row);
        program.FinishPainting();
        const double ms = NowMs() - start;
        // The size is read once, with no waiting, so the hand-off must be complete when
        // FinishPainting returns. The file put there beforehand is 17 bytes long, so a
        // double-click that wrote nothing fails here.
        ok = ok && FileSize(setup.handOff) == expected;
        if (!ok) Progress("  the hand-off holds %lld bytes, not %lld\n", FileSize(setup.handOff), expected);
        figures.push_back(ok ? ms : -1);
        Progress("  hand-off %d: %.2f ms (floor %.2f ms)\n", run, figures.back(), floors.back());
    }
    if (ok) {
        // The right size could still hide wrong lines. ReadBytes gives an optional, and an empty
        // one equals no string, so an unreadable hand-off fails too.
        ok = test::ReadBytes(setup.handOff) == Joined(lines, kEditedRow);
    }
    program.Close();
    DeleteFileW(floorOut.c_str());
    const double figure = ok ? Median(figures) : -1;
    const double floor = Median(floors);
    rows.push_back({"double-click the 10th of 100,000 songs: hand-off of 99,991 lines written", Ms(figure), Ms(floor),
                    ok ? Ratio(figure, floor) : "", "ratio <= 1.5", ok && figure <= 1.5 * floor});
}

}  // namespace veltra::bench
