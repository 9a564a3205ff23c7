#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "playlist/Arrange.h"
#include "playlist/SongStore.h"

namespace veltra {
namespace {

SongStore Files(const std::vector<std::wstring>& paths) {
    SongStore songs;
    for (const auto& path : paths) {
        if (IsUrl(path))
            songs.AddTitledByPath(path);
        else
            songs.AddFile(path);
    }
    return songs;
}

std::vector<std::wstring> Paths(const SongStore& songs) {
    std::vector<std::wstring> out;
    for (std::size_t i = 0; i < songs.Size(); ++i) out.emplace_back(songs.Path(i));
    return out;
}

std::vector<std::wstring> Titles(const SongStore& songs) {
    std::vector<std::wstring> out;
    for (std::size_t i = 0; i < songs.Size(); ++i) out.push_back(songs.Title(i));
    return out;
}

SongStore Arranged(SongStore songs, const std::vector<std::uint32_t>& order) {
    songs.Rearrange(order);
    return songs;
}

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(Arrange, NaturalComparison) {
    struct Case {
        std::wstring a;
        std::wstring b;
        int order;  // a before b: -1, equal: 0
    };
    const Case cases[] = {
        {L"2", L"10", -1},
        {L"Track 9.mp3", L"Track 10.mp3", -1},
        {L"x99", L"x100", -1},
        {L"a2b", L"a10a", -1},
        {L"9999999999999999999", L"12345678901234567890123", -1},  // past 64 bits
        {L"disc 1 track 12", L"disc 2 track 1", -1},
        {L"x1.9", L"x1.10", -1},
        {L"0", L"1", -1},
        // Leading zeros decide only when all else is equal, fewer zeros first, at the first number.
        {L"7", L"07", -1},
        {L"07", L"007", -1},
        {L"0", L"000", -1},
        {L"a01b", L"a1c", -1},
        {L"a1c", L"a01c", -1},
        {L"a01 b2", L"a1 b02", 1},
        // Case: ignored, as in file names, also beyond ASCII; what Windows does not fold stays apart.
        {L"song.mp3", L"SONG.MP3", 0},
        {L"\u00e9t\u00e9", L"\u00c9T\u00c9", 0},
        {L"\u00ff", L"\u0178", 0},
        {L"\u03c9\u0434", L"\u03a9\u0414", 0},
        {L"\u00df", L"SS", 1},
        {L"\u0131", L"I", 1},
        // Characters by their upper case: a letter comes before '_' and '[' whatever its case.
        {L"a", L"_x", -1},
        {L"a", L"[x", -1},
        {L"Z", L"\u00e9", -1},
        {L"a b", L"a_b", -1},
        {L"1a", L"a", -1},
        {L"a", L"a1", -1},
        {L"", L"a", -1},
        {L"", L"", 0},
        {L"C:/Music/a.mp3", L"c:\\music\\A.MP3", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareNatural(c.a, c.b)), c.order) << c.a << L" / " << c.b;
        EXPECT_EQ(Sign(CompareNatural(c.b, c.a)), -c.order) << c.b << L" / " << c.a;
    }
}

TEST(Arrange, SortByTitleAndByPath) {
    SongStore songs;
    songs.AddFile(L"C:\\Music\\B\\Track 10.mp3");
    songs.AddFile(L"C:\\Music\\A\\track 9.mp3");
    songs.Add(L"Intro", L"C:\\Music\\C\\00.mp3");
    songs.AddFile(L"C:\\Music\\A\\Track 9.mp3");  // the same title as the second: stays after it
    songs.AddTitledByPath(L"http://radio.example/2");
    songs.AddFile(L"C:\\Music\\A\\\u00e9t\u00e9.mp3");
    songs.AddFile(L"C:\\Music\\B\\Track 09.mp3");
    songs.AddFile(L"C:\\Music\\A\\\u00c9T\u00c9.mp3");

    EXPECT_EQ(Titles(Arranged(songs, SortedByTitle(songs))),
              (std::vector<std::wstring>{L"http://radio.example/2", L"Intro", L"track 9", L"Track 9", L"Track 09",
                                         L"Track 10", L"\u00e9t\u00e9", L"\u00c9T\u00c9"}));
    EXPECT_EQ(Paths(Arranged(songs, SortedByPath(songs))),
              (std::vector<std::wstring>{L"C:\\Music\\A\\track 9.mp3", L"C:\\Music\\A\\Track 9.mp3",
                                         L"C:\\Music\\A\\\u00e9t\u00e9.mp3", L"C:\\Music\\A\\\u00c9T\u00c9.mp3",
                                         L"C:\\Music\\B\\Track 09.mp3", L"C:\\Music\\B\\Track 10.mp3",
                                         L"C:\\Music\\C\\00.mp3", L"http://radio.example/2"}));
}

// The sort works on keys of its own; on texts made of the characters that matter (digits with zeros,
// both cases, separators, letters beyond ASCII), its order must be CompareNatural's, with equal texts
// in the order they were listed.
TEST(Arrange, SortAgreesWithTheComparisonAndIsStable) {
    const std::wstring alphabet = L"0019aAzZ\u00e9\u00c9 _/\\.";
    std::mt19937 random(1313);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::wstring> paths;
        for (int i = 0; i < 300; ++i) {
            // Every other round the texts share a beginning, as paths in one music folder do.
            std::wstring path = round % 2 ? L"C:\\Music 1\\" : L"";
            const int length = static_cast<int>(random() % 7);
            for (int k = 0; k < length; ++k) path += alphabet[random() % alphabet.size()];
            paths.push_back(path);
        }
        SongStore songs;
        for (const auto& path : paths) songs.Add(path, path);
        for (const auto& order : {SortedByPath(songs), SortedByTitle(songs)}) {
            ASSERT_EQ(order.size(), paths.size());
            for (std::size_t i = 1; i < order.size(); ++i) {
                const int compared = CompareNatural(paths[order[i - 1]], paths[order[i]]);
                ASSERT_LE(compared, 0) << paths[order[i - 1]] << L" / " << paths[order[i]];
                if (compared == 0) {
                    ASSERT_LT(order[i - 1], order[i]) << paths[order[i]];
                }
            }
        }
    }
}

