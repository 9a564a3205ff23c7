// The program's start against the least window program's.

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

// Starts the program and the minimal window in turn within each pass, so both medians come from
// the same conditions on the machine.
void StartRow(const Setup& setup, std::vector<Row>& rows) {
    std::vector<double> figures, floors;
    // With 5 runs the loop makes 6 passes and keeps 5 times of each.
    for (int run = -1; run < setup.runs; ++run) {  // run -1 warms the caches and is not counted
        double ms;
        {
            // The inner block destroys this object before the minimal window is started and timed;
            // the same holds the other way round.
            test::WindowedProcess program;
            ms = program.Start(setup.program, L"VeltraPlaylistMain");
        }
        if (run >= 0) figures.push_back(ms);
        {
            test::WindowedProcess minimal;
            ms = minimal.Start(setup.minimal, L"VeltraBenchMinimal");
        }
        if (run >= 0) floors.push_back(ms);
        if (run >= 0) Progress("  start %d: %.1f ms (minimal window %.1f ms)\n", run, figures.back(), floors.back());
    }
    // A single negative time fails the row, since a median could hide it.
    const bool failed = std::any_of(figures.begin(), figures.end(), [](double ms) { return ms < 0; });
    const double figure = failed ? -1 : Median(figures);
    const double floor = Median(floors);
    // With a floor of 100 ms, a start of up to 150 ms is met.
    rows.push_back({"start-up: process start until the window is visible and painted", Ms(figure), Ms(floor),
                    failed ? "" : Ratio(figure, floor), "ratio <= 1.5", !failed && figure <= 1.5 * floor});
}

}  // namespace veltra::bench
