/*
 * Times the list arrangements on a generated list of a million songs and sets the costlier ones
 * against a floor, a plain standard-library way to the same end. main builds the list once and
 * leaves it unchanged; each timed run copies it, asks for an order of positions and applies that
 * with Rearrange. The floors work on views of the same paths and titles, so they pay for neither
 * the copy nor the apply. Results are added to one running sum that decides the exit code, so the
 * timed work has a visible use.
 */
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "playlist/Arrange.h"
#include "playlist/SongStore.h"

namespace {

using veltra::SongStore;

constexpr std::size_t kSongs = 1000000;

// A list as a few scans and drops leave it: 1,000,000 songs in 20,000 albums, in no order, with one song in
// ten listed again in another case or with '/', and one in a hundred a URL.
SongStore MakeList() {
    // The seed is fixed and std::mt19937 gives the same sequence everywhere, so each run of the
    // program arranges the same list.
    std::mt19937 random(2026);
    std::vector<std::wstring> paths;
    paths.reserve(kSongs);
    while (paths.size() < kSongs) {
        // One draw picks the kind of song and also its station or album. In the URL branch r is a
        // multiple of 100, so r % 5000 takes just 50 values (0, 100, up to 4900) and the stations
        // repeat many times.
        const unsigned r = random();
        if (r % 100 == 0) {
            paths.push_back(L"http://radio" + std::to_wstring(r % 5000) + L".example:8000/stream");
        } else if (r % 10 == 1 && !paths.empty()) {
            // Copies any earlier entry, which may itself be a copy, so one song can turn up more
            // than twice.
            std::wstring again = paths[random() % paths.size()];
            for (auto& c : again) {
                // About half the backslashes become '/', and about one character in four goes
                // through FileNameUpcase. The copy differs as text but still names the same file.
                if (c == L'\\' && random() % 2) c = L'/';
                if (random() % 4 == 0) c = veltra::FileNameUpcase(c);
            }
            paths.push_back(again);
        } else {
            // Album 12345 gives "Artist 1234\Album 5 (2005)": ten albums to an artist, and the
            // year is 1960 + 12345 % 60 = 1960 + 45.
            const unsigned album = r % 20000;
            const unsigned track = random() % 60 + 1;
            paths.push_back(L"C:\\Music\\Artist " + std::to_wstring(album / 10) + L"\\Album " +
                            std::to_wstring(album % 10) + L" (" + std::to_wstring(1960 + album % 60) + L")\\" +
                            (track < 10 ? L"0" : L"") + std::to_wstring(track) + L" - Song_" +
                            std::to_wstring(random() % 100000) + L"_of the Day.mp3");
        }
    }
    SongStore songs;
    for (const auto& path : paths) {
        if (veltra::IsUrl(path))
            songs.AddTitledByPath(path);
        else
            songs.AddFile(path);
    }
    return songs;
}

// The least of three runs, in milliseconds of this process's processor time: the machines these figures
// come from are shared, and the wall clock there measures the neighbours. Everything timed runs on one
// thread.
double Milliseconds(const std::function<void()>& run) {
    // Larger than any real time, so the first run always replaces it. The work is done three
    // times, so whatever is passed in must bear repeating: sums grow threefold, and a list to be
    // changed has to be copied inside.
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const std::clock_t start = std::clock();
        run();
        best = std::min(best, 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return best;
}

// A floor of 0 means there is none, which also keeps the ratio from dividing by zero.
void Row(const char* what, double ms, double floorMs, const char* floorName) {
    if (floorMs > 0)
        std::printf("%-34s %9.1f ms   %-44s %9.1f ms   %5.2fx\n", what, ms, floorName, floorMs, ms / floorMs);
    else
        std::printf("%-34s %9.1f ms\n", what, ms);
}

// The floor of Remove duplicates: one pass of a hash set over the same paths with the same comparison.
struct FoldedHash {
    // Paths that SamePathEqual calls equal must get equal hashes, or the set would keep both. So
    // the text is folded before hashing: "c:/a" and "C:\A" both hash as "C:\A". A URL is hashed as
    // it stands.
    std::size_t operator()(std::wstring_view path) const {
        const bool url = veltra::IsUrl(path);
        std::uint64_t hash = 0xCBF29CE484222325ull;
        for (wchar_t c : path) {
            const wchar_t folded = url ? c : c == L'/' ? L'\\' : veltra::FileNameUpcase(c);
            hash = (hash ^ static_cast<std::uint32_t>(folded)) * 0x100000001B3ull;
        }
        // Mixes the high bits into the low ones, since a hash table may pick its bucket from the
        // low bits alone.
        hash ^= hash >> 32;
        hash *= 0xD6E8FEB86659FD93ull;
        return static_cast<std::size_t>(hash ^ (hash >> 32));
    }
};
struct SamePathEqual {
    bool operator()(std::wstring_view a, std::wstring_view b) const { return veltra::SamePath(a, b); }
};

// Sorts positions and leaves the texts where they are. The positions start in ascending order and
// the sort is stable, so texts that compare equal keep their order in the list.
std::vector<std::uint32_t> StableSortFloor(const std::vector<std::wstring_view>& texts) {
    std::vector<std::uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&texts](std::uint32_t a, std::uint32_t b) {
        return veltra::CompareNatural(texts[a], texts[b]) < 0;
    });
    return order;
}

}  // namespace

