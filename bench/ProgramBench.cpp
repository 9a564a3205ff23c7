// veltra-bench: measures the real program under Wine against floors taken in the same run, and prints
// the table of figures, floors, ratios and goals. Every figure is a median of several runs. Usage:
//   veltra-bench <work folder> <VeltraPlaylist.exe> <bench-minimal-window.exe> [runs [rows]]
// The work folder gets a copy of the program (its hand-off file lands beside it) and the playlists.

#include <windows.h>
#include <psapi.h>
#include <commctrl.h>

#include <initguid.h>  // IID_IXmlReader is defined in this file

#include <objidl.h>
#include <shlwapi.h>
#include <xmllite.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <cwchar>
#include <functional>
#include <initializer_list>
#include <iterator>

#include "playlist/Titles.h"
#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"
#include "app/Resources.h"
#include "playlist/Arrange.h"
#include "playlist/Playlist.h"
#include "playlist/SongStore.h"
#include "app/Layout.h"
#include "support/Dialogs.h"
#include <unordered_set>

namespace veltra::bench {
namespace {

// The labels of the rows spell these sizes out ("100,000", "1,000,000", "99,991 lines"), and the
// playlists' file names are built from them, so a change here has to be carried into the labels.
constexpr int kSmallList = 100000;
constexpr int kLargeList = 1000000;
constexpr int kEditedRow = 9;  // the 10th song
constexpr double kMiB = 1024.0 * 1024.0;

using test::FileSize;
using test::NowMs;
using test::Program;
using test::WriteBytes;
using namespace std::chrono_literals;

// ---- inputs ------------------------------------------------------------------------------------

// A song's path as a music library names it, about 55 bytes; one in fifty holds a letter of the code
// page outside ASCII, so the file is ANSI text and not UTF-8.
std::string SongLine(std::size_t i) {
    // The lines come to 55 or 56 characters, well inside the buffer; snprintf would cut a longer
    // one instead of running past it.
    char line[160];
    // For i = 4321 this gives "C:\Music\The Artist 0021\Album 16\02 - Song 0004321.mp3": 4321 /
    // 200 = 21, 4321 / 20 = 216 and so album 16, 4321 % 20 + 1 = 2. The seven-digit number makes
    // each path different, which the duplicates row relies on. The space after \xE9 also ends the
    // hex escape.
    std::snprintf(line, sizeof line, "C:\\Music\\%s %04u\\Album %02u\\%02u - Song %07u.mp3",
                  i % 50 == 0 ? "Caf\xE9 Artist" : "The Artist", static_cast<unsigned>(i / 200 % 10000),
                  static_cast<unsigned>(i / 20 % 100), static_cast<unsigned>(i % 20 + 1), static_cast<unsigned>(i));
    return line;
}

// The same count gives the same lines each time, so the groups can build them anew and compare
// them with a file written by another group.
std::vector<std::string> SongLines(std::size_t count) {
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) lines.push_back(SongLine(i));
    return lines;
}

// The text of the lines from `first` on, each ended by CR LF, the last one too. Two passes: the
// first adds up the sizes so that the text is allocated once. With first = 9 and 100,000 lines it
// is the 99,991 lines a hand-off from the 10th song must hold.
std::string Joined(const std::vector<std::string>& lines, std::size_t first) {
    std::size_t size = 0;
    for (std::size_t i = first; i < lines.size(); ++i) size += lines[i].size() + 2;
    std::string text;
    text.reserve(size);
    for (std::size_t i = first; i < lines.size(); ++i) {
        text += lines[i];
        text += "\r\n";
    }
    return text;
}

// ---- statistics and the table --------------------------------------------------------------------

double Median(std::vector<double> values) {
    // No values give -1, the mark of failure that Ms prints as "failed".
    if (values.empty()) return -1;
    // The vector came by value, so sorting it leaves the caller's times in the order of the runs.
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // An even count takes the mean of the middle two: 2, 4, 6 and 10 ms give 5 ms.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One line of the table, its cells already formatted; an empty string leaves a cell blank. met is
// kept apart from the text, since Run makes the exit code from it.
struct Row {
    std::string what;
    std::string figure;
    std::string floor;
    std::string ratio;
    std::string goal;
    bool met;
};

// Two decimals below 10 ms and none from there on: 4.321 prints as "4.32 ms", 43.21 as "43 ms".
// Negative times mean failure throughout this program and print as "failed".
std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, ms < 10 ? "%.2f ms" : "%.0f ms", ms);
    return ms < 0 ? "failed" : text;
}

// A failure mark of -1 would print here as an ordinary number, so the callers leave the cell empty
// when the figure failed.
std::string Ratio(double figure, double floor) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", figure / floor);
    return text;
}

// The unit is 1024 * 1024 bytes, in the goals as in the figures, so the two can be compared.
std::string Mb(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", bytes / kMiB);
    return text;
}

// Goes to stderr, so that stdout holds the table alone and can be sent to a file. The flush shows
// each line at once during runs that take minutes.
void Progress(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
}

// ---- the rows ----------------------------------------------------------------------------------

struct Setup {
    // Paths are joined to this by plain concatenation, so the backslash at its end is needed; Run
    // adds it.
    std::wstring work;     // with its trailing backslash
    std::wstring program;  // the copy in work
    std::wstring minimal;
    // The playlist.txt beside the copied program. The benchmark deletes it or writes over it
    // before the runs that check it.
    std::wstring handOff;
    int runs = 5;
};

// Reading the file, splitting it into lines and writing them back out.
double LoadFloor(const std::wstring& list, const std::wstring& out) {
    // The clock covers the read, the split and the write. A failed read or write gives -1.
    const double start = NowMs();
    const auto read = test::ReadBytes(list);
    if (!read) return -1;
    const std::string& bytes = *read;
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = bytes.find('\n', begin);
        // A last line without a line feed runs to the end of the text.
        if (end == std::string::npos) end = bytes.size();
        // Drops the carriage return of a CR LF pair: for "a\r\n" end is 2 and stop is 1. The test
        // end > begin keeps an empty line from looking at a byte of the line before it.
        const std::size_t stop = end > begin && bytes[end - 1] == '\r' ? end - 1 : end;
        lines.emplace_back(bytes, begin, stop - begin);
        begin = end + 1;
    }
    std::string text;
    text.reserve(bytes.size());
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    if (!WriteBytes(out, text)) return -1;
    return NowMs() - start;
}

// ms stays at -1 unless the load was finished and checked; peak is filled in after a failed load
// too, once the program has run that far.
struct LoadResult {
    double ms = -1;
    std::size_t peak = 0;
};

// A fresh program loads the list through File/Open; the time runs from confirming the dialog until the
// list shows every row, painted, and the hand-off file holds every line.
LoadResult LoadOnce(const Setup& setup, const std::wstring& list, int count, long long handOffSize,
                    const std::wstring& firstTitle) {
    LoadResult result;
    // A file left by the run before would have the right size already and end the wait below too
    // early.
    DeleteFileW(setup.handOff.c_str());
    Program program;
    if (!program.Start(setup.program)) return result;
    HWND dialog = program.PrepareLoad(list);
    if (!dialog) return result;
    const double start = NowMs();
    // Posted and not sent, so this returns at once and the polling below starts while the program
    // is loading.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    // Both must hold: the row count alone can be right before the hand-off is written, and the
    // file alone before the list is filled. After 180 seconds done is false and the load counts as
    // failed.
    const bool done =
        test::WaitClosely([&] { return program.Count() == count && FileSize(setup.handOff) == handOffSize; }, 180s);
    program.FinishPainting();
    // Taken before the title is asked for, so that question is not part of the time.
    const double ms = NowMs() - start;
    const std::wstring title = program.Title(0);
    // Count and file size can be right with garbled text; the first title shows that the lines
    // were read as songs.
    if (done && title == firstTitle) {
        result.ms = ms;
    } else {
        Progress("  load failed: %d rows, hand-off %lld bytes of %lld, first title \"%ls\"\n", program.Count(),
                 FileSize(setup.handOff), handOffSize, title.c_str());
    }
    result.peak = program.PeakWorkingSet();
    program.Close();
    return result;
}

