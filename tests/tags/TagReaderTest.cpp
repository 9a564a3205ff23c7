#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "playlist/Selection.h"
#include "tags/TagReader.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

// The reader's file system, played by the test: which paths were read in which order, the stamps the
// files show, reads held until the test lets them go.
class FakeFiles {
public:
    std::optional<SongTags> Read(const std::wstring& path) {
        std::unique_lock lock(mutex_);
        reads_.push_back(path);
        ++readCount_[path];
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_.contains(path) || released_; });
        if (path.find(L"bad") != std::wstring::npos) return std::nullopt;
        SongTags tags;
        tags.title = L"T " + path;
        tags.artist = L"Artist " + std::to_wstring(path.size() % 3);
        tags.lengthMs = 1000 * static_cast<std::uint32_t>(path.size());
        tags.bitrate = 128;
        return tags;
    }
    std::optional<FileStamp> Stamp(const std::wstring& path) {
        std::lock_guard lock(mutex_);
        const auto found = stamps_.find(path);
        return FileStamp{.size = 1, .writeTime = found == stamps_.end() ? 0 : found->second};
    }
    void Hold(const std::wstring& path) {
        std::lock_guard lock(mutex_);
        held_.insert({path, true});
    }
    void ReleaseAll() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    void Touch(const std::wstring& path) {
        std::lock_guard lock(mutex_);
        ++stamps_[path];
    }
    // Waits until path was read count times; false after 20 s (a failure, not a timing).
    bool WaitRead(const std::wstring& path, std::size_t count = 1) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s, [&] { return readCount_[path] >= count; });
    }
    std::vector<std::wstring> Reads() {
        std::lock_guard lock(mutex_);
        return reads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::wstring> reads_;
    std::map<std::wstring, std::size_t> readCount_;
    std::map<std::wstring, bool> held_;
    std::map<std::wstring, std::int64_t> stamps_;
    bool released_ = false;
};

SongStore Songs(const std::vector<std::wstring>& paths) {
    SongStore songs;
    for (const std::wstring& path : paths) songs.AddFile(path);
    return songs;
}

std::vector<std::wstring> Paths(const wchar_t* prefix, int count) {
    std::vector<std::wstring> paths;
    for (int i = 0; i < count; ++i) paths.push_back(std::wstring(prefix) + std::to_wstring(i) + L".mp3");
    return paths;
}

TagReader::Options Fake(FakeFiles& files, unsigned threads = 1) {
    return {.threads = threads,
            .networkTimeout = 100ms,
            .read = [&files](const std::wstring& path) { return files.Read(path); },
            .stamp = [&files](const std::wstring& path) { return files.Stamp(path); },
            .remote = [](std::wstring_view path) { return path.starts_with(L"\\\\"); }};
}

TEST(TagReader, TheSongsInViewComeBeforeTheRestOfTheList) {
    FakeFiles files;
    const auto paths = Paths(L"C:\\m\\", 100);
    files.Hold(paths[0]);
    TagReader reader(nullptr, Fake(files));
    reader.ReadList(Songs(paths));
    ASSERT_TRUE(files.WaitRead(paths[0]));
    // The user jumped to the end while the first song was being read.
    reader.ReadFirst({paths[97], paths[98], paths[99]});
    files.ReleaseAll();
    ASSERT_TRUE(files.WaitRead(paths[96]));
    const auto reads = files.Reads();
    ASSERT_GE(reads.size(), 5u);
    EXPECT_EQ(std::vector<std::wstring>(reads.begin(), reads.begin() + 5),
              (std::vector<std::wstring>{paths[0], paths[97], paths[98], paths[99], paths[1]}));
    // Every song once, the ones in view not again in list order.
    reader.Stop();
    EXPECT_EQ(files.Reads().size(), 100u);
}

TEST(TagReader, ASongReadIsKeptByPathAndNotReadAgainUnlessItsFileChanged) {
    FakeFiles files;
    const auto paths = Paths(L"C:\\m\\", 10);
    TagReader reader(nullptr, Fake(files));
    reader.ReadList(Songs(paths));
    ASSERT_TRUE(files.WaitRead(paths[9]));
    // The list sorted, a song pasted twice: nothing to read.
    std::vector<std::wstring> shuffled(paths.rbegin(), paths.rend());
    shuffled.push_back(paths[3]);
    reader.ReadList(Songs(shuffled));
    // In view again: the unchanged song is not read, the changed one is, and the marker after them shows
    // the reader got past both.
    files.Touch(paths[5]);
    reader.ReadFirst({paths[4], paths[5], L"C:\\m\\marker.mp3"});
    ASSERT_TRUE(files.WaitRead(L"C:\\m\\marker.mp3"));
    reader.Stop();
    const auto reads = files.Reads();
    EXPECT_EQ(reads.size(), 12u);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), paths[4]), 1);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), paths[5]), 2);
}