int main() {
    const SongStore songs = MakeList();
    std::printf("%zu songs (processor time, least of 3 runs)\n", songs.Size());
    std::size_t sink = 0;

    // These are views and not copies, so the text behind them must stay put while the floors run;
    // songs is const and lives until main ends.
    std::vector<std::wstring_view> paths(songs.Size());
    for (std::size_t i = 0; i < songs.Size(); ++i) paths[i] = songs.Path(i);
    std::vector<std::wstring> titleTexts(songs.Size());
    const double titlesMs = Milliseconds([&] {
        for (std::size_t i = 0; i < songs.Size(); ++i) titleTexts[i] = songs.Title(i);
    });
    // Made only after the timed runs, because each run assigns the titles anew and could move
    // their text.
    std::vector<std::wstring_view> titles(titleTexts.begin(), titleTexts.end());

    std::size_t kept = 0;
    const double duplicatesMs = Milliseconds([&] {
        // A fresh copy each time, since Rearrange changes the list and the next run would find no
        // duplicates left. The copy is part of the figure; the last row shows what it costs alone.
        SongStore list = songs;
        const auto order = veltra::KeptWithoutDuplicates(list);
        list.Rearrange(order);
        kept = list.Size();
    });
    const double hashFloorMs = Milliseconds([&] {
        std::unordered_set<std::wstring_view, FoldedHash, SamePathEqual> seen;
        seen.reserve(paths.size());
        // insert refuses a path equal to one already there, so the set ends with one entry for
        // each distinct path.
        for (auto path : paths) seen.insert(path);
        sink += seen.size();
    });
    std::printf("Remove duplicates keeps %zu\n", kept);
    Row("Remove duplicates (+ apply)", duplicatesMs, hashFloorMs, "hash-set pass, same hash and comparison");

    const double titleSortMs = Milliseconds([&] {
        SongStore list = songs;
        list.Rearrange(veltra::SortedByTitle(list));
        sink += list.Size();
    });
    // The titles are already at hand here, while SortedByTitle is given only the list. The row for
    // the titles of all songs helps to explain the difference.
    const double titleFloorMs = Milliseconds([&] { sink += StableSortFloor(titles)[0]; });
    Row("Sort by title (+ apply)", titleSortMs, titleFloorMs, "std::stable_sort, CompareNatural, titles ready");
    Row("  of which: titles of all songs", titlesMs, 0, "");

    const double pathSortMs = Milliseconds([&] {
        SongStore list = songs;
        list.Rearrange(veltra::SortedByPath(list));
        sink += list.Size();
    });
    const double pathFloorMs = Milliseconds([&] { sink += StableSortFloor(paths)[0]; });
    Row("Sort by path (+ apply)", pathSortMs, pathFloorMs, "std::stable_sort, CompareNatural on paths");

    Row("Reverse (+ apply)", Milliseconds([&] {
            SongStore list = songs;
            list.Rearrange(veltra::Reversed(list.Size()));
            sink += list.Size();
        }),
        0, "");
    Row("Shuffle (+ apply)", Milliseconds([&] {
            SongStore list = songs;
            // The same seed goes in for each of the three runs, so they are given the same task.
            list.Rearrange(veltra::Shuffled(list.Size(), 12345));
            sink += list.Size();
        }),
        0, "");
    Row("  the copy of the list in each row", Milliseconds([&] {
            SongStore list = songs;
            sink += list.Size();
        }),
        0, "");
    // Exits with 0 when the sum is not zero, as it is for any list with songs in it.
    return sink == 0;
}
