// The folder scan of "&Add Dir" on hostile real trees: very deep, very long names, scripts outside the
// code page, link cycles, folders removed while the scan runs, and a window that must keep ticking.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "EntryPrinter.h"
#include "support/Bytes.h"
#include "support/Process.h"
#include "ScanHost.h"
#include "support/Scratch.h"
#include "support/TestWindow.h"
#include "adding/AddDir.h"
#include "adding/ScanFolder.h"
#include "platform/FolderListing.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

// The real listing, with a step run after each folder is listed and before the scan goes on.
class ListerWithHook final : public FolderLister {
public:
    using Hook = std::function<void(const std::wstring& listed)>;
    explicit ListerWithHook(Hook hook) : hook_(std::move(hook)) {}
    bool List(const std::wstring& folder, std::vector<platform::FolderItem>& items) override {
        const bool listed = platform::ListFolder(folder, items);
        ++calls;
        if (hook_) hook_(folder);
        return listed;
    }
    int calls = 0;

private:
    Hook hook_;
};

std::vector<Entry> ScanWith(const std::wstring& start, FolderLister& lister) {
    std::vector<Entry> found;
    ScanFolderTree(start, kScanExtensions, lister, [&](SongStore&& songs) {
        for (std::size_t i = 0; i < songs.Size(); ++i) found.push_back({songs.Title(i), std::wstring(songs.Path(i))});
        return true;
    });
    return found;
}

std::wstring Repeat(const std::wstring& text, std::size_t times) {
    std::wstring result;
    for (std::size_t n = 0; n < times; ++n) result += text;
    return result;
}

TEST(ScanFaults, AHundredFoldersDeepIsWalkedBreadthFirst) {
    // Two chains side by side, a song at every level: breadth-first interleaves them level by level,
    // depth-first would give one whole chain before the other.
    test::ScratchFolder tree;
    const std::wstring top = tree.Folder(L"Deep");
    ASSERT_EQ(test::RunUnix(L"cd " + test::ShellQuoted(top) +
                            L" && for c in a b; do d=.; for i in $(seq 1 100);"
                            L" do d=$d/$c$i; mkdir $d && : > $d/$c$i.mp3; done; done"),
              0);
    std::vector<Entry> expected;
    std::wstring a = top, b = top;
    for (int level = 1; level <= 100; ++level) {
        const std::wstring n = std::to_wstring(level);
        a += L"a" + n + L"\\";
        b += L"b" + n + L"\\";
        expected.push_back({L"a" + n, a + L"a" + n + L".mp3"});
        expected.push_back({L"b" + n, b + L"b" + n + L".mp3"});
    }
    ASSERT_GT(expected.back().path.size(), 400u);
    ASSERT_TRUE(test::Exists(expected.back().path));

    test::ScanHost scan(top);
    ASSERT_TRUE(scan.Scan());
    EXPECT_EQ(scan.list.Entries(), expected);
    EXPECT_EQ(test::Lines(test::ReadBytes(scan.writer.HandOffPath()).value_or("")).size(), expected.size());
}

TEST(ScanFaults, NamesOf200CharactersAndPathsFarPastMaxPath) {
    test::ScratchFolder tree;
    const std::wstring top = tree.Folder(L"Long");
    // Three levels of 200-character folders, a 200-character song in each, and one of 255 characters
    // (the longest name a component may have) at the bottom.
    const std::wstring folderName[] = {L"1" + Repeat(L"Folder-", 28) + L"abc", L"2" + Repeat(L"x", 199),
                                       L"3 " + Repeat(L"Band (Live) ", 16) + L"oooooo"};
    const std::wstring songTitle[] = {Repeat(L"Song ", 39) + L"a", Repeat(L"t.", 98), L"b" + Repeat(L"-", 195)};
    std::vector<Entry> expected;
    std::wstring folder = top;
    for (int level = 0; level < 3; ++level) {
        ASSERT_EQ(folderName[level].size(), 200u);
        ASSERT_EQ(songTitle[level].size() + 4, 200u);
        folder += folderName[level] + L"\\";
        const std::wstring relative = folder.substr(tree.Path().size());
        tree.File(relative + songTitle[level] + L".mp3");
        expected.push_back({songTitle[level], folder + songTitle[level] + L".mp3"});
    }
    const std::wstring longest = Repeat(L"L", 251);
    tree.File(folder.substr(tree.Path().size()) + longest + L".MP3");
    expected.push_back({longest, folder + longest + L".MP3"});
    ASSERT_GT(expected.back().path.size(), 850u);
    for (const Entry& song : expected) ASSERT_TRUE(test::Exists(song.path)) << "could not make " << song.path.size();

    test::ScanHost scan(top);
    ASSERT_TRUE(scan.Scan());
    EXPECT_EQ(scan.list.Entries(), expected);
    for (const Entry& song : scan.list.Entries()) EXPECT_TRUE(test::Exists(song.path));
}