TEST(TagReader, LengthsTagsAndTimesAsTheWindowAsksForThem) {
    FakeFiles files;
    std::vector<std::wstring> paths = {L"C:\\a.mp3", L"C:\\bad.mp3", L"http://radio/stream", L"C:\\abcd.mp3"};
    std::mutex newsMutex;
    std::condition_variable newsCame;
    int news = 0;
    TagReader reader(
        [&] {
            std::lock_guard lock(newsMutex);
            ++news;
            newsCame.notify_all();
        },
        Fake(files));
    const SongStore songs = Songs(paths);
    // Before anything is read: every file song is waited for, the URL is not.
    EXPECT_EQ(reader.Time(songs).pending, 3u);
    reader.ReadList(songs);
    ASSERT_TRUE(files.WaitRead(L"C:\\abcd.mp3"));
    {
        std::unique_lock lock(newsMutex);
        ASSERT_TRUE(newsCame.wait_for(lock, 20s, [&] { return news > 0; }));
    }
    while (reader.Busy()) std::this_thread::yield();
    EXPECT_EQ(reader.LengthMs(L"C:\\a.mp3"), 8000u);
    EXPECT_EQ(reader.LengthMs(L"C:\\bad.mp3"), std::nullopt);
    EXPECT_EQ(reader.LengthMs(L"http://radio/stream"), std::nullopt);
    EXPECT_EQ(reader.LengthMs(L"C:\\never.mp3"), std::nullopt);
    ASSERT_TRUE(reader.Tags(L"C:\\abcd.mp3"));
    EXPECT_EQ(reader.Tags(L"C:\\abcd.mp3")->title, L"T C:\\abcd.mp3");
    EXPECT_FALSE(reader.Tags(L"C:\\bad.mp3"));

    const ListTime all = reader.Time(songs);
    EXPECT_EQ(all.songs, 4u);
    EXPECT_EQ(all.withLength, 2u);
    EXPECT_EQ(all.knownMs, 8000u + 11000u);
    EXPECT_EQ(all.pending, 0u);
    Selection chosen(4);
    chosen.Set(1, true);
    chosen.Set(3, true);
    const ListTime some = reader.Time(songs, &chosen);
    EXPECT_EQ(some.songs, 2u);
    EXPECT_EQ(some.knownMs, 11000u);
    // One news until the window took it.
    {
        std::lock_guard lock(newsMutex);
        EXPECT_EQ(news, 1);
    }
    EXPECT_EQ(reader.TakeNews(), 3u);
}

TEST(TagReader, AShareThatDoesNotAnswerIsGivenUpAndTheOtherSongsGoOn) {
    // The share's reads hang past the test's end, on threads left behind: the files outlive them.
    static FakeFiles& files = *new FakeFiles;
    std::vector<std::wstring> paths;
    for (int i = 0; i < 20; ++i) {
        paths.push_back(L"\\\\slow\\music\\" + std::to_wstring(i) + L".mp3");
        paths.push_back(L"C:\\local\\" + std::to_wstring(i) + L".mp3");
        files.Hold(paths[paths.size() - 2]);
    }
    files.Hold(L"\\\\other\\share\\x.mp3");
    TagReader reader(nullptr, Fake(files));
    reader.ReadList(Songs(paths));
    ASSERT_TRUE(files.WaitRead(L"C:\\local\\19.mp3"));
    while (reader.Busy()) std::this_thread::yield();
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(reader.LengthMs(L"C:\\local\\" + std::to_wstring(i) + L".mp3"));
        EXPECT_FALSE(reader.LengthMs(L"\\\\slow\\music\\" + std::to_wstring(i) + L".mp3"));
    }
    const auto reads = files.Reads();
    // Only the share's first song was tried.
    EXPECT_EQ(
        std::count_if(reads.begin(), reads.end(), [](const std::wstring& p) { return p.starts_with(L"\\\\slow"); }), 1);
    // Exit while another share hangs: Stop does not wait for it.
    reader.ReadFirst({L"\\\\other\\share\\x.mp3"});
    ASSERT_TRUE(files.WaitRead(L"\\\\other\\share\\x.mp3"));
    reader.Stop();
    EXPECT_FALSE(reader.LengthMs(L"\\\\other\\share\\x.mp3"));
    files.ReleaseAll();
}

TEST(TagReader, StopEndsAReaderWithAMillionSongsToGo) {
    FakeFiles files;
    SongStore songs;
    for (int i = 0; i < 1'000'000; ++i) songs.AddFile(L"C:\\m\\" + std::to_wstring(i) + L".mp3");
    TagReader reader(nullptr, Fake(files, 2));
    reader.ReadList(songs);
    ASSERT_TRUE(files.WaitRead(L"C:\\m\\10.mp3"));
    reader.Stop();
    const std::size_t read = files.Reads().size();
    EXPECT_LT(read, 1'000'000u);
    // Stopped for good: asking again reads nothing.
    reader.ReadFirst({L"C:\\m\\999999.mp3"});
    reader.ReadList(songs);
    EXPECT_EQ(files.Reads().size(), read);
}

// The real files behind the real reader (ReadSongTags): songs deleted, sorted and pasted while it reads.
TEST(TagReader, RealFilesWhileTheListChanges) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("veltra-reader-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    std::vector<std::wstring> paths;
    for (int i = 0; i < 200; ++i) {
        const fs::path path = folder / (std::to_string(i) + ".mp3");
        test::WriteFile(path.string(), test::XingMpeg(100 + i));
        paths.push_back(path.wstring());
    }
    {
        TagReader reader(nullptr, TagReader::Options{.threads = 2});
        SongStore songs = Songs(paths);
        reader.ReadList(songs);
        for (int round = 0; round < 20; ++round) {
            songs.Erase(0);
            songs.Swap(3, 50);
            reader.ReadList(songs);
            reader.ReadFirst({paths[150 + round]});
        }
        fs::remove(folder / "199.mp3");
        reader.ReadList(Songs(paths));
        while (reader.Busy()) std::this_thread::yield();
        for (int i = 0; i < 199; ++i) {
            // Each song's own length: 100 + i frames of 1152 samples at 44.1 kHz.
            const double expected = (100.0 + i) * test::kMpegSamplesPerFrame * 1000 / test::kMpegSampleRate;
            const auto length = reader.LengthMs(paths[static_cast<std::size_t>(i)]);
            ASSERT_TRUE(length) << i;
            EXPECT_NEAR(*length, expected, 2) << i;
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace veltra