TEST(Arrange, RemoveDuplicatesKeepsTheFirstOfEachPath) {
    const std::vector<std::wstring> paths = {
        L"C:\\A.mp3",
        L"c:/a.MP3",  // the same file
        L"http://x.example/A.mp3",
        L"http://x.example/a.mp3",  // URLs compare exactly
        L"HTTP://x.example/A.mp3",
        L"http://x.example/A.mp3",  // the same URL
        L"C:\\A.mp3 ",              // nothing else is rewritten
        L"C:\\x\\..\\A.mp3",
        L"\\\\srv\\share\\x.mp3",
        L"//SRV/Share/X.mp3",
        L"C:\\\u00c4\u03a9.mp3",
        L"c:\\\u00e4\u03c9.mp3",
        L"C:\\\u00df.mp3",
        L"C:\\SS.mp3",  // Windows does not fold these together
        L"C:\\\u0131.mp3",
        L"C:\\I.mp3",
        L"C:\\a.mp3",
    };
    EXPECT_EQ(Paths(Arranged(Files(paths), KeptWithoutDuplicates(Files(paths)))),
              (std::vector<std::wstring>{L"C:\\A.mp3", L"http://x.example/A.mp3", L"http://x.example/a.mp3",
                                         L"HTTP://x.example/A.mp3", L"C:\\A.mp3 ", L"C:\\x\\..\\A.mp3",
                                         L"\\\\srv\\share\\x.mp3", L"C:\\\u00c4\u03a9.mp3", L"C:\\\u00df.mp3",
                                         L"C:\\SS.mp3", L"C:\\\u0131.mp3", L"C:\\I.mp3"}));
    EXPECT_TRUE(KeptWithoutDuplicates(SongStore()).empty());
}