// Writes the playlist, then times floor and program in turn, so that a slow spell of the machine
// touches both. The 1,000,000-line file is left in the work folder, where other groups use it
// again.
void LoadRows(const Setup& setup, int count, int runs, std::vector<Row>& rows) {
    const std::wstring list = setup.work + L"songs-" + std::to_wstring(count) + L".m3u";
    const std::wstring floorOut = setup.work + L"floor-out.m3u";
    const std::vector<std::string> lines = SongLines(static_cast<std::size_t>(count));
    if (!WriteBytes(list, Joined(lines, 0))) {
        // A failed row is still added, with met false, so that the table shows it and the exit
        // code is not 0.
        rows.push_back({"load (cannot write input)", "failed", "", "", "", false});
        return;
    }
    // The hand-off is expected to hold the same lines with the same ends, so its size must equal
    // the playlist's.
    const long long size = FileSize(list);
    // The first path ends in "01 - Song 0000000.mp3": the title is expected without the track
    // number and the extension.
    const std::wstring firstTitle = L"Song 0000000";
    std::vector<double> figures, floors;
    std::size_t peak = 0;
    LoadFloor(list, floorOut);  // warm the file cache for both
    for (int run = 0; run < runs; ++run) {
        floors.push_back(LoadFloor(list, floorOut));
        const LoadResult result = LoadOnce(setup, list, count, size, firstTitle);
        figures.push_back(result.ms);
        // The highest peak of the runs and not their median, as the memory goal is an upper limit.
        peak = std::max(peak, result.peak);
        Progress("  load %d: %.1f ms (floor %.1f ms), peak %.0f MB\n", count, result.ms, floors.back(),
                 result.peak / kMiB);
    }
    DeleteFileW(floorOut.c_str());
    // One failed run fails the row: a -1 among the times would sort to the front and pull the
    // median down.
    const bool failed = std::any_of(figures.begin(), figures.end(), [](double ms) { return ms < 0; });
    const double figure = failed ? -1 : Median(figures);
    const double floor = Median(floors);
    char what[96];
    std::snprintf(what, sizeof what, "load a %s-line M3U (%.1f MB), list shown and hand-off written",
                  count == kSmallList ? "100,000" : "1,000,000", size / kMiB);
    rows.push_back({what, Ms(figure), Ms(floor), failed ? "" : Ratio(figure, floor), "ratio <= 2",
                    !failed && figure <= 2 * floor});
    if (count == kLargeList) {
        // The 1,000,000 lines take 57,020,000 bytes, or 54.4 MB; three times that and 100 MB more
        // make a limit of 263 MB.
        const double limit = 3.0 * static_cast<double>(size) + 100 * kMiB;
        char goal[64];
        std::snprintf(goal, sizeof goal, "<= 3 x file + 100 MB = %.0f MB", limit / kMiB);
        rows.push_back({"peak memory (working set) of that load", peak ? Mb(static_cast<double>(peak)) : "unknown", "",
                        "", goal, peak > 0 && static_cast<double>(peak) <= limit});
    }
}

// The same songs as an XSPF playlist, each location a file: URI as players write them (%XX escapes of
// the UTF-8 bytes), with a title as most writers add.
std::string XspfOf(const std::vector<std::string>& lines) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist xmlns=\"http://xspf.org/ns/0/\" "
        "version=\"1\">\n<trackList>\n";
    char escape[8];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += "<track><location>file:///";
        for (char c : lines[i]) {
            // A plain char may be signed, and 0xE9 would then compare as a negative number and
            // pass the test for ASCII.
            const auto u = static_cast<unsigned char>(c);
            if (c == '\\') {
                text += '/';
            } else if (u == 0xE9) {
                // The byte stands for U+00E9, which is these two bytes in UTF-8. This test comes
                // before the general one below, which would escape the single byte.
                text += "%C3%A9";
            } else if (c == ' ') {
                text += "%20";
            } else if (u < 0x80) {
                text += c;
            } else {
                std::snprintf(escape, sizeof escape, "%%%02X", u);
                text += escape;
            }
        }
        text += "</location><title>Song " + std::to_string(i) + "</title></track>\n";
    }
    text += "</trackList>\n</playlist>\n";
    return text;
}

// Reading the file and walking every node of it with the system's XmlLite, each text's value fetched:
// what any XSPF reader on this system must do at least.
double XmlWalkFloor(const std::wstring& list, std::size_t& nodes) {
    // Run once, on the first call; the library stays loaded, so the pointer stays valid. It is
    // null when the library or its function is not there, and the walk then returns -1.
    static const auto create = [] {
        HMODULE module = LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        FARPROC proc = module ? GetProcAddress(module, "CreateXmlReader") : nullptr;
        return reinterpret_cast<HRESULT(WINAPI*)(REFIID, void**, IMalloc*)>(reinterpret_cast<void*>(proc));
    }();
    // Started after the library is loaded, so the floor holds the read and the walk but not the
    // loading.
    const double start = NowMs();
    if (!create) return -1;
    const std::optional<std::string> read = test::ReadBytes(list);
    if (!read) return -1;
    const std::string& bytes = *read;
    // The stream holds a copy of the bytes, so that copy is part of the floor.
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    IXmlReader* reader = nullptr;
    // The order matters: create is called only with a stream, and SetInput only on a reader that
    // was made.
    if (!stream || FAILED(create(IID_IXmlReader, reinterpret_cast<void**>(&reader), nullptr)) ||
        FAILED(reader->SetInput(stream))) {
        if (stream) stream->Release();
        return -1;
    }
    nodes = 0;
    XmlNodeType type;
    // Read gives S_OK for each node and another code at the end of the document; an error in the
    // text ends the loop in the same way, with the nodes counted so far.
    while (reader->Read(&type) == S_OK) {
        ++nodes;
        if (type == XmlNodeType_Text) {
            const WCHAR* value = nullptr;
            UINT length = 0;
            // Reading a node does not by itself hand out its text; this call makes the reader
            // provide it, as a program that keeps the location must.
            reader->GetValue(&value, &length);
        }
    }
    reader->Release();
    stream->Release();
    return NowMs() - start;
}