// The same songs, each once, in any order: how the file system sorts these scripts within a folder is
// its own affair.
void ExpectSameSongs(std::vector<Entry> found, std::vector<Entry> expected) {
    const auto byPath = [](const Entry& x, const Entry& y) { return x.path < y.path; };
    std::sort(found.begin(), found.end(), byPath);
    std::sort(expected.begin(), expected.end(), byPath);
    EXPECT_EQ(found, expected);
}

TEST(ScanFaults, ScriptsOutsideTheCodePageKeepTheirNames) {
    test::ScratchFolder tree;
    const std::wstring top = tree.Folder(L"Scripts");
    const std::wstring note = L"\xD83C\xDFB5";    // U+1F3B5, a surrogate pair
    const std::wstring guitar = L"\xD83C\xDFB8";  // U+1F3B8
    struct Song {
        std::wstring folder;  // below the top, empty for the top itself
        std::wstring title;
    };
    const Song songs[] = {
        {L"", L"\u039f\u03bc\u03ad\u03b3\u03b1 \u03c9\u03b4\u03ae"},                              // Greek
        {L"", note},                                                                              // only an emoji
        {L"", L"\u041f\u0435\u0441\u043d\u044f " + guitar + L" \u0436\u0438\u0437\u043d\u0438"},  // Cyrillic and emoji
        {L"\u041c\u0443\u0437\u044b\u043a\u0430", L"\u0414\u043e\u0436\u0434\u044c"},             // Cyrillic folder
        {L"\u97f3\u697d", L"\u6771\u4eac\u306e\u591c"},                                           // Japanese
        {L"\u97f3\u697d\\\uc74c\uc545", L"\ub178\ub798"},                                         // Korean inside it
        {L"\u4e2d\u6587 " + note, L"\u6b4c\u66f2." + note},                      // CJK with emoji, dotted title
        {L"\u05e9\u05d9\u05e8\u05d9\u05dd", L"\u0623\u063a\u0646\u064a\u0629"},  // Hebrew and Arabic
        {L"\u0391\u0392\u0393", L"e\u0301\u0301 combining"},                     // combining marks
        // 125 Cyrillic letters: 250 bytes on the Unix side, near the limit of a name there.
        {L"\u0414\u043b\u0438\u043d\u043d\u043e", Repeat(L"\u044f", 125)},
    };
    std::vector<Entry> expected;
    for (const Song& song : songs) {
        const std::wstring relative = (song.folder.empty() ? L"" : song.folder + L"\\") + song.title + L".mp3";
        tree.File(L"Scripts\\" + relative);
        expected.push_back({song.title, top + relative});
        ASSERT_TRUE(test::Exists(expected.back().path));
    }
    tree.File(L"Scripts\\\u0391\u0392\u0393\\" + note + L".txt");  // not a song, whatever its name

    test::ScanHost scan(top);
    ASSERT_TRUE(scan.Scan());
    ExpectSameSongs(scan.list.Entries(), expected);
    // The top's songs come before any below it, those one level down before the Korean two levels down.
    ASSERT_EQ(scan.list.Count(), expected.size());
    for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(scan.list.At(n).path.find(L'\\', top.size()), std::wstring::npos);
    EXPECT_EQ(scan.list.At(expected.size() - 1).title, L"\ub178\ub798");
    // Each path names the file exactly: it opens.
    for (const Entry& song : scan.list.Entries())
        EXPECT_EQ(test::ReadBytes(song.path).value_or(""), "x") << song.path.size();
}

