// A song dragged in 100,000.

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

// A song dragged with the mouse three rows up in the middle of 100,000: from the release until the list
// shows it at its new place, painted. The floor: the longest move a drop can make, a song taken from the
// first place to the last of a store of 100,000 in this process, the program's own SongStore::Move.
void DragRows(const Setup& setup, std::vector<Row>& rows) {
    constexpr int kDraggedRow = kSmallList / 2;
    constexpr int kLandsAt = kDraggedRow - 3;
    SongStore store;
    store.Reserve(kSmallList);
    for (std::size_t i = 0; i < kSmallList; ++i) {
        const std::wstring path = Widen(SongLine(i));
        store.Add(path.substr(path.rfind(L'\\') + 1), path);
    }
    std::vector<double> moves;
    for (int run = 0; run < setup.runs * 4; ++run) {
        const double start = NowMs();
        store.Move(0, kSmallList - 1);
        moves.push_back(NowMs() - start);
        store.Move(kSmallList - 1, 0);
    }
    const double floor = Median(moves);

    const std::wstring list = setup.work + L"songs-" + std::to_wstring(kSmallList) + L".m3u";
    std::vector<double> drops, stays;
    Program program;
    bool ok = program.Start(setup.program) && program.Load(list, kSmallList);
    // Pressed on the dragged row, moved in steps past the drag distance to the upper quarter of the row
    // `over`, and let go there: the milliseconds from the release until done() holds, painted.
    const auto drag = [&](int over, const std::function<bool()>& done) {
        Sleep(GetDoubleClickTime() + 50);
        const POINT from = program.Screen(program.RowPoint(kDraggedRow));
        POINT to = program.Screen(program.RowPoint(over));
        to.y -= (program.RowPoint(kLandsAt + 1).y - program.RowPoint(kLandsAt).y) / 4;
        test::MoveMouse(from);
        test::MouseEvent(MOUSEEVENTF_LEFTDOWN, from);
        Sleep(50);
        for (int step = 1; step <= 10; ++step) {
            test::MouseEvent(0, {from.x + (step % 2) * 6, from.y + (to.y - from.y) * step / 10});
            Sleep(15);
        }
        test::MouseEvent(0, to);
        Sleep(15);
        program.FinishPainting();
        const double start = NowMs();
        test::MouseEvent(MOUSEEVENTF_LEFTUP, to);
        if (!test::WaitClosely(done, 20000ms)) return -1.0;
        program.FinishPainting();
        return NowMs() - start;
    };
    for (int run = 0; ok && run < setup.runs; ++run) {
        drops.push_back(drag(kLandsAt, [&] { return program.Selected() == kLandsAt; }));
        test::TapChord({VK_CONTROL}, 'Z');
        ok = drops.back() >= 0 && test::WaitClosely([&] { return program.Selected() == kDraggedRow; }, 20000ms);
        // Let go over its own place: the release, the pointer let go and the line taken away, no move.
        stays.push_back(drag(kDraggedRow, [] { return true; }));
        ok = ok && program.Selected() == kDraggedRow;
        Progress("  drag %d: drop %.2f ms, no move %.2f ms\n", run, drops.back(), stays.back());
    }
    program.Close();
    const bool failed = !ok || drops.empty();
    const double figure = failed ? -1 : Median(drops);
    rows.push_back({"A drag's drop in 100,000, from the release to the list repainted", Ms(figure), Ms(floor),
                    failed ? "" : Ratio(figure, floor), "< 16 ms", !failed && figure < 16});
    const double stay = failed ? -1 : Median(stays);
    rows.push_back({"A release over the song's own place (nothing moves), repainted", Ms(stay), "", "", "", !failed});
}

}  // namespace veltra::bench