// A fresh program loads a 100,000-song XSPF through File/Open, timed as the M3U loads are.
void XspfLoadRow(const Setup& setup, std::vector<Row>& rows) {
    const std::wstring list = setup.work + L"songs-" + std::to_wstring(kSmallList) + L".xspf";
    const std::vector<std::string> lines = SongLines(kSmallList);
    if (!WriteBytes(list, XspfOf(lines))) {
        rows.push_back({"load an XSPF (cannot write input)", "failed", "", "", "", false});
        return;
    }
    const long long size = FileSize(list);
    // The hand-off is a plain list of paths, so its size comes from the joined lines and not from
    // the XSPF file.
    const long long handOffSize = static_cast<long long>(Joined(lines, 0).size());
    std::vector<double> figures, floors;
    std::size_t nodes = 0;
    XmlWalkFloor(list, nodes);  // warm the file cache and the library for both
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(XmlWalkFloor(list, nodes));
        // The title checked is the one the path gives, "Song 0000000", and not the "Song 0" of the
        // title element.
        const LoadResult result = LoadOnce(setup, list, kSmallList, handOffSize, L"Song 0000000");
        figures.push_back(result.ms);
        Progress("  load xspf: %.1f ms (floor %.1f ms, %zu nodes), peak %.0f MB\n", result.ms, floors.back(), nodes,
                 result.peak / kMiB);
    }
    // A failed floor fails this row as well, since a ratio to -1 would say nothing.
    const bool failed = std::any_of(figures.begin(), figures.end(), [](double ms) { return ms < 0; }) ||
                        std::any_of(floors.begin(), floors.end(), [](double ms) { return ms < 0; });
    const double figure = failed ? -1 : Median(figures);
    const double floor = Median(floors);
    char what[128];
    std::snprintf(what, sizeof what,
                  "load a 100,000-track XSPF (%.1f MB), list shown and hand-off written; floor: read and walked "
                  "with XmlLite",
                  size / kMiB);
    rows.push_back({what, Ms(figure), Ms(floor), failed ? "" : Ratio(figure, floor), "ratio <= 2",
                    !failed && figure <= 2 * floor});
}

// Title and path as two strings, so that shifting one list element costs two string moves.
struct Song {
    std::wstring title;
    std::wstring path;
};

std::wstring Widen(const std::string& text) {
    std::wstring out;
    // Each byte becomes the character of the same number, which is right for ASCII and for 0xE9.
    // Without the step through unsigned char a signed 0xE9 would widen to 0xFFE9.
    for (char c : text) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return out;
}

// A std::vector erase of one element of the same list: the least any delete of the 10th song costs.
double EraseFloor(int runs) {
    std::vector<Song> songs;
    songs.reserve(kSmallList);
    for (std::size_t i = 0; i < kSmallList; ++i) {
        std::wstring path = Widen(SongLine(i));
        std::wstring title = path.substr(path.rfind(L'\\') + 1);
        // Takes the four characters of ".mp3" off the file name.
        title.resize(title.size() - 4);
        songs.push_back({std::move(title), std::move(path)});
    }
    std::vector<double> times;
    // Four times the runs, 20 for the default of 5, as one erase is short and its time scatters.
    for (int run = 0; run < runs * 4; ++run) {
        // Copied before the clock starts, so that the timed part is the erase alone: the 99,990
        // songs behind the 10th each move down one place.
        Song kept = songs[kEditedRow];
        const double start = NowMs();
        songs.erase(songs.begin() + kEditedRow);
        times.push_back(NowMs() - start);
        // Puts the song back, so that each erase starts from the same 100,000.
        songs.insert(songs.begin() + kEditedRow, std::move(kept));
    }
    return Median(times);
}

// Chooses an item of the Delete popup by its access key; the time runs from the key until the list
// shows `expected` rows, painted. afterPopup gets the part of it after the popup was gone.
double DeleteThroughMenu(const Program& program, WORD key, int expected, std::vector<double>& afterPopup) {
    // The popup is opened before the clock starts, so its opening is not part of the time.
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
    // The count has to be right at this one question; there is no second try, so a command that
    // left another count is a failure.
    if (program.Count() != expected) {
        Progress("  the list shows %d rows, not %d\n", program.Count(), expected);
        return -1;
    }
    program.FinishPainting();
    const double end = NowMs();
    // Reached on success only, so this vector can hold fewer values than there were runs.
    afterPopup.push_back(end - closed);
    return end - start;
}

void EditRows(const Setup& setup, std::vector<Row>& rows, std::wstring& menuNote) {
    const std::wstring list = setup.work + L"songs-" + std::to_wstring(kSmallList) + L".m3u";
    const double floor = EraseFloor(setup.runs);
    std::vector<double> deletes, ups, downs, clears, menuAlone, clickAlone, deletesAfterPopup, clearsAfterPopup;
    Program program;
    // Load is tried only once the program has started, and the steps after this depend on both.
    // The playlist read here is the one Run writes before the groups start.
    bool ok = program.Start(setup.program) && program.Load(list, kSmallList);
    const POINT row = ok ? program.ListRowPoint(kEditedRow) : POINT{};
    if (ok) {
        // Puts the selection on the 10th song, where each edit below begins.
        program.SendListClick(row);
        program.FinishPainting();
        ok = program.Selected() == kEditedRow;
    }
    if (!ok) Progress("  the list was not loaded, or its 10th row not selected (%d)\n", program.Selected());
    int count = kSmallList;
    for (int run = 0; ok && run < setup.runs; ++run) {
        // Delete the 10th song: the next one moves up and takes the selection.
        const double deleted = DeleteThroughMenu(program, 'S', count - 1, deletesAfterPopup);
        // The song after the deleted one must have moved into row 9 and be selected there.
        ok = deleted >= 0 && program.Selected() == kEditedRow;
        if (!ok) Progress("  after the delete: row %d selected\n", program.Selected());
        // The list gets one song shorter per run: with 5 runs the edits end on 99,995 songs.
        count -= 1;
        deletes.push_back(ok ? deleted : -1);

        double start = NowMs();
        // Up takes the song to row 8 and Down brings it back to row 9, so the next run deletes the
        // 10th song again. Each step checks the row it ended on.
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
            // The clock starts with the popup already open, as in DeleteThroughMenu, so the two
            // times can be compared.
            start = NowMs();
            test::TapKey(VK_ESCAPE);
            test::WaitClosely([] { return test::OpenPopup() == nullptr; }, 5s);
            program.FinishPainting();
            menuAlone.push_back(NowMs() - start);
        }
        Progress("  edit %d: delete %.2f, up %.2f, down %.2f ms\n", run, deletes.back(), ups.back(), downs.back());
    }
    for (int run = 0; ok && run < setup.runs; ++run) {
        // The first clear uses the list the edits left; each later one needs it loaded again,
        // outside the clock.
        if (run > 0) ok = program.Load(list, kSmallList);
        const double cleared = ok ? DeleteThroughMenu(program, 'A', 0, clearsAfterPopup) : -1;
        clears.push_back(cleared);
        ok = cleared >= 0;
        Progress("  clear %d: %.2f ms\n", run, cleared);
    }
    program.Close();
    // The erase floor is the same for the four rows and gives the ratio only; what decides is the
    // limit of 5 ms. A failure at any step fails all four rows.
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
    // Room for 480 characters, and swprintf is told so. A median without values prints as -1.00.
    wchar_t note[480];
    swprintf(note, 480,
             L"Opening the Delete popup and closing it with Esc, nothing chosen, takes %.2f ms from the key; of the "
             L"delete and the clear, %.2f and %.2f ms come after the popup is gone; a click where the skin has no "
             L"button, with the repaint, takes %.2f ms.",
             Median(menuAlone), deletesAfterPopup.empty() ? -1.0 : Median(deletesAfterPopup),
             clearsAfterPopup.empty() ? -1.0 : Median(clearsAfterPopup), Median(clickAlone));
    // Handed back through the reference, as Run prints it below the table.
    menuNote = note;
}

// From the key until the list shows what done() waits for, painted; negative when it never did.
double KeyToRepaint(const Program& program, std::initializer_list<WORD> held, WORD vk,
                    const std::function<bool()>& done) {
    const double start = NowMs();
    // `held` are the keys kept down while vk is pressed, such as Ctrl and Shift; an empty list is
    // a plain key.
    test::TapChord(held, vk);
    // done() is asked again and again for up to 20 seconds. What it returns true on must not hold
    // before the key, or the time would be that of nothing.
    if (!test::WaitClosely(done, std::chrono::milliseconds(20000))) return -1;
    program.FinishPainting();
    return NowMs() - start;
}

