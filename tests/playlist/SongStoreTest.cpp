#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "playlist/Arrange.h"
#include "playlist/Playlist.h"
#include "playlist/SongStore.h"
#include "playlist/Titles.h"

namespace veltra {
namespace {

std::vector<Entry> Contents(const SongStore& songs) {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < songs.Size(); ++i) out.push_back({songs.Title(i), std::wstring(songs.Path(i))});
    return out;
}

TEST(SongStore, TitleComesFromTheKindOfSong) {
    SongStore songs;
    songs.AddFile(L"C:\\Music\\01 - My_Song.mp3");
    songs.AddFile(L"C:\\Pics\\cover.JPG");
    songs.AddTitledByPath(L"http://radio.example:8000/stream");
    songs.Add(L"Own title", L"C:\\x.mp3");
    songs.Add(L"", L"C:\\untitled.mp3");
    // A title further into its path than the store marks where titles lie: worked out when asked.
    const std::wstring deep = L"C:\\" + std::wstring(70000, L'd') + L"\\02-Deep_Song.mp3";
    songs.AddFile(deep);
    EXPECT_EQ(songs.Title(5), L"Deep Song");
    EXPECT_EQ(songs.Path(5), deep);
    songs.Erase(5);
    EXPECT_EQ(Contents(songs),
              (std::vector<Entry>{{L"My Song", L"C:\\Music\\01 - My_Song.mp3"},
                                  {L"cover (picture)", L"C:\\Pics\\cover.JPG"},
                                  {L"http://radio.example:8000/stream", L"http://radio.example:8000/stream"},
                                  {L"Own title", L"C:\\x.mp3"},
                                  {L"", L"C:\\untitled.mp3"}}));
    SongStore copied;
    copied.Append(songs);
    EXPECT_EQ(Contents(copied), Contents(songs)) << "songs copied one by one keep their titles";
}

TEST(SongStore, TitleStartIsTheStartOfTheTitle) {
    SongStore songs;
    songs.AddFile(L"C:\\Music\\01 - My_Own_Song.mp3");
    songs.AddFile(L"C:\\Pics\\the_cover.bmp");
    songs.AddFile(L"C:\\Music\\Plain.mp3");
    songs.AddTitledByPath(L"http://radio.example/stream");
    songs.Add(L"Own_title", L"C:\\x.mp3");
    std::wstring scratch;
    for (std::size_t i = 0; i < songs.Size(); ++i) {
        const std::wstring title = songs.Title(i);
        for (std::size_t chars = 0; chars <= title.size() + 2; ++chars) {
            EXPECT_EQ(songs.TitleStart(i, chars, scratch), title.substr(0, chars)) << title << ", " << chars;
        }
    }
}

// Songs added, erased, swapped and appended at random, against a plain vector doing the same. Each round
// erases enough that the erased text is reclaimed when the next round adds, and some songs are longer
// than a block of text.
TEST(SongStore, BehavesLikeAVectorOfSongsThroughAnyEdits) {
    std::mt19937 random(20261215);
    SongStore songs;
    std::vector<Entry> expected;
    int made = 0;
    auto text = [&](std::size_t length) {  // unique, so that songs swapped or shifted by mistake show
        return std::to_wstring(++made) + std::wstring(length, static_cast<wchar_t>(L'a' + random() % 26));
    };
    for (int round = 0; round < 3; ++round) {
        for (int added = 0; added < 3000; ++added) {
            const std::size_t length = added == 1500 ? 300000 : 1 + random() % 800;
            std::wstring path = L"C:\\" + text(length) + L".mp3";
            if (random() % 2) {
                songs.AddFile(path);
                expected.push_back({SongTitle(path), path});
            } else {
                std::wstring title = text(random() % 40);
                songs.Add(title, path);
                expected.push_back({title, path});
            }
        }
        while (expected.size() > 300) {
            const std::size_t a = random() % expected.size();
            if (random() % 4 == 0) {
                const std::size_t b = random() % expected.size();
                songs.Swap(a, b);
                std::swap(expected[a], expected[b]);
            } else {
                songs.Erase(a);
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(a));
            }
        }
        ASSERT_EQ(Contents(songs), expected) << "round " << round;
    }

    SongStore copy(songs);
    copy.Append(songs);
    std::vector<Entry> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(Contents(copy), twice);

