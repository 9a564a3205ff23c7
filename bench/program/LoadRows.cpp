// The loads: 100,000 and 1,000,000 songs of M3U, and 100,000 of XSPF, through File/Open.

#include <initguid.h>  // IID_IXmlReader is defined in this file

#include <objidl.h>
#include <shlwapi.h>
#include <xmllite.h>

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

// Reading the file, splitting it into lines and writing them back out.
double LoadFloor(const std::wstring& list, const std::wstring& out) {
    const double start = NowMs();
    const auto read = test::ReadBytes(list);
    if (!read) return -1;
    const std::string& bytes = *read;
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        // A last line without a newline ends at the end of the file; begin then passes the size
        // and the loop stops.
        std::size_t end = bytes.find('\n', begin);
        if (end == std::string::npos) end = bytes.size();
        // Drops the CR of a CRLF. For "a\r\nb" the first line has end 2 and stop 1, the second
        // runs from 3 to 4. The test end > begin keeps an empty line from looking at the byte
        // before it.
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

// The time stays -1 unless every check of the load passes. The peak is filled in even for a load
// that failed its checks, and is 0 only if the program or its dialog did not come up, or no peak
// was reported.
struct LoadResult {
    double ms = -1;
    std::size_t peak = 0;
};

// A fresh program loads the list through File/Open; the time runs from confirming the dialog until the
// list shows every row, painted, and the hand-off file holds every line.
LoadResult LoadOnce(const Setup& setup, const std::wstring& list, int count, long long handOffSize,
                    const std::wstring& firstTitle) {
    LoadResult result;
    // The wait below goes by the size of the hand-off, so one left by an earlier run would meet
    // that half of the condition at once.
    DeleteFileW(setup.handOff.c_str());
    Program program;
    if (!program.Start(setup.program)) return result;
    HWND dialog = program.PrepareLoad(list);
    if (!dialog) return result;
    const double start = NowMs();
    // Posted, not sent: the call returns at once, and the wait below starts watching while the
    // program loads.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    const bool done =
        test::WaitClosely([&] { return program.Count() == count && FileSize(setup.handOff) == handOffSize; }, 180s);
    program.FinishPainting();
    const double ms = NowMs() - start;
    const std::wstring title = program.Title(0);
    // The row count and file size can be right with the wrong songs shown, so the first title is
    // checked too, after the clock has stopped.
    if (done && title == firstTitle) {
        result.ms = ms;
    } else {
        Progress("  load failed: %d rows, hand-off %lld bytes of %lld, first title \"%ls\"\n", program.Count(),
                 FileSize(setup.handOff), handOffSize, title.c_str());
    }
    // Read before Close, while the process is still running.
    result.peak = program.PeakWorkingSet();
    program.Close();
    return result;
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
            // Unsigned, so that bytes from 0x80 up compare as 128 to 255; as a signed char 0xE9
            // would be -23 and pass for ASCII in the test below.
            const auto u = static_cast<unsigned char>(c);
            if (c == '\\') {
                text += '/';
            } else if (u == 0xE9) {
                // The lines hold é as the single byte E9, which in UTF-8 is the two bytes C3 A9.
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
        // The first song gets the title "Song 0" here, while XspfLoadRow expects "Song 0000000" in
        // the list: a program that showed this element's text would fail the check.
        text += "</location><title>Song " + std::to_string(i) + "</title></track>\n";
    }
    text += "</trackList>\n</playlist>\n";
    return text;
}

// Reading the file and walking every node of it with the system's XmlLite, each text's value fetched:
// what any XSPF reader on this system must do at least.
double XmlWalkFloor(const std::wstring& list, std::size_t& nodes) {
    // Looked up once, on the first call, and before the clock starts, so loading the library is in
    // no floor. The module is not freed, which keeps the pointer valid for later calls.
    static const auto create = [] {
        HMODULE module = LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        FARPROC proc = module ? GetProcAddress(module, "CreateXmlReader") : nullptr;
        return reinterpret_cast<HRESULT(WINAPI*)(REFIID, void**, IMalloc*)>(reinterpret_cast<void*>(proc));
    }();
    const double start = NowMs();
    if (!create) return -1;
    const std::optional<std::string> read = test::ReadBytes(list);
    if (!read) return -1;
    const std::string& bytes = *read;
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    IXmlReader* reader = nullptr;
    // The order matters: the reader is created only if there is a stream, and given its input only
    // if it was created.
    if (!stream || FAILED(create(IID_IXmlReader, reinterpret_cast<void**>(&reader), nullptr)) ||
        FAILED(reader->SetInput(stream))) {
        if (stream) stream->Release();
        return -1;
    }
    // Set to zero for each walk, so the caller gets the nodes of one pass and not a running sum.
    nodes = 0;
    XmlNodeType type;
    // Read gives S_FALSE at the end of the document and an error code for malformed XML; either
    // ends the walk.
    while (reader->Read(&type) == S_OK) {
        ++nodes;
        if (type == XmlNodeType_Text) {
            const WCHAR* value = nullptr;
            UINT length = 0;
            reader->GetValue(&value, &length);
        }
    }
    reader->Release();
    stream->Release();
    return NowMs() - start;
}

}  // namespace