TEST(ScanFaults, LinksBackUpTheTreeAreNotFollowed) {
    test::ScratchFolder tree;
    const std::wstring s = tree.Folder(L"S");
    tree.File(L"S\\top.mp3");
    tree.File(L"S\\A\\a.mp3");
    tree.File(L"S\\A\\A1\\a1.mp3");
    tree.File(L"S\\B\\b.mp3");
    // To the top (absolute), to the parent and to itself (relative), to the grandparent from deep down,
    // to a sibling, and a chain of two links ending at the top.
    const std::wstring links = L"cd " + test::ShellQuoted(s) + L" && ln -s " + test::ShellQuoted(s) +
                               L" A/A1/ToTop && ln -s .. A/Up && ln -s . Self && ln -s ../.. A/A1/ToS"
                               L" && ln -s B ToB && ln -s Self Chain";
    ASSERT_EQ(test::RunUnix(links), 0);

    // What Wine makes of a Unix link to a folder above it.
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((s + L"Self").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    std::printf("a Unix link to an ancestor folder lists with attributes 0x%lx\n", data.dwFileAttributes);
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);

    // Songs counted: a link followed even once would bring songs in again under another path.
    test::ScanHost scan(s);
    ASSERT_TRUE(scan.Scan());
    const std::vector<Entry> expected = {
        {L"top", s + L"top.mp3"}, {L"a", s + L"A\\a.mp3"}, {L"b", s + L"B\\b.mp3"}, {L"a1", s + L"A\\A1\\a1.mp3"}};
    EXPECT_EQ(scan.list.Entries(), expected);

    // Started on a link itself, the scan walks the folder it names (the user picked it) and still
    // does not go round.
    test::ScanHost throughLink(s + L"Self\\");
    ASSERT_TRUE(throughLink.Scan());
    EXPECT_EQ(throughLink.list.Count(), expected.size());
}