    SongStore moved(std::move(copy));
    EXPECT_EQ(moved.Size(), twice.size());
    EXPECT_TRUE(copy.Empty());  // NOLINT(bugprone-use-after-move): a store moved from is empty and usable
    copy.AddFile(L"C:\\after.mp3");
    EXPECT_EQ(Contents(copy), (std::vector<Entry>{{L"after", L"C:\\after.mp3"}}));

    songs.Clear();
    EXPECT_TRUE(songs.Empty());
    songs.AddTitledByPath(L"mms://x");
    EXPECT_EQ(Contents(songs), (std::vector<Entry>{{L"mms://x", L"mms://x"}}));
}

// Batches appended by move, as a folder scan hands its songs over: small ones are copied, large ones
// bring their text blocks along; songs added, erased and copied afterwards are all still right.
TEST(SongStore, BatchesAppendedByMoveKeepEverySong) {
    SongStore songs;
    std::vector<Entry> expected;
    auto addTo = [](SongStore& store, std::vector<Entry>& entries, int n, const std::wstring& tag) {
        for (int i = 0; i < n; ++i) {
            const std::wstring path = L"C:\\" + tag + L"\\" + std::to_wstring(i) + L" song.mp3";
            if (i % 3) {
                store.AddFile(path);
                entries.push_back({SongTitle(path), path});
            } else {
                store.Add(tag + std::to_wstring(i), path);
                entries.push_back({tag + std::to_wstring(i), path});
            }
        }
    };
    addTo(songs, expected, 5, L"start");
    for (const int n : {1, 50, 5000, 3, 20000}) {
        SongStore batch;
        addTo(batch, expected, n, L"batch" + std::to_wstring(n));
        songs.Append(std::move(batch));
        EXPECT_TRUE(batch.Empty());  // NOLINT(bugprone-use-after-move): emptied by the append
        addTo(songs, expected, 2, L"after" + std::to_wstring(n));  // into the block taken over, if any
    }
    ASSERT_EQ(Contents(songs), expected);

    // A copy and its original both go on taking songs: neither writes over the other's.
    SongStore copy(songs);
    std::vector<Entry> copied = expected;
    addTo(songs, expected, 40, L"original");
    addTo(copy, copied, 40, L"copy");
    EXPECT_EQ(Contents(songs), expected);
    EXPECT_EQ(Contents(copy), copied);
    for (std::size_t i = 0; i < expected.size(); i += 7) {
        songs.Erase(expected.size() - 1 - i);
    }
    EXPECT_EQ(Contents(copy), copied) << "a copy keeps its songs when the original changes";
    SongStore assigned;
    assigned.AddFile(L"C:\\old.mp3");
    assigned = copy;
    EXPECT_EQ(Contents(assigned), copied);
}

TEST(SongStore, ListAppendKeepsWhatIsThereAndTakesAWholeStore) {
    Playlist list;
    list.Append(L"first", L"C:\\1.mp3");
    SongStore more;
    more.AddFile(L"C:\\two.mp3");
    list.Append(std::move(more));
    list.Append(std::vector<Entry>{{L"three", L"C:\\3.mp3"}});
    EXPECT_EQ(list.Entries(),
              (std::vector<Entry>{{L"first", L"C:\\1.mp3"}, {L"two", L"C:\\two.mp3"}, {L"three", L"C:\\3.mp3"}}));
}

}  // namespace
}  // namespace veltra

namespace veltra {
namespace {

TEST(SongStorePermute, EveryShapeOfOrderAndBack) {
    std::vector<std::vector<std::uint32_t>> orders = {
        {0, 1, 2, 3, 4, 5},  // no change
        {5, 4, 3, 2, 1, 0},  // pairs
        {1, 2, 3, 4, 5, 0},  // one long cycle
        {2, 0, 1, 4, 5, 3},  // two cycles of three
        {0, 3, 2, 1, 5, 4},  // fixed songs between pairs
    };
    orders.push_back(Shuffled(6, 99));
    for (const auto& order : orders) {
        SongStore songs;
        for (int i = 0; i < 6; ++i) songs.Add(L"t" + std::to_wstring(i), L"C:\\" + std::to_wstring(i) + L".mp3");
        const SongStore before = songs;
        songs.Permute(order);
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(songs.Path(i), before.Path(order[i])) << "at " << i;
            EXPECT_EQ(songs.Title(i), before.Title(order[i]));
        }
        songs.Unpermute(order);
        for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(songs.Path(i), before.Path(i)) << "back at " << i;
    }
}

}  // namespace
}  // namespace veltra
