// How long the reader takes for large playlists: the parsing alone, and (on Windows) a whole load from a
// real file, which also rewrites the hand-off file. Prints the median of five runs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "playlistfiles/PlaylistReader.h"

#ifdef VELTRA_READPL_BENCH
#include "playlistfiles/PlaylistWriter.h"
#include "support/Bytes.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#endif

namespace {

std::wstring Latin1(std::string_view bytes) { return std::wstring(bytes.begin(), bytes.end()); }

// The count is of songs, not text lines: each song adds an #EXTINF line and a path line, so
// 100,000 songs make 200,001 lines with the header.
std::string MakePlaylist(int lines, bool utf8) {
    std::string text = "#EXTM3U\r\n";
    for (int i = 1; i <= lines; ++i) {
        text += "#EXTINF:200,Artist - Title\r\n";
        // Song 1234 becomes "Artist 234\Cafe \04 - song_1234.mp3"; the running number at the end
        // keeps every path different.
        text += "Artist " + std::to_string(i % 500) + (utf8 ? "\\Caf\xC3\xA9 " : "\\Cafe ") + "\\0" +
                std::to_string(i % 10) + " - song_" + std::to_string(i) + ".mp3\r\n";
    }
    return text;
}

// Calls run five times, so it must be repeatable; what it leaves behind is the fifth call's
// result.
template <typename F>
double MedianMs(F run) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // Index 2 is the middle of five sorted times: 9, 5, 6, 5, 5 gives 5, so one slow run doesn't
    // count. It must change with the number of runs.
    return times[2];
}

}  // namespace

int main() {
    for (int songs : {100000, 1000000}) {
        for (bool utf8 : {false, true}) {
            const std::string text = MakePlaylist(songs, utf8);
            // Assigned anew in each run, not summed, so it holds one parse's entries.
            std::size_t count = 0;
            const double ms = MedianMs([&] {
                count = veltra::ParsePlaylistSongs(text, veltra::PlaylistKind::Lines, L"C:\\Lists\\", Latin1).Size();
            });
            std::printf("parse %7d songs (%s, %5.1f MB): %8.1f ms, %zu entries\n", songs, utf8 ? "UTF-8" : "ANSI ",
                        text.size() / 1e6, ms, count);
        }
    }
#ifdef VELTRA_READPL_BENCH
    // Declared first so that it is destroyed last, after the writer that was given its path.
    const veltra::test::ScratchFolder folder;
    veltra::test::MessageRecorder messages;
    veltra::PlaylistWriter writer(folder.Path(), messages);
    for (int songs : {100000, 1000000}) {
        const std::wstring path = folder.Path() + L"big.m3u";
        veltra::test::WriteBytes(path, MakePlaylist(songs, false));
        veltra::Playlist list;
        // All five runs share one list, so later runs start with what earlier ones left in it.
        const double ms = MedianMs([&] { veltra::ReadPL(list, path, writer); });
        std::printf("ReadPL %7d songs from a file, hand-off included: %8.1f ms, %zu entries\n", songs, ms,
                    list.Count());
    }
#endif
    return 0;
}