// The memory of the program in RAM at this moment, in bytes; 0 when the system does not tell it.
std::size_t WorkingSet(const Program& program) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(program.Process(), &counters, sizeof(counters)) ? counters.WorkingSetSize : 0;
}

// A song dragged with the mouse three rows up in the middle of 100,000: from the release until the list
// shows it at its new place, painted. The floor: the longest move a drop can make, a song taken from the
// first place to the last of a store of 100,000 in this process, the program's own SongStore::Move.
void DragRows(const Setup& setup, std::vector<Row>& rows) {
    // Row 50,000 is dropped at row 49,997, both near enough to be in view together.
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
        // Only the way to the end is timed; the move back restores the order for the next round.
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
        // A press too soon after the last release would count as the second click of a double
        // click.
        Sleep(GetDoubleClickTime() + 50);
        const POINT from = program.Screen(program.RowPoint(kDraggedRow));
        POINT to = program.Screen(program.RowPoint(over));
        // The distance between two neighbouring rows' points is the row height, and a quarter of
        // it is taken off: with rows of 16 px the pointer goes 4 px up from the row's own point.
        to.y -= (program.RowPoint(kLandsAt + 1).y - program.RowPoint(kLandsAt).y) / 4;
        test::MoveMouse(from);
        test::MouseEvent(MOUSEEVENTF_LEFTDOWN, from);
        Sleep(50);
        for (int step = 1; step <= 10; ++step) {
            // The pointer goes down the way in ten equal parts and swings 6 px sideways on each
            // odd step, so each step is a real movement even when from and to are almost level.
            // Step 10 ends exactly on to.y.
            test::MouseEvent(0, {from.x + (step % 2) * 6, from.y + (to.y - from.y) * step / 10});
            Sleep(15);
        }
        test::MouseEvent(0, to);
        Sleep(15);
        // What the drag itself drew is finished before the clock starts, so the time holds the
        // drop alone.
        program.FinishPainting();
        const double start = NowMs();
        test::MouseEvent(MOUSEEVENTF_LEFTUP, to);
        // Written as -1.0 because a lambda without a stated return type needs the same type,
        // double, at each return.
        if (!test::WaitClosely(done, 20000ms)) return -1.0;
        program.FinishPainting();
        return NowMs() - start;
    };
    for (int run = 0; ok && run < setup.runs; ++run) {
        drops.push_back(drag(kLandsAt, [&] { return program.Selected() == kLandsAt; }));
        // The undo takes the song back to row 50,000, so the next drag starts from the same list.
        // Its time is not kept.
        test::TapChord({VK_CONTROL}, 'Z');
        ok = drops.back() >= 0 && test::WaitClosely([&] { return program.Selected() == kDraggedRow; }, 20000ms);
        // Let go over its own place: the release, the pointer let go and the line taken away, no move.
        stays.push_back(drag(kDraggedRow, [] { return true; }));
        ok = ok && program.Selected() == kDraggedRow;
        Progress("  drag %d: drop %.2f ms, no move %.2f ms\n", run, drops.back(), stays.back());
    }
    program.Close();
    // A failure in either kind of drag fails both rows. The second row has no goal, so it is met
    // as soon as the drags worked.
    const bool failed = !ok || drops.empty();
    const double figure = failed ? -1 : Median(drops);
    rows.push_back({"A drag's drop in 100,000, from the release to the list repainted", Ms(figure), Ms(floor),
                    failed ? "" : Ratio(figure, floor), "< 16 ms", !failed && figure < 16});
    const double stay = failed ? -1 : Median(stays);
    rows.push_back({"A release over the song's own place (nothing moves), repainted", Ms(stay), "", "", "", !failed});
}

