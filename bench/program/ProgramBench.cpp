// veltra-bench: measures the real program under Wine against floors taken in the same run, and prints
// the table of figures, floors, ratios and goals. Every figure is a median of several runs. Usage:
//   veltra-bench <work folder> <VeltraPlaylist.exe> <bench-minimal-window.exe> [runs [groups]]
// The work folder gets a copy of the program (its hand-off file lands beside it) and the playlists.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramBench.h"

namespace veltra::bench {
namespace {

void PrintTable(const std::vector<Row>& rows) {
    std::printf("| what | figure | floor | ratio | goal | met |\n|---|---|---|---|---|---|\n");
    for (const Row& row : rows) {
        std::printf("| %s | %s | %s | %s | %s | %s |\n", row.what.c_str(), row.figure.c_str(), row.floor.c_str(),
                    row.ratio.c_str(), row.goal.c_str(), row.met ? "yes" : "**no**");
    }
}

int Run(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: veltra-bench <work folder> <VeltraPlaylist.exe> <bench-minimal-window.exe> [runs]\n");
        return 2;
    }
    Setup setup;
    setup.work = argv[1];
    if (setup.work.back() != L'\\') setup.work += L'\\';
    CreateDirectoryW(setup.work.c_str(), nullptr);
    const std::wstring programFolder = setup.work + L"program\\";
    CreateDirectoryW(programFolder.c_str(), nullptr);
    setup.program = programFolder + L"VeltraPlaylist.exe";
    setup.handOff = programFolder + L"playlist.txt";
    setup.minimal = argv[3];
    if (argc > 4) setup.runs = std::max(1, _wtoi(argv[4]));
    if (!CopyFileW(argv[2], setup.program.c_str(), FALSE)) {
        std::fprintf(stderr, "cannot copy the program\n");
        return 2;
    }
    // A player that never runs: the window stays where it starts.
    WriteBytes(programFolder + L"Playlist.dat", "[Player]\r\nName=No player runs in this benchmark\r\n");

    std::vector<Row> rows;
    std::wstring menuNote;
    // The groups of rows, in the order they run; the 100,000-song playlist is written for those that read it.
    const struct {
        const wchar_t* name;
        const char* progress;
        bool readsSmallList;
        std::function<void()> run;
    } groups[] = {
        {L"load", "load 100,000", true, [&] { LoadRows(setup, kSmallList, setup.runs, rows); }},
        {L"large", "load 1,000,000", false,
         [&] { LoadRows(setup, kLargeList, std::max(3, setup.runs / 2 + 1), rows); }},
        {L"xspf", "load xspf", false, [&] { XspfLoadRow(setup, rows); }},
        {L"edit", "edits", true, [&] { EditRows(setup, rows, menuNote); }},
        {L"keys", "keys", true, [&] { KeyRows(setup, rows); }},
        {L"find", "find", false, [&] { FindRows(setup, rows); }},
        {L"drag", "drag", true, [&] { DragRows(setup, rows); }},
        {L"selection", "many selected, 1,000,000", false,
         [&] {
             SelectionRows(setup, rows);
             SelectionModelRows(setup, rows);
         }},
        {L"handoff", "hand-off", true, [&] { HandOffRow(setup, rows); }},
        {L"start", "start-up", false, [&] { StartRow(setup, rows); }},
        {L"arrange", "arrange 1,000,000", false, [&] { ArrangeRows(setup, rows); }},
        {L"missing", "remove missing files, 100,000", false, [&] { MissingRow(setup, rows); }},
    };
    // An optional list of groups to run, by name ("load,xspf"); all by default.
    const std::wstring only = argc > 5 ? argv[5] : L"";
    const auto wanted = [&](const wchar_t* name) { return only.empty() || only.find(name) != std::wstring::npos; };
    if (std::any_of(std::begin(groups), std::end(groups),
                    [&](const auto& g) { return g.readsSmallList && wanted(g.name); })) {
        WriteBytes(setup.work + L"songs-" + std::to_wstring(kSmallList) + L".m3u", Joined(SongLines(kSmallList), 0));
    }
    for (const auto& group : groups) {
        if (!wanted(group.name)) continue;
        Progress("%s\n", group.progress);
        group.run();
    }
    PrintTable(rows);
    if (!menuNote.empty()) std::printf("\n%ls\n", menuNote.c_str());
    const bool allMet = std::all_of(rows.begin(), rows.end(), [](const Row& row) { return row.met; });
    return allMet ? 0 : 1;
}

}  // namespace
}  // namespace veltra::bench

int wmain(int argc, wchar_t** argv) { return veltra::bench::Run(argc, argv); }