TEST(ScanFaults, FoldersRemovedBetweenListings) {
    // After a chosen folder is listed, another is removed (or replaced) before its turn: the scan
    // passes over what is gone and finds everything else once.
    struct Case {
        const wchar_t* name;
        const wchar_t* after;   // below the top; empty for the top itself
        const wchar_t* change;  // shell command run in the top folder
        std::vector<std::wstring> songs;
    };
    const Case cases[] = {
        {L"a queued folder removed", L"", L"rm -rf B", {L"s", L"a", L"c", L"a1"}},
        {L"a listed folder with queued subfolders removed", L"A\\", L"rm -rf A", {L"s", L"a", L"b", L"c", L"b1"}},
        {L"a queued folder replaced by a file", L"", L"rm -rf B && echo x > B", {L"s", L"a", L"c", L"a1"}},
        {L"a queued folder emptied", L"B\\", L"rm -rf B/B1/*", {L"s", L"a", L"b", L"c", L"a1"}},
        {L"the picked folder removed", L"", L"rm -rf ../S", {L"s"}},
        {L"a folder added", L"", L"mkdir -p C/C1 && : > C/C1/c1.mp3", {L"s", L"a", L"b", L"c", L"a1", L"b1", L"c1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        test::ScratchFolder tree;
        const std::wstring s = tree.Folder(L"S");
        for (const wchar_t* song :
             {L"s.mp3", L"A\\a.mp3", L"A\\A1\\a1.mp3", L"B\\b.mp3", L"B\\B1\\b1.mp3", L"C\\c.mp3"})
            tree.File(L"S\\" + std::wstring(song));
        int changes = 0;
        ListerWithHook lister([&](const std::wstring& listed) {
            if (listed != s + c.after) return;
            ++changes;
            EXPECT_EQ(test::RunUnix(L"cd " + test::ShellQuoted(s) + L" && " + c.change), 0);
        });
        const std::vector<Entry> found = ScanWith(s, lister);
        EXPECT_EQ(changes, 1);
        std::vector<std::wstring> titles;
        for (const Entry& song : found) titles.push_back(song.title);
        EXPECT_EQ(titles, c.songs);
    }
}

// A flat tree made on the Unix side (through Wine it takes seconds): folders f1000, f1001, ..., each
// with songs s0.mp3, s1.mp3, ...
std::vector<Entry> MakeWideTree(const std::wstring& top, int folders, int files) {
    std::wstring names;
    for (int n = 0; n < files; ++n) names += L" s" + std::to_wstring(n) + L".mp3";
    const std::wstring last = std::to_wstring(999 + folders);
    EXPECT_EQ(
        test::RunUnix(L"cd " + test::ShellQuoted(top) + L" && mkdir $(seq -f f%g 1000 " + last +
                      L") && for f in $(seq 1000 " + last + L"); do for n in" + names + L"; do : > f$f/$n; done; done"),
        0);
    std::vector<Entry> all;
    for (int f = 1000; f < 1000 + folders; ++f) {
        for (int n = 0; n < files; ++n) {
            const std::wstring title = L"s" + std::to_wstring(n);
            all.push_back({title, top + L"f" + std::to_wstring(f) + L"\\" + title + L".mp3"});
        }
    }
    // Listings come back sorted without regard to case: s10 before s2.
    const auto byFolderThenName = [](const Entry& x, const Entry& y) {
        const std::wstring fx = x.path.substr(0, x.path.rfind(L'\\')), fy = y.path.substr(0, y.path.rfind(L'\\'));
        return fx != fy ? fx < fy : x.title < y.title;
    };
    std::sort(all.begin(), all.end(), byFolderThenName);
    return all;
}

TEST(ScanFaults, FoldersRemovedByAnotherProgramDuringAScan) {
    test::ScratchFolder tree;
    const std::wstring top = tree.Folder(L"W");
    const std::vector<Entry> all = MakeWideTree(top, 800, 8);
    test::ScanHost scan(top);
    // The first 400 folders stay; the others go, from the end backwards, once the window has its first
    // songs: all 800 folders are known to the scan by then and some of the last ones are not listed yet.
    std::atomic<bool> removed{false};
    scan.command.Dir_Click(scan.window.Handle());
    ASSERT_TRUE(test::PumpUntil([&] { return scan.list.Count() > 0 || !scan.command.Running(); }, 60s));
    std::thread remover([&] {
        test::RunUnix(L"cd " + test::ShellQuoted(top) + L" && rm -rf $(seq -f f%g 1799 -1 1400)");
        removed = true;
    });
    const bool ended = test::PumpUntil([&] { return !scan.command.Running(); }, 120s);
    remover.join();
    ASSERT_TRUE(ended);
    ASSERT_TRUE(removed);

    const std::vector<Entry>& found = scan.list.Entries();
    // What was found is the full tree's order with some of the removed part left out.
    std::size_t next = 0;
    for (const Entry& song : found) {
        while (next < all.size() && !(all[next] == song)) ++next;
        ASSERT_LT(next, all.size()) << "found out of order, twice or never there: " << testing::PrintToString(song);
        ++next;
    }
    ASSERT_GE(found.size(), 400u * 8u);
    EXPECT_TRUE(std::equal(all.begin(), all.begin() + 400 * 8, found.begin()));
    std::printf("a scan of 6,400 songs in 800 folders, 400 of them removed meanwhile, found %zu\n", found.size());
    EXPECT_EQ(test::Lines(test::ReadBytes(scan.writer.HandOffPath()).value_or("")).size(), found.size());
}

TEST(ScanFaults, TheWindowKeepsTickingThroughAScan) {
    test::ScratchFolder tree;
    const std::wstring top = tree.Folder(L"W");
    // Big enough that a scan holding the window's thread would stop the ticks for longer than the bound.
    constexpr int kFolders = 2500;
    const std::vector<Entry> all = MakeWideTree(top, kFolders, 8);
    test::ScanHost scan(top);
    std::vector<std::chrono::steady_clock::time_point> ticks;
    test::TestWindow ticker([&](UINT message, WPARAM, LPARAM) {
        if (message != WM_TIMER) return false;
        ticks.push_back(std::chrono::steady_clock::now());
        return true;
    });
    SetTimer(ticker.Handle(), 1, 10, nullptr);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(scan.Scan());
    const auto end = std::chrono::steady_clock::now();
    KillTimer(ticker.Handle(), 1);

    EXPECT_EQ(scan.list.Entries(), all);
    // The timer fired in every quarter of the scan: a scan that held the window's thread for most of its
    // time leaves a quarter without a tick. The gaps are printed, not measured against a speed.
    auto longest = ticks.empty() ? end - start : ticks.front() - start;
    for (std::size_t n = 1; n < ticks.size(); ++n) longest = std::max(longest, ticks[n] - ticks[n - 1]);
    if (!ticks.empty()) longest = std::max(longest, end - ticks.back());
    const auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    std::printf("scan of %zu songs in %d folders: %lld ms, %zu ticks of 10 ms, longest gap %lld ms\n", all.size(),
                kFolders, static_cast<long long>(ms(end - start)), ticks.size(), static_cast<long long>(ms(longest)));
    for (int quarter = 0; quarter < 4; ++quarter) {
        const auto from = start + (end - start) * quarter / 4, to = start + (end - start) * (quarter + 1) / 4;
        EXPECT_TRUE(std::any_of(ticks.begin(), ticks.end(), [&](auto tick) { return tick >= from && tick < to; }))
            << "no tick in quarter " << quarter + 1 << " of the scan";
    }
}

}  // namespace
}  // namespace veltra