// The keys on 100,000 songs, and the undo of "All songs" on 1,000,000.
void KeyRows(const Setup& setup, std::vector<Row>& rows) {
    // Each run goes delete, up, down, clear, undo, redo and a last undo, so it ends as it began
    // but for one song, with row 9 selected.
    const std::wstring list = setup.work + L"songs-" + std::to_wstring(kSmallList) + L".m3u";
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
    // Both make a condition for KeyToRepaint. The number is held by value, as it is gone when the
    // call returns; program is held by reference and outlives the conditions.
    const auto shows = [&](int rowsShown) { return [&program, rowsShown] { return program.Count() == rowsShown; }; };
    const auto selects = [&](int row) { return [&program, row] { return program.Selected() == row; }; };
    for (int run = 0; ok && run < setup.runs; ++run) {
        deletes.push_back(KeyToRepaint(program, {}, VK_DELETE, shows(count - 1)));
        // Lowered before the undo below is waited for, which must bring back the shorter list.
        count -= 1;
        ups.push_back(KeyToRepaint(program, {VK_MENU}, VK_UP, selects(kEditedRow - 1)));
        downs.push_back(KeyToRepaint(program, {VK_MENU}, VK_DOWN, selects(kEditedRow)));
        clears.push_back(KeyToRepaint(program, {VK_CONTROL, VK_SHIFT}, VK_DELETE, shows(0)));
        undos.push_back(KeyToRepaint(program, {VK_CONTROL}, 'Z', shows(count)));
        redos.push_back(KeyToRepaint(program, {VK_CONTROL}, 'Y', shows(0)));
        // The redo left the list empty; this undo, not timed, fills it again for the next run.
        KeyToRepaint(program, {VK_CONTROL}, 'Z', shows(count));
        // A failed delete ends the runs here. A failure of another key stays in its own vector as
        // -1, and add turns it into a failed row.
        ok = program.Selected() == kEditedRow &&
             std::none_of(deletes.begin(), deletes.end(), [](double t) { return t < 0; });
        Progress("  keys %d: delete %.2f, up %.2f, down %.2f, clear %.2f, undo %.2f, redo %.2f ms\n", run,
                 deletes.back(), ups.back(), downs.back(), clears.back(), undos.back(), redos.back());
    }
    program.Close();
    const auto add = [&](const char* what, const std::vector<double>& times) {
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
    // The file is written only when it is not there; the load of 1,000,000 leaves one with the
    // same lines.
    if (GetFileAttributesW(large.c_str()) == INVALID_FILE_ATTRIBUTES) {
        WriteBytes(large, Joined(SongLines(kLargeList), 0));
    }
    std::vector<double> bigUndos, growth;
    // Half the runs, at least one, since each starts a program and loads a million songs: 5 runs
    // make 2 here.
    for (int run = 0; run < std::max(1, setup.runs / 2); ++run) {
        Program big;
        if (!big.Start(setup.program) || !big.Load(large, kLargeList)) break;
        big.FinishPainting();
        test::TapChord({VK_CONTROL, VK_SHIFT}, VK_DELETE);
        if (!test::WaitClosely([&] { return big.Count() == 0; }, std::chrono::milliseconds(20000))) break;
        big.FinishPainting();
        // Read after the clear has been painted, so that the difference is what the undo adds and
        // not what the clear does.
        const std::size_t before = WorkingSet(big);
        const double undo = KeyToRepaint(big, {VK_CONTROL}, 'Z', [&] { return big.Count() == kLargeList; });
        const std::size_t after = WorkingSet(big);
        if (undo < 0) break;
        bigUndos.push_back(undo);
        // The growth in percent of the memory before: from 200 MB to 204 MB is +2.00 %. When the
        // first reading failed it is 0, which also avoids a division by zero.
        growth.push_back(before ? 100.0 * (static_cast<double>(after) - static_cast<double>(before)) /
                                      static_cast<double>(before)
                                : 0);
        Progress("  undo of all songs on 1,000,000: %.2f ms, working set %+.2f%%\n", undo, growth.back());
        big.Close();
    }
    // A run that broke off adds nothing, so the figure is the median of the runs that were
    // finished; with none the row is failed.
    const bool bigOk = !bigUndos.empty();
    rows.push_back({"Ctrl+Z of \"All songs\" on 1,000,000, repainted", bigOk ? Ms(Median(bigUndos)) : "failed", "", "",
                    "< 20 ms", bigOk && Median(bigUndos) < 20});
    char grown[64];
    std::snprintf(grown, sizeof(grown), "%+.2f %%", bigOk ? Median(growth) : 0.0);
    rows.push_back(
        {"working set added by that undo", bigOk ? grown : "failed", "", "", "< 5 %", bigOk && Median(growth) < 5});
}

// The screen's pixel a few pixels into a row of the list: the list's black where the row is not selected.
bool RowPainted(const Program& program, POINT client, bool selected) {
    const POINT at = program.Screen(client);
    HDC screen = GetDC(nullptr);
    // Read from the screen and not asked of the program, so it tells what has been drawn and not
    // what the program holds.
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    // True when the pixel fits the state asked for: another colour than the background for a
    // selected row, the background itself for one that is not. A pixel that could not be read fits
    // neither.
    return (colour != app::kSkinListColours.background) == selected && colour != CLR_INVALID;
}

int SelectedCount(const Program& program) {
    // The list view's own count, which can follow later than the painted rows. The message carries
    // no pointer, so it works from another process.
    return static_cast<int>(SendMessageW(program.List(), LVM_GETSELECTEDCOUNT, 0, 0));
}

// Many songs selected in the program on 1,000,000: from the key until the rows in view show it (the
// screen's pixels of a row), and until the list view reports it too (what a screen reader reads, told
// after the repaint); the delete of every selected song beside "All songs"; a block of 10,000 moved.
void SelectionRows(const Setup& setup, std::vector<Row>& rows) {
    const std::wstring large = setup.work + L"songs-" + std::to_wstring(kLargeList) + L".m3u";
    // As in KeyRows, a playlist another group has written is used again.
    if (GetFileAttributesW(large.c_str()) == INVALID_FILE_ATTRIBUTES) {
        WriteBytes(large, Joined(SongLines(kLargeList), 0));
    }
    std::vector<double> all, allTold, shiftEnd, shiftEndTold, click, clickTold, deletes, clears, block, drags;
    bool ok = true;
    for (int run = 0; ok && run < std::max(1, setup.runs / 2); ++run) {
        Program big;
        ok = big.Start(setup.program) && big.Load(large, kLargeList);
        if (!ok) break;
        Sleep(GetDoubleClickTime() + 50);
        test::Click(big.Screen(big.RowPoint(0)));
        // The start for the steps below: row 0 alone selected, in the program and in the list
        // view's count.
        ok = test::WaitClosely([&] { return big.Selected() == 0 && SelectedCount(big) == 1; }, 10s);
        big.FinishPainting();
        // Row 5 is in view near the top and is not selected while row 0 alone is, so its colour
        // tells the two states apart.
        POINT probe = big.RowPoint(5);
        // Half the list's width to the left of the row's point and 3 px in again: a spot at the
        // left edge.
        probe.x = big.RowPoint(5).x - (big.ListPlace().right - big.ListPlace().left) / 2 + 3;
        // Both times count from the same key press, so the second holds the first. It goes on to
        // the list view's count even when the pixel did not change in time, and returns true only
        // when both were seen.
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
            // The click takes the selection from a million rows to one, and row 5 has to turn back
            // to the background colour.
            test::Click(big.Screen(big.RowPoint(0)));
            const bool shown = test::WaitClosely([&] { return RowPainted(big, probe, false); }, 20s);
            click.push_back(shown ? NowMs() - start : -1);
            ok = test::WaitClosely([&] { return SelectedCount(big) == 1; }, 60s);
            clickTold.push_back(ok ? NowMs() - start : -1);
        }
        // The click before this left row 0 as the start of the range, so Shift+End takes in all
        // 1,000,000 rows.
        ok = ok && timed({VK_SHIFT}, VK_END, true, kLargeList, shiftEnd, shiftEndTold);
        // Every song deleted after Ctrl+A, beside "All songs" on the same list.
        if (ok) {
            // Selecting is not part of the delete's time: the clock in KeyToRepaint starts after
            // the list view has reported every row.
            test::TapChord({VK_CONTROL}, 'A');
            ok = test::WaitClosely([&] { return SelectedCount(big) == kLargeList; }, 60s);
            const double del = ok ? KeyToRepaint(big, {}, VK_DELETE, [&] { return big.Count() == 0; }) : -1;
            deletes.push_back(del);
            // The undo brings the million back, so that "All songs" is timed on the same list; the
            // undo after that serves the block below.
            ok = del >= 0 && KeyToRepaint(big, {VK_CONTROL}, 'Z', [&] { return big.Count() == kLargeList; }) >= 0;
            const double clear =
                ok ? KeyToRepaint(big, {VK_CONTROL, VK_SHIFT}, VK_DELETE, [&] { return big.Count() == 0; }) : -1;
            clears.push_back(clear);
            ok = clear >= 0 && KeyToRepaint(big, {VK_CONTROL}, 'Z', [&] { return big.Count() == kLargeList; }) >= 0;
        }
        // A block of 10,000 in the middle, chosen with a click and a Shift+click, moved up a place.
        if (ok) {
            // Rows 500,000 to 509,999.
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
                // The search starts behind the row given: from 499,997 it first looks at 499,998.
                // It finds 500,000 while the block is in its old place and 499,999 = kFirst - 1
                // once it has moved up.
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
            // A plain click first, which drops the old selection: Shift+click then takes in rows 5
            // to 10,004 and nothing from the block above.
            test::Click(big.Screen(big.RowPoint(kFrom)));
            ok = test::WaitClosely([&] { return big.Selected() == kFrom && SelectedCount(big) == 1; }, 20s);
            Sleep(GetDoubleClickTime() + 50);
            test::ClickWithKeys(big.Screen(big.RowPoint(kFrom + kBlock - 1)), {VK_SHIFT});
            ok = ok && test::WaitClosely([&] { return SelectedCount(big) == kBlock; }, 60s);
            const POINT top = big.RowPoint(0), from = big.RowPoint(kFrom);  // the list back at its top
            // Kept before the drag: the song's arrival in row 0 is what tells that the drop is
            // done. No two titles are alike, as each holds its song's number.
            const std::wstring moving = big.Title(kFrom);
            const int rowHeight = big.RowPoint(1).y - top.y;
            // A quarter of a row above the point of row 0, in its upper part, so that the block
            // lands before the first song.
            const POINT to = big.Screen({top.x, top.y - rowHeight / 4});
            Sleep(GetDoubleClickTime() + 50);
            test::MoveMouse(big.Screen(from));
            test::MouseEvent(MOUSEEVENTF_LEFTDOWN, big.Screen(from));
            Sleep(50);
            for (int step = 1; step <= 10; ++step) {
                const POINT at = big.Screen(from);
                // The same path as in DragRows: ten steps down the way, with a swing of 6 px on
                // the odd ones.
                test::MouseEvent(0, {at.x + (step % 2) * 6, at.y + (to.y - at.y) * step / 10});
                Sleep(15);
            }
            test::MouseEvent(0, to);
            Sleep(15);
            big.FinishPainting();
            const double start = NowMs();
            test::MouseEvent(MOUSEEVENTF_LEFTUP, to);
            // After an earlier failure the wait is skipped and the drag counts as failed.
            const bool dropped = ok && test::WaitClosely([&] { return big.Title(0) == moving; }, 20s);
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
    // -1 when there are no times or one of them failed, and otherwise the median.
    const auto figure = [&](const std::vector<double>& times) {
        const bool failed = times.empty() || std::any_of(times.begin(), times.end(), [](double t) { return t < 0; });
        return failed ? -1.0 : Median(times);
    };
    const auto add = [&](const char* what, const std::vector<double>& times, const char* goal, double limit) {
        const double ms = figure(times);
        // A limit of 0 means no goal: such a row is met as soon as it has a time.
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
    // The floor here is the time of "All songs" on the same list. The row is met up to a tenth
    // above it: against 20 ms, up to 22 ms.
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
    SongStore songs;
    songs.Reserve(kLargeList);
    // Built once and copied for each list below, so that each run starts from the same songs
    // without making the million paths again.
    for (std::size_t i = 0; i < kLargeList; ++i) songs.AddFile(Widen(SongLine(i)));
    std::vector<double> deletes, undos, moves, drags, dragUndos;
    std::size_t selectionBytes = 0, heldBytes = 0;
    for (int run = 0; run < setup.runs; ++run) {
        Playlist list;
        list.Append(SongStore(songs));
        // Rows 0, 2, 4 and on: 500,000 songs, with no two next to each other, so the delete cannot
        // take them out as one block.
        for (std::size_t i = 0; i < kLargeList; i += 2) list.ToggleSelected(i);
        selectionBytes = list.SelectedSongs().Bytes();
        // Taken with the selection already made, so that the difference after the delete is what
        // the delete itself keeps for its undo.
        const std::size_t before = list.HeldBytes();
        double start = NowMs();
        list.MenuDel();
        deletes.push_back(NowMs() - start);
        heldBytes = list.HeldBytes() - before;
        start = NowMs();
        list.Undo();
        undos.push_back(NowMs() - start);
        // The undo must bring back all the songs and their selection. If it did not, the delete's
        // time is turned into a failure.
        if (list.Count() != kLargeList || list.SelectedCount() != kLargeList / 2) deletes.back() = -1;

        // A second list for the blocks, so that the undo steps and the holes of the scattered
        // delete play no part in it.
        Playlist blocks;
        blocks.Append(SongStore(songs));
        blocks.Select(kLargeList / 2);
        // From row 500,000 to 509,999: 10,000 songs, both ends included.
        blocks.SelectRange(kLargeList / 2 + 9999, false);
        start = NowMs();
        blocks.MovePLe(-1);
        moves.push_back(NowMs() - start);
        // The last 10,000 songs, rows 990,000 to 999,999, go to the top: all the songs before them
        // have to make room.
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
    // One bit a song is 1,000,000 / 8 = 125,000 bytes, or 122 KB; the 64 bytes more leave room for
    // rounding up.
    rows.push_back({"memory of the selection of 1,000,000 (every other song)", bytes, "", "",
                    "<= a bit a song (122 KB)", selectionBytes <= kLargeList / 8 + 64});
    std::snprintf(bytes, sizeof bytes, "%.1f MB", static_cast<double>(heldBytes) / kMiB);
    // A figure without a limit, so it is met whatever it is.
    rows.push_back({"memory the undo of that delete keeps (its songs' slots, places and selection)", bytes, "", "",
                    "the removed songs and their places", true});
}

// Type-ahead and Find in 1,000,000 titles. The first song's title is the only one that starts with "Z" and
// holds "Zulu"; with the second song selected, a search forward for it goes round the whole list (a full
// pass), and one backward, or one for "S", finds it at the next row (near).
void FindRows(const Setup& setup, std::vector<Row>& rows) {
    const std::wstring list = setup.work + L"songs-find-" + std::to_wstring(kLargeList) + L".m3u";
    std::vector<std::string> lines = SongLines(kLargeList);
    lines[0] = "C:\\Music\\Zebra\\Zulu Dance.mp3";
    // A file name of its own, since the first line differs from that in songs-1000000.m3u, which
    // other groups read.
    if (GetFileAttributesW(list.c_str()) == INVALID_FILE_ATTRIBUTES) WriteBytes(list, Joined(lines, 0));

    // The floor: the same titles, made beforehand, compared in this process as the program compares them.
    std::vector<std::wstring> titles;
    titles.reserve(lines.size());
    for (const std::string& line : lines) {
        wchar_t wide[200];
        // The lines are bytes in the system's ANSI code page, and n is the number of characters
        // they make. SongTitle turns the path into a title here, before any clock starts.
        const int n = MultiByteToWideChar(CP_ACP, 0, line.data(), static_cast<int>(line.size()), wide, 200);
        titles.push_back(SongTitle(std::wstring_view(wide, static_cast<std::size_t>(n))));
    }
    std::vector<double> findFloors, typeFloors;
    const auto floorOf = [&](const std::function<bool(const std::wstring&)>& matches) {
        const double start = NowMs();
        std::size_t found = 0;
        // Looks at index 1, 2 and on to the last, then at 0, the way of a search that starts
        // behind the first song and goes round. With a single match at 0, each title is compared
        // once.
        for (std::size_t i = 1; i <= titles.size(); ++i) {
            if (matches(titles[i % titles.size()])) {
                found = i % titles.size();
                break;
            }
        }
        const double took = NowMs() - start;
        // A match before the end would make the pass too short to be a floor, so it gives -1.
        return found == 0 ? took : -1.0;
    };
    for (int run = 0; run < setup.runs; ++run) {
        findFloors.push_back(floorOf([](const std::wstring& title) {
            // Compares without regard to case, so "zulu" finds "Zulu Dance"; the result is the
            // place of the match or -1.
            return FindStringOrdinal(FIND_FROMSTART, title.data(), static_cast<int>(title.size()), L"zulu", 4, TRUE) >=
                   0;
        }));
        typeFloors.push_back(floorOf([](const std::wstring& title) {
            // Type-ahead with one letter needs only the first character of each title. An empty
            // title is passed over before its first character is touched.
            return !title.empty() && CompareStringOrdinal(title.data(), 1, L"z", 1, TRUE) == CSTR_EQUAL;
        }));
    }

    std::vector<double> typedNear, typedRound, foundNear, foundRound;
    Program program;
    bool ok = program.Start(setup.program) && program.Load(list, kLargeList);
    const auto selects = [&](int row) { return [&program, row] { return program.Selected() == row; }; };
    // By keys, which move the list's focus with its selection.
    const auto selectSecond = [&] {
        // Home and then Down end on row 1 wherever the last search stopped. The wait for row 0
        // comes first, so that Down does not start from the old row.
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
        // The handle is stored inside the condition, so when the wait succeeds dialog holds the
        // window that was found.
        ok = test::WaitClosely([&] { return (dialog = test::FindDialog(L"Find", program.Pid())) != nullptr; }, 10s);
        if (ok) {
            SetForegroundWindow(dialog);
            test::TypeText(L"zulu");
            test::TapKey(VK_RETURN);  // Find Next: the dialog keeps the text only then
            // From row 1 the search goes forward round the list and must end on the only match,
            // row 0.
            ok = test::WaitClosely(selects(0), 20s);
            test::TapKey(VK_ESCAPE);
            // The wait stands before ok, so the dialog is given time to close even when the text
            // was not found.
            ok = test::WaitClosely([&] { return !IsWindow(dialog); }, 10s) && ok;
        }
        SetForegroundWindow(program.Window());
        if (!ok) Progress("  the Find dialog did not find \"zulu\" (dialog %p, row %d)\n", dialog, program.Selected());
    }
    // Each search from the second song; the row it should end on.
    const auto search = [&](std::initializer_list<WORD> held, WORD vk, int row, std::vector<double>& times) {
        // ok is shared by the searches: after the first failure the rest do nothing, and times
        // receives successful searches only.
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
        // The title of row 2 starts with "S" too, so the nearest match after row 1 is the next
        // row.
        search({}, 'S', 2, typedNear);
        // Without the pause, "Z" would be added to the "S" just typed and the list would search
        // for "SZ".
        Sleep(600);
        search({}, 'Z', 0, typedRound);
        // Backward from row 1 the match is one step away; F3 after it goes forward from row 1
        // through the whole list to the same row.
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
        // The floor must be above 0: floorOf marks a pass that stopped early with -1.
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

void HandOffRow(const Setup& setup, std::vector<Row>& rows) {
    const std::wstring list = setup.work + L"songs-" + std::to_wstring(kSmallList) + L".m3u";
    const std::wstring floorOut = setup.work + L"floor-handoff.txt";
    const std::vector<std::string> lines = SongLines(kSmallList);
    // The hand-off starts at the selected song, so the nine lines before it are left out of the
    // size.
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
        // The floor is the least the hand-off needs: joining the lines into one text and writing
        // it to a file.
        const std::string text = Joined(lines, kEditedRow);
        ok = WriteBytes(floorOut, text);
        floors.push_back(NowMs() - start);

        // A short file stands there before each run, as the previous hand-off would.
        WriteBytes(setup.handOff, "C:\\previous.mp3\r\n");
        start = NowMs();
        program.SendListDoubleClick(row);
        // The program must have finished with the double click here, since the file's size is read
        // right after.
        program.FinishPainting();
        const double ms = NowMs() - start;
        // Each run checks the size alone, which costs little; the content is compared once, after
        // the last run.
        ok = ok && FileSize(setup.handOff) == expected;
        if (!ok) Progress("  the hand-off holds %lld bytes, not %lld\n", FileSize(setup.handOff), expected);
        figures.push_back(ok ? ms : -1);
        Progress("  hand-off %d: %.2f ms (floor %.2f ms)\n", run, figures.back(), floors.back());
    }
    if (ok) {
        // Compares the bytes of the last hand-off with the lines from the 10th on. A difference
        // fails the row, though each size was right.
        ok = test::ReadBytes(setup.handOff) == Joined(lines, kEditedRow);
    }
    program.Close();
    DeleteFileW(floorOut.c_str());
    const double figure = ok ? Median(figures) : -1;
    const double floor = Median(floors);
    rows.push_back({"double-click the 10th of 100,000 songs: hand-off of 99,991 lines written", Ms(figure), Ms(floor),
                    ok ? Ratio(figure, floor) : "", "ratio <= 1.5", ok && figure <= 1.5 * floor});
}

// ---- the Arrange commands ------------------------------------------------------------------------

// A command sent to the window as its WM_COMMAND (the submenu's item does just that), until the list is
// repainted.
double CommandToRepaint(const Program& program, UINT command) {
    const double start = NowMs();
    // Sent and not posted: the call returns when the window has carried out the command, so only
    // the painting is left to wait for.
    SendMessageW(program.Window(), WM_COMMAND, command, 0);
    program.FinishPainting();
    return NowMs() - start;
}

template <typename Work>
double Timed(Work work) {
    // Runs the work once and gives its milliseconds, so that making its input can stay outside.
    const double start = NowMs();
    work();
    return NowMs() - start;
}

// The Arrange commands on 1,000,000 songs. Each run shuffles the list (a sort of a list in order would
// change nothing), sorts it by title and by path and reverses it, undoing each, then undoes the shuffle.
// Floors, on the same songs in this process: a hash set of every path (string_view, no copies) for
// Remove duplicates, and std::stable_sort of the positions with the sorts' own comparator (CompareNatural
// on the titles or the paths, already at hand) from the same shuffled order.
void ArrangeRows(const Setup& setup, std::vector<Row>& rows) {
    const std::wstring list = setup.work + L"songs-" + std::to_wstring(kLargeList) + L".m3u";
    const std::vector<std::string> lines = SongLines(kLargeList);
    // FileSize is 0 or less for an empty or absent file, and the playlist is then written.
    if (FileSize(list) <= 0) WriteBytes(list, Joined(lines, 0));
    SongStore songs;
    for (const std::string& line : lines) songs.AddFile(Widen(line));
    std::vector<std::wstring> titles(songs.Size());
    std::vector<std::wstring_view> paths(songs.Size());
    for (std::size_t i = 0; i < songs.Size(); ++i) {
        titles[i] = songs.Title(i);
        // A view into songs and not a copy, so songs must stay unchanged while paths is in use.
        paths[i] = songs.Path(i);
    }
    std::vector<double> hashFloors, titleFloors, pathFloors;
    for (int run = 0; run < setup.runs; ++run) {
        hashFloors.push_back(Timed([&] {
            std::unordered_set<std::wstring_view> seen;
            // The table is sized beforehand, so that the floor has no rehashing in it; the
            // reservation itself is timed.
            seen.reserve(paths.size());
            for (std::wstring_view path : paths) seen.insert(path);
        }));
        // The seed depends on the run alone, so each run has its own order and gets the same one
        // when the benchmark is started again.
        std::vector<std::uint32_t> order = Shuffled(songs.Size(), 1000 + static_cast<std::uint64_t>(run));
        // Two copies, as sorting changes the order: both sorts start from the same shuffled
        // positions.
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
    // The order matters: each sort and the reverse are undone, so that the next starts from the
    // shuffled list again, and the last undo takes back the shuffle. Each run thus begins with the
    // list as loaded.
    for (int run = 0; ok && run < setup.runs; ++run) {
        duplicates.push_back(CommandToRepaint(program, IDM_REMOVE_DUPLICATES));  // none: nothing to undo
        shuffles.push_back(CommandToRepaint(program, IDM_SHUFFLE));
        byTitles.push_back(CommandToRepaint(program, IDM_SORT_BY_TITLE));
        CommandToRepaint(program, IDM_UNDO);
        byPaths.push_back(CommandToRepaint(program, IDM_SORT_BY_PATH));
        CommandToRepaint(program, IDM_UNDO);
        reverses.push_back(CommandToRepaint(program, IDM_REVERSE));
        CommandToRepaint(program, IDM_UNDO);
        CommandToRepaint(program, IDM_UNDO);
        // Shows that the undos brought the loaded list back; a wrong count or first title ends the
        // runs and fails the rows.
        ok = program.Count() == kLargeList && program.Title(0) == first;
        Progress("  arrange %d: duplicates %.1f, shuffle %.1f, by title %.1f, by path %.1f, reverse %.1f ms\n", run,
                 duplicates.back(), shuffles.back(), byTitles.back(), byPaths.back(), reverses.back());
    }
    program.Close();
    const auto add = [&](const char* what, const std::vector<double>& times, const std::vector<double>& floors) {
        const bool failed = !ok || times.empty();
        const double figure = failed ? -1 : Median(times);
        const double floor = floors.empty() ? -1 : Median(floors);
        // Reverse and Shuffle come without floors and are held to 50 ms; the others are held to
        // twice their floor.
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
    // On a second start of the benchmark the folder is there already; the failed call then changes
    // nothing.
    CreateDirectoryW(root.c_str(), nullptr);
    std::vector<std::wstring> paths;
    std::string m3u;
    for (int folder = 0; folder < 1000; ++folder) {
        const std::wstring dir = root + L"album " + std::to_wstring(folder) + L"\\";
        CreateDirectoryW(dir.c_str(), nullptr);
        for (int song = 0; song < 100; ++song) {
            paths.push_back(dir + std::to_wstring(song) + L" - Song of the day.mp3");
            // OPEN_ALWAYS makes the file or opens the one that is there, so files deleted by an
            // earlier start are put back. They stay empty: only their being there counts.
            HANDLE file = CreateFileW(paths.back().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
            // Each character is cut to one byte. The names made here are ASCII; the path of the
            // work folder has to be as well.
            for (wchar_t c : paths.back()) m3u.push_back(static_cast<char>(c));
            m3u += "\r\n";
        }
    }
    const std::wstring list = setup.work + L"check.m3u";
    WriteBytes(list, m3u);
    Program program;
    bool ok = program.Start(setup.program) && program.Load(list, static_cast<int>(paths.size()));
    // Files 50, 150, 250 and on, one from each folder: 1,000 of 100,000. They are deleted after
    // the load, so the list holds songs that have gone since.
    for (std::size_t i = 50; i < paths.size(); i += 100) DeleteFileW(paths[i].c_str());
    const int kept = static_cast<int>(paths.size() - paths.size() / 100);

    std::vector<double> figures, floors, pauses;
    for (int run = -1; ok && run < setup.runs; ++run) {  // run -1 warms the caches and is not counted
        std::size_t present = 0;
        // Asks for the deleted files too, as the program must. The count of those found is checked
        // below, so the loop's result is used.
        const double floor = Timed([&] {
            for (const std::wstring& path : paths)
                present += GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        });
        double longest = 0;
        const double start = NowMs();
        // Posted, so that this thread can go on to question the window while the check runs.
        PostMessageW(program.Window(), WM_COMMAND, IDM_REMOVE_MISSING, 0);
        while (program.Count() != kept && NowMs() - start < 60000) {
            // WM_NULL does nothing, so the time to its answer is the time the window was busy with
            // something else.
            const double sent = NowMs();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(program.Window(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
            longest = std::max(longest, NowMs() - sent);
            Sleep(1);
        }
        program.FinishPainting();
        const double figure = NowMs() - start;
        // The list and the plain count must agree on 99,000 files, or the two did not do the same
        // work.
        ok = program.Count() == kept && present == static_cast<std::size_t>(kept);
        // Puts the 1,000 songs back into the list, while their files stay deleted, so the next run
        // finds the same again.
        CommandToRepaint(program, IDM_UNDO);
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
    // The longest pause of all runs and not the median, as one long stop is what a user notices.
    const double pause = ok ? *std::max_element(pauses.begin(), pauses.end()) : -1;
    rows.push_back({"the window's longest pause while that check runs (WM_NULL answered)", Ms(pause), "", "",
                    "<= 50 ms", ok && pause <= 50});
}

void StartRow(const Setup& setup, std::vector<Row>& rows) {
    std::vector<double> figures, floors;
    for (int run = -1; run < setup.runs; ++run) {  // run -1 warms the caches and is not counted
        double ms;
        {
            // The block ends the life of this object before the minimal window is started, and the
            // same holds for the one after it.
            test::WindowedProcess program;
            ms = program.Start(setup.program, L"VeltraPlaylistMain");
        }
        if (run >= 0) figures.push_back(ms);
        {
            test::WindowedProcess minimal;
            // The class name has to match the one bench-minimal-window.exe registers, as it is
            // what the window is looked for by.
            ms = minimal.Start(setup.minimal, L"VeltraBenchMinimal");
        }
        if (run >= 0) floors.push_back(ms);
        if (run >= 0) Progress("  start %d: %.1f ms (minimal window %.1f ms)\n", run, figures.back(), floors.back());
    }
    const bool failed = std::any_of(figures.begin(), figures.end(), [](double ms) { return ms < 0; });
    const double figure = failed ? -1 : Median(figures);
    const double floor = Median(floors);
    rows.push_back({"start-up: process start until the window is visible and painted", Ms(figure), Ms(floor),
                    failed ? "" : Ratio(figure, floor), "ratio <= 1.5", !failed && figure <= 1.5 * floor});
}

void PrintTable(const std::vector<Row>& rows) {
    // A Markdown table; a label must not hold a vertical bar, which would start a new cell.
    std::printf("| what | figure | floor | ratio | goal | met |\n|---|---|---|---|---|---|\n");
    for (const Row& row : rows) {
        std::printf("| %s | %s | %s | %s | %s | %s |\n", row.what.c_str(), row.figure.c_str(), row.floor.c_str(),
                    row.ratio.c_str(), row.goal.c_str(), row.met ? "yes" : "**no**");
    }
}

// Returns 2 when the benchmark could not start, 1 when a row missed its goal or failed, and 0 when
// every row is met.
int Run(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: veltra-bench <work folder> <VeltraPlaylist.exe> <bench-minimal-window.exe> [runs]\n");
        return 2;
    }
    Setup setup;
    setup.work = argv[1];
    // back() needs a text that is not empty, so the work folder must be named.
    if (setup.work.back() != L'\\') setup.work += L'\\';
    CreateDirectoryW(setup.work.c_str(), nullptr);
    const std::wstring programFolder = setup.work + L"program\\";
    CreateDirectoryW(programFolder.c_str(), nullptr);
    setup.program = programFolder + L"VeltraPlaylist.exe";
    // The hand-off lies beside the program, so the program runs as a copy in a folder of its own
    // and leaves the original's folder untouched.
    setup.handOff = programFolder + L"playlist.txt";
    setup.minimal = argv[3];
    // At least one run; a text that is no number reads as 0 and becomes 1.
    if (argc > 4) setup.runs = std::max(1, _wtoi(argv[4]));
    // FALSE lets the copy replace the one an earlier start left there.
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
             // The model's rows come right after those of the window, so the table shows the
             // playlist's own share below the whole.
             SelectionModelRows(setup, rows);
         }},
        {L"handoff", "hand-off", true, [&] { HandOffRow(setup, rows); }},
        {L"start", "start-up", false, [&] { StartRow(setup, rows); }},
        {L"arrange", "arrange 1,000,000", false, [&] { ArrangeRows(setup, rows); }},
        {L"missing", "remove missing files, 100,000", false, [&] { MissingRow(setup, rows); }},
    };
    // An optional list of groups to run, by name ("load,xspf"); all by default.
    const std::wstring only = argc > 5 ? argv[5] : L"";
    // Looks for the name as a part of the text, so the separator does not matter. No group's name
    // may be contained in another's, or asking for one would run both.
    const auto wanted = [&](const wchar_t* name) { return only.empty() || only.find(name) != std::wstring::npos; };
    if (std::any_of(std::begin(groups), std::end(groups),
                    [&](const auto& g) { return g.readsSmallList && wanted(g.name); })) {
        // Written once, before the first group, and only when a wanted group reads it; this also
        // covers a start that leaves out the load group.
        WriteBytes(setup.work + L"songs-" + std::to_wstring(kSmallList) + L".m3u", Joined(SongLines(kSmallList), 0));
    }
    for (const auto& group : groups) {
        if (!wanted(group.name)) continue;
        Progress("%s\n", group.progress);
        // The groups share rows and menuNote by reference, so the table keeps the order in which
        // they ran.
        group.run();
    }
    PrintTable(rows);
    // The note is there only when the edit group has run.
    if (!menuNote.empty()) std::printf("\n%ls\n", menuNote.c_str());
    const bool allMet = std::all_of(rows.begin(), rows.end(), [](const Row& row) { return row.met; });
    return allMet ? 0 : 1;
}

}  // namespace
}  // namespace veltra::bench

int wmain(int argc, wchar_t** argv) { return veltra::bench::Run(argc, argv); }
