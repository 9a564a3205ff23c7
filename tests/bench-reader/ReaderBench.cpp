// How long the reader takes for large playlists: the parsing alone, and (on Windows) a whole load from a
// real file, which also rewrites the hand-off file. Prints the median of five runs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "playlistfiles/PlaylistReader.h"

#ifdef VELTRA_READPL_BENCH
#include <filesystem>
#include <fstream>

#include "platform/Messages.h"
#include "platform/Text.h"
#include "playlistfiles/PlaylistWriter.h"
#endif

namespace {

// Widens byte by byte with no code page lookup, so it can serve as the parser's decoder on any
// platform.
std::wstring Latin1(std::string_view bytes) { return std::wstring(bytes.begin(), bytes.end()); }

// Each song takes two lines, so the text has 2 * lines + 1 with the header. Song 1234 becomes
// "Artist 234\Cafe \04 - song_1234.mp3"; the UTF-8 form is one byte longer per song.
std::string MakePlaylist(int lines, bool utf8) {
    std::string text = "#EXTM3U\r\n";
    for (int i = 1; i <= lines; ++i) {
        text += "#EXTINF:200,Artist - Title\r\n";
        text += "Artist " + std::to_string(i % 500) + (utf8 ? "\\Caf\xC3\xA9 " : "\\Cafe ") + "\\0" +
                std::to_string(i % 10) + " - song_" + std::to_string(i) + ".mp3\r\n";
    }
    return text;
}

template <typename F>
double MedianMs(F run) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The median is the middle of the sorted times, so one slow run can't shift it. Index 2 fits
    // five runs only and must change with the loop count.
    std::sort(times.begin(), times.end());
    return times[2];
}

#ifdef VELTRA_READPL_BENCH
// Drops every message, so a failed load shows only in the printed entry count.
class NoMessages final : public veltra::MessageSink {
public:
    void ShowMessage(std::wstring_view, veltra::MessageIcon) override {}
};
#endif

}  // namespace

int main() {
    for (int songs : {100000, 1000000}) {
        for (bool utf8 : {false, true}) {
            const std::string text = MakePlaylist(songs, utf8);
            std::size_t count = 0;
            // The text is built before the clock starts, but destroying the parsed result falls
            // inside each timed run.
            const double ms = MedianMs([&] {
                count = veltra::ParsePlaylistSongs(text, veltra::PlaylistKind::Lines, L"C:\\Lists\\", Latin1).Size();
            });
            std::printf("parse %7d songs (%s, %5.1f MB): %8.1f ms, %zu entries\n", songs, utf8 ? "UTF-8" : "ANSI ",
                        text.size() / 1e6, ms, count);
        }
    }
#ifdef VELTRA_READPL_BENCH
    const auto folder = std::filesystem::temp_directory_path() / "veltra-reader-bench";
    std::filesystem::create_directories(folder);
    NoMessages messages;
    veltra::PlaylistWriter writer(folder.wstring() + L"\\", messages);
    for (int songs : {100000, 1000000}) {
        const std::wstring path = folder.wstring() + L"\\big.m3u";
        {
            // Binary mode keeps "\r\n" as written, and the enclosing block closes the file before
            // it is read.
            std::ofstream file(std::filesystem::path(path), std::ios::binary);
            const std::string text = MakePlaylist(songs, false);
            file.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        // One list serves all five runs; the count printed is what it holds after the last.
        veltra::Playlist list;
        const double ms = MedianMs([&] { veltra::ReadPL(list, path, writer); });
        std::printf("ReadPL %7d songs from a file, hand-off included: %8.1f ms, %zu entries\n", songs, ms,
                    list.Count());
    }
    std::filesystem::remove_all(folder);
#endif
    return 0;
}
