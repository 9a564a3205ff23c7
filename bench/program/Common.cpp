// What the groups of rows share (ProgramBench.h).

#include "ProgramBench.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "support/Input.h"

namespace veltra::bench {

namespace {

struct Song {
    std::wstring title;
    std::wstring path;
};

}  // namespace

// A song's path as a music library names it, about 55 bytes; one in fifty holds a letter of the code
// page outside ASCII, so the file is ANSI text and not UTF-8.
std::string SongLine(std::size_t i) {
    char line[160];
    std::snprintf(line, sizeof line, "C:\\Music\\%s %04u\\Album %02u\\%02u - Song %07u.mp3",
                  i % 50 == 0 ? "Caf\xE9 Artist" : "The Artist", static_cast<unsigned>(i / 200 % 10000),
                  static_cast<unsigned>(i / 20 % 100), static_cast<unsigned>(i % 20 + 1), static_cast<unsigned>(i));
    return line;
}

std::vector<std::string> SongLines(std::size_t count) {
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) lines.push_back(SongLine(i));
    return lines;
}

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

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, ms < 10 ? "%.2f ms" : "%.0f ms", ms);
    return ms < 0 ? "failed" : text;
}

std::string Ratio(double figure, double floor) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", figure / floor);
    return text;
}

std::string Mb(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", bytes / kMiB);
    return text;
}

void Progress(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
}

std::wstring Widen(const std::string& text) {
    std::wstring out;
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
        title.resize(title.size() - 4);
        songs.push_back({std::move(title), std::move(path)});
    }
    std::vector<double> times;
    for (int run = 0; run < runs * 4; ++run) {
        Song kept = songs[kEditedRow];
        const double start = NowMs();
        songs.erase(songs.begin() + kEditedRow);
        times.push_back(NowMs() - start);
        songs.insert(songs.begin() + kEditedRow, std::move(kept));
    }
    return Median(times);
}

// From the key until the list shows what done() waits for, painted; negative when it never did.
double KeyToRepaint(const Program& program, std::initializer_list<WORD> held, WORD vk,
                    const std::function<bool()>& done) {
    const double start = NowMs();
    test::TapChord(held, vk);
    if (!test::WaitClosely(done, std::chrono::milliseconds(20000))) return -1;
    program.FinishPainting();
    return NowMs() - start;
}

std::size_t WorkingSet(const Program& program) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(program.Process(), &counters, sizeof(counters)) ? counters.WorkingSetSize : 0;
}

}  // namespace veltra::bench
