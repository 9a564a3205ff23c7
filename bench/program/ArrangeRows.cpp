// The Arrange commands on 1,000,000 songs, and Remove missing files on 100,000 real files.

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

// A command sent to the window as its WM_COMMAND (the submenu's item does just that), until the list is
// repainted.
double CommandToRepaint(const Program& program, UINT command) {
    const double start = NowMs();
    SendMessageW(program.Window(), WM_COMMAND, command, 0);
    program.FinishPainting();
    return NowMs() - start;
}

template <typename Work>
double Timed(Work work) {
    const double start = NowMs();
    work();
    return NowMs() - start;
}

}  // namespace

// The Arrange commands on 1,000,000 songs. Each run shuffles the list (a sort of a list in order would
// change nothing), sorts it by title and by path and reverses it, undoing each, then undoes the shuffle.
// Floors, on the same songs in this process: a hash set of every path (string_view, no copies) for
// Remove duplicates, and std::stable_sort of the positions with the sorts' own comparator (CompareNatural
// on the titles or the paths, already at hand) from the same shuffled order.
void ArrangeRows(const Setup& setup, std::vector<Row>& rows) {
    const std::wstring list = setup.work + L"songs-" + std::to_wstring(kLargeList) + L".m3u";
    const std::vector<std::string> lines = SongLines(kLargeList);
    if (FileSize(list) <= 0) WriteBytes(list, Joined(lines, 0));
    SongStore songs;
    for (const std::string& line : lines) songs.AddFile(Widen(line));
    std::vector<std::wstring> titles(songs.Size());
    std::vector<std::wstring_view> paths(songs.Size());
    for (std::size_t i = 0; i < songs.Size(); ++i) {
        titles[i] = songs.Title(i);
        paths[i] = songs.Path(i);
    }
    std::vector<double> hashFloors, titleFloors, pathFloors;
    for (int run = 0; run < setup.runs; ++run) {
        hashFloors.push_back(Timed([&] {
            std::unordered_set<std::wstring_view> seen;
            seen.reserve(paths.size());
            for (std::wstring_view path : paths) seen.insert(path);
        }));
        std::vector<std::uint32_t> order = Shuffled(songs.Size(), 1000 + static_cast<std::uint64_t>(run));
        std::vector<std::uint32_t> byTitle = order, byPath = order;
        titleFloors.push_back(Timed([&] {
            std::stable_sort(byTitle.begin(), byTitle.end(), [&](std::uint32_t a, std::uint32_t b) {
                return CompareNatural(titles[a], titles[b]) < 0;
            });
        }));
        pathFloors.push_back(Timed([&] {
            std::stable_sort(byPath.begin(), byPath.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return CompareNatural(paths[a], paths[b]) < 0; });
        }));
        Progress("  floors %d: hash set %.1f, stable_sort titles %.1f, paths %.1f ms\n", run, hashFloors.back(),
                 titleFloors.back(), pathFloors.back());
    }

    std::vector<double> duplicates, shuffles, byTitles, byPaths, reverses;
    Program program;
    bool ok = program.Start(setup.program) && program.Load(list, kLargeList);
    const std::wstring first = ok ? program.Title(0) : L"";
    for (int run = 0; ok && run < setup.runs; ++run) {
        duplicates.push_back(CommandToRepaint(program, app::IDM_REMOVE_DUPLICATES));  // none: nothing to undo
        shuffles.push_back(CommandToRepaint(program, app::IDM_SHUFFLE));
        byTitles.push_back(CommandToRepaint(program, app::IDM_SORT_BY_TITLE));
        CommandToRepaint(program, app::IDM_UNDO);
        byPaths.push_back(CommandToRepaint(program, app::IDM_SORT_BY_PATH));
        CommandToRepaint(program, app::IDM_UNDO);
        reverses.push_back(CommandToRepaint(program, app::IDM_REVERSE));
        CommandToRepaint(program, app::IDM_UNDO);
        CommandToRepaint(program, app::IDM_UNDO);
        ok = program.Count() == kLargeList && program.Title(0) == first;
        Progress("  arrange %d: duplicates %.1f, shuffle %.1f, by title %.1f, by path %.1f, reverse %.1f ms\n", run,
                 duplicates.back(), shuffles.back(), byTitles.back(), byPaths.back(), reverses.back());
    }
    program.Close();
    const auto add = [&](const char* what, const std::vector<double>& times, const std::vector<double>& floors) {
        const bool failed = !ok || times.empty();
        const double figure = failed ? -1 : Median(times);
        const double floor = floors.empty() ? -1 : Median(floors);
        if (floors.empty()) {
            rows.push_back({what, Ms(figure), "", "", "< 50 ms", !failed && figure < 50});
        } else {
            rows.push_back({what, Ms(figure), Ms(floor), failed ? "" : Ratio(figure, floor), "ratio <= 2",
                            !failed && figure <= 2 * floor});
        }
    };
    add("Remove duplicates on 1,000,000 (none there), from the command to the list repainted; floor: a hash set "
        "of the paths",
        duplicates, hashFloors);
    add("Sort by title, 1,000,000 shuffled, repainted; floor: std::stable_sort, same comparator", byTitles,
        titleFloors);
    add("Sort by path, 1,000,000 shuffled, repainted; floor: std::stable_sort, same comparator", byPaths, pathFloors);
    add("Reverse 1,000,000, repainted", reverses, {});
    add("Shuffle 1,000,000, repainted", shuffles, {});
}