// Writes a list of count songs, then takes turns between the floor and a fresh program loading
// that same file. The list stays in the work folder afterwards, under the name the other
// benchmarks open.
void LoadRows(const Setup& setup, int count, int runs, std::vector<Row>& rows) {
    const std::wstring list = setup.work + L"songs-" + std::to_wstring(count) + L".m3u";
    const std::wstring floorOut = setup.work + L"floor-out.m3u";
    const std::vector<std::string> lines = SongLines(static_cast<std::size_t>(count));
    if (!WriteBytes(list, Joined(lines, 0))) {
        rows.push_back({"load (cannot write input)", "failed", "", "", "", false});
        return;
    }
    // Also the size expected of the hand-off: it holds the same lines in the same form as this
    // M3U, so the two files are equally long.
    const long long size = FileSize(list);
    const std::wstring firstTitle = L"Song 0000000";
    std::vector<double> figures, floors;
    std::size_t peak = 0;
    LoadFloor(list, floorOut);  // warm the file cache for both
    for (int run = 0; run < runs; ++run) {
        floors.push_back(LoadFloor(list, floorOut));
        const LoadResult result = LoadOnce(setup, list, count, size, firstTitle);
        figures.push_back(result.ms);
        // The largest of all runs, not the median, is held against the memory limit.
        peak = std::max(peak, result.peak);
        Progress("  load %d: %.1f ms (floor %.1f ms), peak %.0f MB\n", count, result.ms, floors.back(),
                 result.peak / kMiB);
    }
    DeleteFileW(floorOut.c_str());
    // A single failed load fails the row; the median of -1, 300 and 310 would otherwise pass as
    // 300.
    const bool failed = std::any_of(figures.begin(), figures.end(), [](double ms) { return ms < 0; });
    const double figure = failed ? -1 : Median(figures);
    const double floor = Median(floors);
    char what[96];
    std::snprintf(what, sizeof what, "load a %s-line M3U (%.1f MB), list shown and hand-off written",
                  count == kSmallList ? "100,000" : "1,000,000", size / kMiB);
    rows.push_back({what, Ms(figure), Ms(floor), failed ? "" : Ratio(figure, floor), "ratio <= 2",
                    !failed && figure <= 2 * floor});
    if (count == kLargeList) {
        // A file of 50 MB, for example, allows 3 x 50 + 100 = 250 MB.
        const double limit = 3.0 * static_cast<double>(size) + 100 * kMiB;
        char goal[64];
        std::snprintf(goal, sizeof goal, "<= 3 x file + 100 MB = %.0f MB", limit / kMiB);
        // A peak of 0 means that no run reported one; it is shown as unknown and fails, though it
        // lies under the limit.
        rows.push_back({"peak memory (working set) of that load", peak ? Mb(static_cast<double>(peak)) : "unknown", "",
                        "", goal, peak > 0 && static_cast<double>(peak) <= limit});
    }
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
    // The hand-off is plain lines whatever the playlist's format, so its size comes from the
    // joined lines and not from the XSPF file.
    const long long handOffSize = static_cast<long long>(Joined(lines, 0).size());
    std::vector<double> figures, floors;
    std::size_t nodes = 0;
    XmlWalkFloor(list, nodes);  // warm the file cache and the library for both
    for (int run = 0; run < setup.runs; ++run) {
        floors.push_back(XmlWalkFloor(list, nodes));
        const LoadResult result = LoadOnce(setup, list, kSmallList, handOffSize, L"Song 0000000");
        figures.push_back(result.ms);
        Progress("  load xspf: %.1f ms (floor %.1f ms, %zu nodes), peak %.0f MB\n", result.ms, floors.back(), nodes,
                 result.peak / kMiB);
    }
    // The floors are checked as well, because the walk returns -1 when XmlLite or the file cannot
    // be used, and a ratio to that would mean nothing.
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

}  // namespace veltra::bench