// Many songs drawn from fewer names, each written in random case and separators, against a set of the
// names upper-cased one character at a time by a table of their letters' capitals (e acute, omega and de
// have capitals a file system folds to: U+00C9, U+03A9, U+0414).
TEST(Arrange, RemoveDuplicatesAtScale) {
    std::mt19937 random(40000);
    const std::wstring letters = L"ab\u00e9\u03c9\u0434";
    const std::wstring capitals = L"AB\u00c9\u03a9\u0414";
    const auto upper = [&](wchar_t c) {
        const std::size_t at = letters.find(c);
        return at == std::wstring::npos ? c : capitals[at];
    };
    SongStore songs;
    std::set<std::wstring> seen;
    std::vector<std::wstring> expected;
    for (int i = 0; i < 40000; ++i) {
        const unsigned name = random() % 9000;
        std::wstring path = L"C:\\Music\\" + std::to_wstring(name % 100) + L"\\";
        for (unsigned n = name; n > 0; n /= letters.size()) path += letters[n % letters.size()];
        path += L".mp3";
        for (auto& c : path) {
            if (random() % 2) c = upper(c);
            if (c == L'\\' && random() % 2) c = L'/';
        }
        std::wstring folded;
        for (wchar_t c : path) folded += c == L'/' ? L'\\' : upper(c);
        if (seen.insert(folded).second) expected.push_back(path);
        songs.AddFile(path);
    }
    EXPECT_EQ(Paths(Arranged(songs, KeptWithoutDuplicates(songs))), expected);
}

TEST(Arrange, ReverseAndShuffleGiveEverySongOnce) {
    EXPECT_EQ(Reversed(0), std::vector<std::uint32_t>{});
    EXPECT_EQ(Reversed(1), std::vector<std::uint32_t>{0});
    EXPECT_EQ(Reversed(4), (std::vector<std::uint32_t>{3, 2, 1, 0}));
    EXPECT_TRUE(Shuffled(0, 5).empty());
    for (std::size_t count : {1u, 2u, 1000u}) {
        auto order = Shuffled(count, 77);
        EXPECT_EQ(order, Shuffled(count, 77));
        std::sort(order.begin(), order.end());
        std::vector<std::uint32_t> every(count);
        std::iota(every.begin(), every.end(), 0u);
        EXPECT_EQ(order, every);
    }
    EXPECT_NE(Shuffled(1000, 1), Shuffled(1000, 2));
}

// Pearson's chi-square of how often each order of 4 songs came up, over 24 orders (23 degrees of
// freedom): a fair shuffle stays under 70 but once in a million runs.
double ChiSquareOfOrders(const std::function<std::vector<std::uint32_t>(std::uint64_t)>& shuffle) {
    constexpr int kTrials = 24000;
    std::map<std::vector<std::uint32_t>, int> counts;
    for (int trial = 0; trial < kTrials; ++trial) ++counts[shuffle(static_cast<std::uint64_t>(trial) * 7919 + 1)];
    const double expected = kTrials / 24.0;
    double chi = 0;
    for (const auto& [order, count] : counts) chi += (count - expected) * (count - expected) / expected;
    chi += (24 - static_cast<double>(counts.size())) * expected;  // orders that never came up
    return chi;
}

TEST(Arrange, ShuffleIsUniform) {
    EXPECT_LT(ChiSquareOfOrders([](std::uint64_t seed) { return Shuffled(4, seed); }), 70.0);

    // The bound has the power to see a shuffle that swaps each song with any position (4^4 equally likely
    // ways onto 24 orders) or never with itself (Sattolo's, only cycles).
    const auto biased = [](bool anyPosition, std::uint64_t seed) {
        std::mt19937_64 engine(seed);
        std::vector<std::uint32_t> order = {0, 1, 2, 3};
        for (std::size_t i = 4; i > 1; --i) {
            const std::size_t bound = anyPosition ? 4 : i - 1;
            std::swap(order[i - 1], order[engine() % bound]);
        }
        return order;
    };
    EXPECT_GT(ChiSquareOfOrders([&](std::uint64_t seed) { return biased(true, seed); }), 70.0);
    EXPECT_GT(ChiSquareOfOrders([&](std::uint64_t seed) { return biased(false, seed); }), 70.0);
}

