// The tag reader behind the list against its floor: 100,000 small MP3 files (an ID3v2 tag and a Xing
// header each) read once to bring them into the system's cache, then read by the same TagLib calls in a
// plain loop on one thread (the floor), and by TagReader with one and with two threads. Then the memory
// the reader keeps for 1,000,000 songs read, and the cost of the bottom bar's total over them.
// Usage: tags-bench [folder [songs [made]]]   (the folder is made and emptied, default: a folder in the temp
// folder; with "made" the files are taken as they are, written beforehand by tools/make-tags-bench-files.py,
// which is faster than writing them one by one under Wine)

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "tags/TagFile.h"
#include "tags/TagReader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using veltra::SongStore;
using veltra::SongTags;
using veltra::TagReader;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// An ID3v2.3 tag with a title, an artist, an album and a track, in Latin-1 text frames.
std::string Id3v2(int song) {
    std::string frames;
    const auto frame = [&frames](const char* id, const std::string& text) {
        const std::size_t size = text.size() + 1;
        frames += id;
        for (int i = 3; i >= 0; --i) frames += static_cast<char>((size >> (8 * i)) & 0xFF);
        frames += std::string(2, '\0');
        frames += '\0';  // Latin-1
        frames += text;
    };
    frame("TIT2", "Song number " + std::to_string(song));
    frame("TPE1", "Artist " + std::to_string(song / 120));
    frame("TALB", "Album " + std::to_string(song / 12));
    frame("TRCK", std::to_string(song % 12 + 1));
    std::string tag = std::string("ID3\x03\x00\x00", 6);
    for (int i = 3; i >= 0; --i) tag += static_cast<char>((frames.size() >> (7 * i)) & 0x7F);
    return tag + frames;
}

double ReadWithReader(const SongStore& songs, unsigned threads) {
    std::mutex mutex;
    std::condition_variable news;
    bool told = false;
    TagReader reader(
        [&] {
            std::lock_guard lock(mutex);
            told = true;
            news.notify_all();
        },
        TagReader::Options{.threads = threads});
    const auto start = Clock::now();
    reader.ReadList(songs);
    for (;;) {
        std::unique_lock lock(mutex);
        news.wait_for(lock, std::chrono::milliseconds(50), [&] { return told; });
        told = false;
        lock.unlock();
        reader.TakeNews();
        if (!reader.Busy()) break;
    }
    const double ms = MsSince(start);
    if (!reader.LengthMs(songs.Path(songs.Size() - 1))) std::printf("  (the last song has no length!)\n");
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "veltra-tags-bench";
    const int count = argc > 2 ? std::stoi(argv[2]) : 100'000;
    const bool made = argc > 3 && std::string(argv[3]) == "made";
    if (!made) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    std::printf("Tag reading: %d MP3 files (ID3v2 + Xing), %s\n", count, folder.string().c_str());
    auto start = Clock::now();
    SongStore songs;
    const std::string audio = veltra::test::XingMpeg(8000, 2);
    for (int i = 0; i < count; ++i) {
        const fs::path path = folder / (std::to_string(i / 1000) + "-" + std::to_string(i) + ".mp3");
        if (!made) std::ofstream(path, std::ios::binary) << Id3v2(i) << audio;
        songs.AddFile(path.wstring());
    }
    std::printf("  made in %.0f ms\n", MsSince(start));

    // Into the system's cache, by the floor's own calls.
    std::size_t read = 0;
    for (std::size_t i = 0; i < songs.Size(); ++i) read += veltra::ReadSongTags(std::wstring(songs.Path(i))) ? 1 : 0;
    std::printf("  warm-up: %zu of %zu read\n", read, songs.Size());

    constexpr int kRuns = 3;
    std::vector<double> floor, one, two;
    for (int run = 0; run < kRuns; ++run) {
        start = Clock::now();
        for (std::size_t i = 0; i < songs.Size(); ++i) (void)veltra::ReadSongTags(std::wstring(songs.Path(i)));
        floor.push_back(MsSince(start));
        one.push_back(ReadWithReader(songs, 1));
        two.push_back(ReadWithReader(songs, 2));
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double f = median(floor);
    if (!made) fs::remove_all(folder);
    std::printf("  floor (plain loop, one thread): %.0f ms (%.1f us a song)\n", f, 1000 * f / count);
    std::printf("  reader, 1 thread:  %.0f ms, %.2fx the floor\n", median(one), median(one) / f);
    std::printf("  reader, 2 threads: %.0f ms, %.2fx the floor\n", median(two), median(two) / f);

    // What the reader keeps for 1,000,000 songs read: 20,000 artists, 100,000 albums, a title each.
    veltra::SongInfoCache cache;
    SongStore million;
    constexpr int kMillion = 1'000'000;
    for (int i = 0; i < kMillion; ++i) {
        const std::wstring path = L"D:\\Music\\Artist " + std::to_wstring(i / 50) + L"\\Album " +
                                  std::to_wstring(i / 10) + L"\\" + std::to_wstring(i % 10 + 1) + L" Song number " +
                                  std::to_wstring(i) + L".mp3";
        million.AddFile(path);
        SongTags tags;
        tags.title = L"Song number " + std::to_wstring(i);
        tags.artist = L"Artist " + std::to_wstring(i / 50);
        tags.album = L"Album " + std::to_wstring(i / 10);
        tags.track = static_cast<unsigned>(i % 10 + 1);
        tags.year = 1990;
        tags.lengthMs = 200'000;
        tags.bitrate = 192;
        tags.sampleRate = 44100;
        tags.channels = 2;
        cache.Put(path, tags, {.size = 4'000'000, .writeTime = i});
    }
    std::printf("Memory for %d songs read: %zu bytes, %.0f bytes a song (titles of 18-19 characters)\n", kMillion,
                cache.Bytes(), static_cast<double>(cache.Bytes()) / kMillion);

    std::vector<double> lookups;
    for (int run = 0; run < 5; ++run) {
        start = Clock::now();
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < million.Size(); ++i) total += cache.LengthMs(million.Path(i)).value_or(0);
        lookups.push_back(MsSince(start));
        if (total != 200'000ull * kMillion) std::printf("  (wrong total!)\n");
    }
    std::printf("  the total of %d songs' lengths (one look-up a song): %.0f ms; one row: %.0f ns\n", kMillion,
                median(lookups), 1e6 * median(lookups) / kMillion);
    return 0;
}