// Remove missing files on 100,000 real files in 1,000 folders, one in a hundred deleted, until the list is
// repainted without them, against one bare GetFileAttributesW of every path on one thread; meanwhile the
// window is sent WM_NULL every few milliseconds, and its longest answer is the longest pause.
void MissingRow(const Setup& setup, std::vector<Row>& rows) {
    const std::wstring root = setup.work + L"check\\";
    CreateDirectoryW(root.c_str(), nullptr);
    std::vector<std::wstring> paths;
    std::string m3u;
    for (int folder = 0; folder < 1000; ++folder) {
        const std::wstring dir = root + L"album " + std::to_wstring(folder) + L"\\";
        CreateDirectoryW(dir.c_str(), nullptr);
        for (int song = 0; song < 100; ++song) {
            paths.push_back(dir + std::to_wstring(song) + L" - Song of the day.mp3");
            HANDLE file = CreateFileW(paths.back().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
            for (wchar_t c : paths.back()) m3u.push_back(static_cast<char>(c));
            m3u += "\r\n";
        }
    }
    const std::wstring list = setup.work + L"check.m3u";
    WriteBytes(list, m3u);
    Program program;
    bool ok = program.Start(setup.program) && program.Load(list, static_cast<int>(paths.size()));
    for (std::size_t i = 50; i < paths.size(); i += 100) DeleteFileW(paths[i].c_str());
    const int kept = static_cast<int>(paths.size() - paths.size() / 100);

    std::vector<double> figures, floors, pauses;
    for (int run = -1; ok && run < setup.runs; ++run) {  // run -1 warms the caches and is not counted
        std::size_t present = 0;
        const double floor = Timed([&] {
            for (const std::wstring& path : paths)
                present += GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        });
        double longest = 0;
        const double start = NowMs();
        PostMessageW(program.Window(), WM_COMMAND, app::IDM_REMOVE_MISSING, 0);
        while (program.Count() != kept && NowMs() - start < 60000) {
            const double sent = NowMs();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(program.Window(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
            longest = std::max(longest, NowMs() - sent);
            Sleep(1);
        }
        program.FinishPainting();
        const double figure = NowMs() - start;
        ok = program.Count() == kept && present == static_cast<std::size_t>(kept);
        CommandToRepaint(program, app::IDM_UNDO);
        ok = ok && program.Count() == static_cast<int>(paths.size());
        Progress("  remove missing %d: %.1f ms (floor %.1f ms), longest pause %.1f ms\n", run, figure, floor, longest);
        if (run < 0) continue;
        figures.push_back(figure);
        floors.push_back(floor);
        pauses.push_back(longest);
    }
    program.Close();
    const double figure = ok ? Median(figures) : -1;
    const double floor = Median(floors);
    rows.push_back(
        {"Remove missing files on 100,000 local files (1,000 gone), from the command to the list "
         "repainted; floor: one GetFileAttributesW of each path, one thread",
         Ms(figure), Ms(floor), ok ? Ratio(figure, floor) : "", "ratio <= 1.3", ok && figure <= 1.3 * floor});
    const double pause = ok ? *std::max_element(pauses.begin(), pauses.end()) : -1;
    rows.push_back({"the window's longest pause while that check runs (WM_NULL answered)", Ms(pause), "", "",
                    "<= 50 ms", ok && pause <= 50});
}

}  // namespace veltra::bench