TEST(Arrange, KindAndVolumeOfPaths) {
    struct Case {
        std::wstring path;
        PathKind kind;
        std::wstring volume;
    };
    const Case cases[] = {
        {L"C:\\Music\\a.mp3", PathKind::LocalFile, L"C:\\"},
        {L"d:/a.mp3", PathKind::LocalFile, L"d:/"},
        {L"a.mp3", PathKind::LocalFile, L""},
        {L"Music\\a.mp3", PathKind::LocalFile, L""},
        {L"\\Music\\a.mp3", PathKind::LocalFile, L""},
        {L"C:a.mp3", PathKind::LocalFile, L""},
        {L"\\\\server\\share\\dir\\a.mp3", PathKind::NetworkFile, L"\\\\server\\share\\"},
        {L"//server/share/a.mp3", PathKind::NetworkFile, L"//server/share/"},
        {L"\\\\nohost\\share", PathKind::NetworkFile, L"\\\\nohost\\share"},
        {L"\\\\?\\UNC\\server\\share\\a.mp3", PathKind::NetworkFile, L"\\\\?\\UNC\\server\\share\\"},
        {L"\\\\?\\C:\\Music\\a.mp3", PathKind::LocalFile, L"\\\\?\\C:\\"},
        {L"http://radio.example:8000/stream", PathKind::Url, L""},
        {L"mms://x.example/a", PathKind::Url, L""},
        {L"C://a.mp3", PathKind::LocalFile, L"C:/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindOfPath(c.path), c.kind) << c.path;
        EXPECT_EQ(VolumeOf(c.path), c.volume) << c.path;
    }
}

// The list changed while the check ran: a song added with a missing path goes too, one it never checked
// stays, a URL is never removed, a check that did not answer removes nothing.
TEST(Arrange, RemoveMissingFilesRemovesOnlyWhatWasFoundMissing) {
    const SongStore checked = Files({L"C:\\gone.mp3", L"C:\\here.mp3", L"http://x.example/gone.mp3",
                                     L"\\\\nohost\\share\\x.mp3", L"C:\\also gone.mp3"});
    const std::vector<std::uint32_t> positions = FilesToCheck(checked);
    ASSERT_EQ(positions, (std::vector<std::uint32_t>{0, 1, 3, 4}));
    const std::vector<FileCheck> results = {FileCheck::Missing, FileCheck::Present, FileCheck::NotAnswered,
                                            FileCheck::Missing};
    SongStore now = checked;
    now.AddFile(L"C:\\gone.mp3");
    now.AddFile(L"C:\\new.mp3");
    now.AddFile(L"c:\\GONE.mp3");  // not the text that was checked: it was not found missing
    EXPECT_EQ(Paths(Arranged(now, KeptAfterFileCheck(now, checked, positions, results))),
              (std::vector<std::wstring>{L"C:\\here.mp3", L"http://x.example/gone.mp3", L"\\\\nohost\\share\\x.mp3",
                                         L"C:\\new.mp3", L"c:\\GONE.mp3"}));
}

// Rearranged songs keep their titles, and the store goes on working after songs were dropped: adding
// past the point where dropped text is reclaimed keeps every song whole.
TEST(Arrange, RearrangedListKeepsItsSongs) {
    SongStore songs;
    songs.AddFile(L"C:\\Music\\01 - First_Song.mp3");
    songs.Add(L"Own title", L"C:\\x.mp3");
    songs.AddTitledByPath(L"http://radio.example/");
    songs.Rearrange(std::vector<std::uint32_t>{2, 0});
    EXPECT_EQ(Titles(songs), (std::vector<std::wstring>{L"http://radio.example/", L"First Song"}));

    std::vector<std::wstring> expected = Paths(songs);
    const std::wstring longName(3000, L'x');
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 400; ++i) {
            const std::wstring path = L"C:\\" + std::to_wstring(round) + L"\\" + std::to_wstring(i) + longName;
            songs.Add(L"t" + std::to_wstring(i), path);
            expected.push_back(path);
        }
        songs.Rearrange(std::vector<std::uint32_t>{0, 1});
        expected.resize(2);
    }
    songs.AddFile(L"C:\\last.mp3");
    expected.push_back(L"C:\\last.mp3");
    EXPECT_EQ(Paths(songs), expected);
    EXPECT_EQ(Titles(songs), (std::vector<std::wstring>{L"http://radio.example/", L"First Song", L"last"}));
}

}  // namespace
}  // namespace veltra
