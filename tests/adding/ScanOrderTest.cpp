/*
 * Checks the folder walk, the song test and the name helpers against folder trees held in memory,
 * so the order of a listing is fixed by the test and no disk is read. A test fills the map of a
 * ScriptedTree, ScanTree runs ScanFolderTree over it and gathers what the receiver is handed, and
 * PathsOf cuts that down to paths. The tree also logs the folders it was asked for, so a test can
 * check which folders were visited as well as which songs came out. FindNamedFiles is run over the
 * same kind of tree.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "adding/MovedFiles.h"
#include "adding/ScanFolder.h"
#include "EntryPrinter.h"

namespace veltra {
namespace {

using platform::FolderItem;

// Both GetExt and StripExt cut at the last dot, and both give back the whole text when there is
// none: "D:\Music" is its own extension and its own stripped name. "ends." differs, as its dot
// leaves an empty extension. AddSlash leaves a text that already ends in a backslash alone and
// turns the empty text into a single backslash.
TEST(ScanHelpers, AddSlashGetExtStripExt) {
    struct Case {
        const wchar_t* text;
        const wchar_t* slashed;
        const wchar_t* ext;
        const wchar_t* stripped;
    };
    const Case cases[] = {
        {L"D:\\", L"D:\\", L"D:\\", L"D:\\"},
        {L"D:", L"D:\\", L"D:", L"D:"},
        {L"D:\\Music", L"D:\\Music\\", L"D:\\Music", L"D:\\Music"},
        {L"\\\\server\\share", L"\\\\server\\share\\", L"\\\\server\\share", L"\\\\server\\share"},
        {L"Live.Set.mp3", L"Live.Set.mp3\\", L"mp3", L"Live.Set"},
        {L"track_01.MP3", L"track_01.MP3\\", L"MP3", L"track_01"},
        {L"ends.", L"ends.\\", L"", L"ends"},
        {L".mp3", L".mp3\\", L"mp3", L""},
        {L"", L"\\", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(AddSlash(c.text), c.slashed);
        EXPECT_EQ(GetExt(c.text), c.ext);
        EXPECT_EQ(std::wstring(StripExt(c.text)), c.stripped);
    }
}

// The extension counts when it is found anywhere inside the list, whatever its case, so "p3",
// "mp", "M" and "3" all pass, and so does the empty extension of "ends.". The letters must be
// adjacent and in order, which refuses "pm" and "m3u". The bare name "mp3" is refused although
// GetExt would return "mp3" for it, so a dot is required as well.
TEST(ScanHelpers, SongNamesBySubstringOfTheExtensionList) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"a.mp3", true},      {L"a.MP3", true},  {L"a.Mp3", true},       {L"a.p3", true},         {L"a.mp", true},
        {L"a.M", true},        {L"a.3", true},    {L"ends.", true},       {L"x.y.mP3", true},      {L"a.mp4", false},
        {L"a.wav", false},     {L"a.m3u", false}, {L"a.mp3x", false},     {L"noextension", false}, {L"mp3", false},
        {L"a.mp3.txt", false}, {L"a.pm", false},  {L"a.\u00b5p3", false},
    };
    for (const auto& [name, song] : cases) {
        EXPECT_EQ(IsSongName(name, kScanExtensions), song) << testing::PrintToString(std::wstring(name));
    }
}

// A made-up tree: each folder's entries in the order the test wants them listed. Folders not in the
// map cannot be listed.
class ScriptedTree : public FolderLister {
public:
    // The request is logged before the lookup, so a folder that cannot be listed still shows in
    // the log. The lookup is by exact text, and a miss leaves items untouched.
    bool List(const std::wstring& folder, std::vector<FolderItem>& items) override {
        listed.push_back(folder);
        const auto found = folders.find(folder);
        if (found == folders.end()) return false;
        items = found->second;
        return true;
    }

    // Keys are full folder paths ending in a backslash, the form in which the walk asks for them.
    // A key with an empty vector is a folder that lists fine and holds nothing, unlike a missing
    // key.
    std::map<std::wstring, std::vector<FolderItem>> folders;
    // Grows over every walk made with this tree, so clear it before checking a second one.
    std::vector<std::wstring> listed;
};

// Neither hidden nor a link, and no size given; tests that need those set them on the returned
// item.
FolderItem File(const wchar_t* name) { return {name, false, false, false}; }
FolderItem Folder(const wchar_t* name) { return {name, true, false, false}; }

struct Scan {
    std::vector<Entry> songs;
    int batches = 0;
};

// Batches are appended in the order they arrive, so the result reads as one list however the scan
// splits it. Titles and paths are copied out into entries of their own, and returning true asks
// the scan to go on.
Scan ScanTree(ScriptedTree& tree, const std::wstring& start) {
    Scan scan;
    ScanFolderTree(start, kScanExtensions, tree, [&](SongStore&& songs) {
        ++scan.batches;
        for (std::size_t i = 0; i < songs.Size(); ++i)
            scan.songs.push_back({songs.Title(i), std::wstring(songs.Path(i))});
        return true;
    });
    return scan;
}

std::vector<std::wstring> PathsOf(const Scan& scan) {
    std::vector<std::wstring> paths;
    for (const Entry& e : scan.songs) paths.push_back(e.path);
    return paths;
}

// S lists A and B, and A1 is only found while A is listed, so the visits run S, A, B, A1. Both
// songs of S come first, even s1.mp3, which is listed after folder A. The entries "." and ".."
// must be dropped, or they would show up in the log as folders to visit.
TEST(ScanFolderTree, BreadthFirstThenFilesFolderByFolderInListingOrder) {
    // S holds A and B (listed in that order, files between them); A holds A1.
    ScriptedTree tree;
    tree.folders[L"S\\"] = {File(L"s2.mp3"), Folder(L"."), Folder(L".."), Folder(L"A"), File(L"s1.mp3"), Folder(L"B")};
    tree.folders[L"S\\A\\"] = {Folder(L"A1"), File(L"a.mp3")};
    tree.folders[L"S\\B\\"] = {File(L"b2.mp3"), File(L"b1.mp3")};
    tree.folders[L"S\\A\\A1\\"] = {File(L"deep.mp3")};

    const Scan scan = ScanTree(tree, L"S\\");
    EXPECT_EQ(tree.listed, (std::vector<std::wstring>{L"S\\", L"S\\A\\", L"S\\B\\", L"S\\A\\A1\\"}));
    EXPECT_EQ(PathsOf(scan), (std::vector<std::wstring>{L"S\\s2.mp3", L"S\\s1.mp3", L"S\\A\\a.mp3", L"S\\B\\b2.mp3",
                                                        L"S\\B\\b1.mp3", L"S\\A\\A1\\deep.mp3"}));
    EXPECT_EQ(scan.songs[0].title, L"s2");

    // The listing order decides, not the names: B listed before A is visited first.
    ScriptedTree reversed = tree;
    reversed.listed.clear();
    reversed.folders[L"S\\"] = {Folder(L"B"), Folder(L"A"), File(L"s1.mp3")};
    EXPECT_EQ(PathsOf(ScanTree(reversed, L"S\\")),
              (std::vector<std::wstring>{L"S\\s1.mp3", L"S\\B\\b2.mp3", L"S\\B\\b1.mp3", L"S\\A\\a.mp3",
                                         L"S\\A\\A1\\deep.mp3"}));
}

// A folder named like a song is walked and never added itself: Concert.mp3 gives only its
// encore.mp3, which comes after every file of D:\, including the one listed behind the folder.
// Titles lose the last extension and nothing else, so inner dots, underscores and leading numbers
// stay.
TEST(ScanFolderTree, TitlesAndWhichFilesCount) {
    ScriptedTree tree;
    tree.folders[L"D:\\"] = {File(L"Live.Set.mp3"), File(L"track_01.MP3"),  File(L"a.wav"),
                             File(L"b.mp4"),        File(L"c.m3u"),         File(L"d.mp3x"),
                             File(L"README"),       File(L"e.mp"),          File(L"f.p3"),
                             File(L"odd."),         Folder(L"Concert.mp3"), File(L"01 - x_y.mp3")};
    tree.folders[L"D:\\Concert.mp3\\"] = {File(L"encore.mp3")};

    const Scan scan = ScanTree(tree, AddSlash(L"D:\\"));
    const std::vector<Entry> expected = {
        {L"Live.Set", L"D:\\Live.Set.mp3"},
        {L"track_01", L"D:\\track_01.MP3"},
        {L"e", L"D:\\e.mp"},
        {L"f", L"D:\\f.p3"},
        {L"odd", L"D:\\odd."},
        {L"01 - x_y", L"D:\\01 - x_y.mp3"},
        {L"encore", L"D:\\Concert.mp3\\encore.mp3"},
    };
    EXPECT_EQ(scan.songs, expected);
}

// Hidden and linked folders must not even be asked for, while Locked is asked for, fails, and does
// not stop the walk from reaching Open. A hidden file is dropped, but a linked file is kept.
TEST(ScanFolderTree, SkipsHiddenSystemLinkedAndUnlistableFolders) {
    ScriptedTree tree;
    FolderItem hiddenFile = File(L"hidden.mp3");
    hiddenFile.hiddenOrSystem = true;
    FolderItem hiddenFolder = Folder(L"Hidden");
    hiddenFolder.hiddenOrSystem = true;
    FolderItem loop = Folder(L"Loop");  // a junction back to S
    loop.reparsePoint = true;
    FolderItem linkedFile = File(L"linked.mp3");  // a symbolic link to a file is still a song
    linkedFile.reparsePoint = true;
    tree.folders[L"S\\"] = {hiddenFile,      hiddenFolder, loop,          Folder(L"Locked"),
                            Folder(L"Open"), linkedFile,   File(L"s.mp3")};
    tree.folders[L"S\\Hidden\\"] = {File(L"never.mp3")};
    // Following the junction would bring the songs of S a second time under S\Loop\, so both the
    // paths and the log would give it away.
    tree.folders[L"S\\Loop\\"] = tree.folders[L"S\\"];
    tree.folders[L"S\\Open\\"] = {File(L"o.mp3")};
    // S\Locked\ is missing from the map: it cannot be listed.

    const Scan scan = ScanTree(tree, L"S\\");
    EXPECT_EQ(PathsOf(scan), (std::vector<std::wstring>{L"S\\linked.mp3", L"S\\s.mp3", L"S\\Open\\o.mp3"}));
    EXPECT_EQ(tree.listed, (std::vector<std::wstring>{L"S\\", L"S\\Locked\\", L"S\\Open\\"}));
}

TEST(ScanFolderTree, AnUnlistableStartAddsNothing) {
    ScriptedTree tree;
    EXPECT_TRUE(ScanTree(tree, L"X:\\gone\\").songs.empty());
}

TEST(ScanFolderTree, NoLimitOnTheNumberOfFolders) {
    // 40,000 folders, more than a 16-bit count could hold; the song sits in the last one visited.
    ScriptedTree tree;
    // The reference stays good while the loop adds 40,000 more keys, because inserting into a
    // std::map does not move its existing elements.
    std::vector<FolderItem>& top = tree.folders[L"S\\"];
    for (int i = 0; i < 40000; ++i) {
        const std::wstring name = L"f" + std::to_wstring(i);
        top.push_back(Folder(name.c_str()));
        tree.folders[L"S\\" + name + L"\\"] = {};
    }
    tree.folders[L"S\\f39999\\"] = {File(L"last.mp3")};

    const Scan scan = ScanTree(tree, L"S\\");
    // The 40,000 subfolders and the start itself.
    EXPECT_EQ(tree.listed.size(), 40001u);
    EXPECT_EQ(PathsOf(scan), std::vector<std::wstring>{L"S\\f39999\\last.mp3"});
}

TEST(ScanFolderTree, EndsWhenTheReceiverSaysSo) {
    ScriptedTree tree;
    tree.folders[L"S\\"] = {Folder(L"A"), File(L"s.mp3")};
    tree.folders[L"S\\A\\"] = {File(L"a.mp3")};
    int calls = 0;
    // The first call raises calls to 1, and 1 < 1 is false, so the receiver stops the scan at
    // once. The log then holds S alone, which also shows that the songs of S are handed over
    // before A is listed.
    ScanFolderTree(L"S\\", kScanExtensions, tree, [&](SongStore&&) { return ++calls < 1; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tree.listed, std::vector<std::wstring>{L"S\\"});
}

// NameKey reduces a path to its file name without regard to case, so D:\Old\01.mp3 finds both
// E:\Album\01.MP3 and the copy in Sub. The song extensions play no part here, as 02.flac is found
// too. The hidden and the linked folder each hold a wanted name and must still be passed over.
TEST(FindNamedFiles, AnyFileOfAWantedNameByTheScansWalkWithItsSize) {
    ScriptedTree tree;
    FolderItem sized = File(L"01.MP3");
    sized.size = 4321;
    FolderItem hidden = Folder(L"Hidden");
    hidden.hiddenOrSystem = true;
    FolderItem link = Folder(L"Link");
    link.reparsePoint = true;
    tree.folders[L"E:\\"] = {Folder(L"Album"), hidden, link, File(L"other.mp3"), File(L"02.flac")};
    tree.folders[L"E:\\Album\\"] = {sized, Folder(L"Sub")};
    tree.folders[L"E:\\Album\\Sub\\"] = {File(L"01.mp3")};
    tree.folders[L"E:\\Hidden\\"] = {File(L"01.mp3")};
    tree.folders[L"E:\\Link\\"] = {File(L"01.mp3")};

    const std::unordered_set<std::wstring> names = {NameKey(L"D:\\Old\\01.mp3"), NameKey(L"D:\\Old\\02.FLAC")};
    std::vector<std::size_t> progress;
    // The callback gets the number of folders gone through so far, and its result decides whether
    // the search goes on.
    const std::vector<FoundFile> found = FindNamedFiles(L"E:\\", names, tree, [&](std::size_t folders) {
        progress.push_back(folders);
        return true;
    });
    // Stops the test here on a wrong count, since the lines below index into the result.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].path, L"E:\\02.flac");
    EXPECT_EQ(found[1].path, L"E:\\Album\\01.MP3");
    EXPECT_EQ(found[1].size, 4321u);
    EXPECT_EQ(found[2].path, L"E:\\Album\\Sub\\01.mp3");
    // Counts E:\, Album and Sub; the two skipped folders do not add to it.
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3}));

    // Cancelled after the first folder: nothing below it is listed.
    tree.listed.clear();
    FindNamedFiles(L"E:\\", names, tree, [](std::size_t) { return false; });
    EXPECT_EQ(tree.listed, std::vector<std::wstring>{L"E:\\"});
}

}  // namespace
}  // namespace veltra
