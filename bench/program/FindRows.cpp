// Type-ahead and Find in 1,000,000 titles.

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

// Type-ahead and Find in 1,000,000 titles. The first song's title is the only one that starts with "Z" and
// holds "Zulu"; with the second song selected, a search forward for it goes round the whole list (a full
// pass), and one backward, or one for "S", finds it at the next row (near).
void FindRows(const Setup& setup, std::vector<Row>& rows) {
    const std::wstring list = setup.work + L"songs-find-" + std::to_wstring(kLargeList) + L".m3u";
    std::vector<std::string> lines = SongLines(kLargeList);
    lines[0] = "C:\\Music\\Zebra\\Zulu Dance.mp3";
    if (GetFileAttributesW(list.c_str()) == INVALID_FILE_ATTRIBUTES) WriteBytes(list, Joined(lines, 0));

    // The floor: the same titles, made beforehand, compared in this process as the program compares them.
    std::vector<std::wstring> titles;
    titles.reserve(lines.size());
    for (const std::string& line : lines) {
        wchar_t wide[200];
        const int n = MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), wide, 200);
        titles.push_back(SongTitle(std::wstring_view(wide, static_cast<std::size_t>(n))));
    }
    std::vector<double> findFloors, typeFloors;
    const auto floorOf = [&](const std::function<bool(const std::wstring&)>& matches) {
        const double start = NowMs();
        std::size_t found = 0;
        for (std::size_t i = 1; i <= titles.size(); ++i) {
            if (matches(titles[i % titles.size()])) {
                found = i % titles.size();
                break;
            }
        }
        const double took = NowMs() - start;
        return found == 0 ? took : -1.0;
    };
    for (int run = 0; run < setup.runs; ++run) {
        findFloors.push_back(floorOf([](const std::wstring& title) {
            return FindStringOrdinal(FIND_FROMSTART, title.data(), static_cast<int>(title.size()), L"zulu", 4, TRUE) >=
                   0;
        }));
        typeFloors.push_back(floorOf([](const std::wstring& title) {
            return !title.empty() && CompareStringOrdinal(title.data(), 1, L"z", 1, TRUE) == CSTR_EQUAL;
        }));
    }

    std::vector<double> typedNear, typedRound, foundNear, foundRound;
    Program program;
    bool ok = program.Start(setup.program) && program.Load(list, kLargeList);
    const auto selects = [&](int row) { return [&program, row] { return program.Selected() == row; }; };
    // By keys, which move the list's focus with its selection.
    const auto selectSecond = [&] {
        test::TapChord({}, VK_HOME);
        test::WaitClosely(selects(0), 10s);
        test::TapChord({}, VK_DOWN);
        const bool selected = test::WaitClosely(selects(1), 10s);
        program.FinishPainting();
        return selected;
    };
    if (!ok) Progress("  the list did not load\n");
    // The text to find, put in through the Find dialog, which then closes.
    HWND dialog = nullptr;
    if (ok && selectSecond()) {
        SetForegroundWindow(program.Window());
        test::TapChord({VK_CONTROL}, 'F');
        ok = test::WaitClosely([&] { return (dialog = test::FindDialog(L"Find", program.Pid())) != nullptr; }, 10s);
        if (ok) {
            SetForegroundWindow(dialog);
            test::TypeText(L"zulu");
            test::TapKey(VK_RETURN);  // Find Next: the dialog keeps the text only then
            ok = test::WaitClosely(selects(0), 20s);
            test::TapKey(VK_ESCAPE);
            ok = test::WaitClosely([&] { return !IsWindow(dialog); }, 10s) && ok;
        }
        SetForegroundWindow(program.Window());
        if (!ok) Progress("  the Find dialog did not find \"zulu\" (dialog %p, row %d)\n", dialog, program.Selected());
    }
    // Each search from the second song; the row it should end on.
    const auto search = [&](std::initializer_list<WORD> held, WORD vk, int row, std::vector<double>& times) {
        if (!ok) return;
        ok = selectSecond();
        const double took = ok ? KeyToRepaint(program, held, vk, selects(row)) : -1;
        if (took < 0) {
            Progress("  find: key %u did not end on row %d (row %d selected)\n", vk, row, program.Selected());
            ok = false;
            return;
        }
        times.push_back(took);
    };
    for (int run = 0; ok && run < setup.runs; ++run) {
        Sleep(600);  // the list's incremental search starts anew after a pause
        search({}, 'S', 2, typedNear);
        Sleep(600);
        search({}, 'Z', 0, typedRound);
        search({VK_SHIFT}, VK_F3, 0, foundNear);
        search({}, VK_F3, 0, foundRound);
        if (ok)
            Progress("  find %d: typed near %.2f, round %.1f; F3 near %.2f, round %.1f ms\n", run, typedNear.back(),
                     typedRound.back(), foundNear.back(), foundRound.back());
    }
    program.Close();
    const auto nearRow = [&](const char* what, const std::vector<double>& times) {
        const bool failed = !ok || times.empty();
        const double figure = failed ? -1 : Median(times);
        rows.push_back({what, Ms(figure), "", "", "< 10 ms", !failed && figure < 10});
    };
    const auto roundRow = [&](const char* what, const std::vector<double>& times, const std::vector<double>& floors) {
        const bool failed = !ok || times.empty();
        const double figure = failed ? -1 : Median(times);
        const double floor = Median(floors);
        rows.push_back({what, Ms(figure), Ms(floor), failed ? "" : Ratio(figure, floor), "ratio <= 2",
                        !failed && floor > 0 && figure <= 2 * floor});
    };
    nearRow("type-ahead in 1,000,000 titles, the match at the next row: key to list repainted", typedNear);
    roundRow("type-ahead round all 1,000,000 titles; floor: the titles made beforehand, compared in a loop", typedRound,
             typeFloors);
    nearRow("Shift+F3 in 1,000,000 titles, the match at the next row", foundNear);
    roundRow("F3 round all 1,000,000 titles; floor: the titles made beforehand, searched in a loop", foundRound,
             findFloors);
}

}  // namespace veltra::bench
