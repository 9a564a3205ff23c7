/*
 * Runs the folder scan on real trees on disk and through the real folder picker, then checks the
 * playlist and the hand-off file it leaves. The scan tests give a ScanHost a callback in place of
 * the picker, start with Dir_Click and pump messages. A scan outlives Dir_Click, so its results
 * are final only once Running has turned false. A cancelled pick is finished before Dir_Click
 * returns. The BrowseFolder tests open the picker itself, which blocks the calling thread, so
 * PickerUser works it from a second one.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>
#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EntryPrinter.h"
#include "support/Bytes.h"
#include "support/Dialogs.h"
#include "support/Process.h"
#include "ScanHost.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "support/TestWindow.h"
#include "adding/AddDir.h"
#include "adding/ScanFolder.h"
#include "platform/FolderListing.h"
#include "platform/Handles.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

// OLE is set up per thread, and the picker runs on the test thread, so the environment brackets
// the whole run there: SetUp before the first test, TearDown after the last.
class OleThread : public testing::Environment {
    void SetUp() override { OleInitialize(nullptr); }
    void TearDown() override { OleUninitialize(); }
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest owns the object and deletes it.
const auto* const kOle = testing::AddGlobalTestEnvironment(new OleThread);

// n must not be negative: the cast would turn -1 into an enormous count and the string constructor
// would throw.
std::wstring Repeat(wchar_t c, int n) { return std::wstring(static_cast<std::size_t>(n), c); }

// One tree holds the cases the walk has to tell apart. A folder's songs come before those of its
// subfolders, level by level: A\A1\deep.mp3 follows B\b.mp3 although A is listed before B.
TEST(AddDirOnARealTree, FindsSongsBreadthFirstAndSkipsWhatItMust) {
    test::ScratchFolder tree;
    // Folder returns the path with its closing backslash, so names are appended to s directly.
    const std::wstring s = tree.Folder(L"S");
    // Listings under Wine and on NTFS come back sorted without regard to case.
    tree.File(L"S\\b.mp3");
    // Created after b.mp3 but expected before it, and taken although its extension is in capitals.
    tree.File(L"S\\A.MP3");
    // Only the last extension is cut off for the title, which stays "Live.Set".
    tree.File(L"S\\Live.Set.mp3");
    tree.File(L"S\\notes.txt");
    // Not taken, although the add-file dialog's *.MP? filter would show it.
    tree.File(L"S\\clip.mp4");
    // Taken: the scan accepts this ending too, and the title becomes "odd".
    tree.File(L"S\\odd.p3");
    tree.File(L"S\\.dotted.mp3");  // hidden by its leading dot
    SetFileAttributesW(tree.File(L"S\\hid.mp3").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW(tree.File(L"S\\sys.mp3").c_str(), FILE_ATTRIBUTE_SYSTEM);
    tree.File(L"S\\A\\a1.mp3");
    tree.File(L"S\\A\\A1\\deep.mp3");
    tree.File(L"S\\B\\b.mp3");
    // A folder with a song's extension is walked into and does not become an entry itself.
    tree.File(L"S\\Concert.mp3\\encore.mp3");
    tree.File(L"S\\Hidden\\never.mp3");
    // never.mp3 carries no hidden attribute of its own; it must stay out because the walk does not
    // enter its folder.
    SetFileAttributesW((s + L"Hidden").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    tree.File(L"S\\\u00dcml\u00e4ut\\\u03a9mega.mp3");
    tree.File(L"S\\\u00dcml\u00e4ut\\\u65e5\u672c.mp3");
    // A path well past MAX_PATH, found like any other.
    const std::wstring deep = L"S\\Long\\" + Repeat(L'd', 90) + L"\\" + Repeat(L'e', 90) + L"\\" + Repeat(L'f', 90);
    const std::wstring deepSong = tree.File(deep + L"\\far.mp3");
    // The part below the scratch folder is already 287 characters: 7 for S\Long\, 272 for the
    // three long names and their separators, 8 for \far.mp3. MAX_PATH is 260.
    ASSERT_GT(deepSong.size(), 300u);
    ASSERT_FALSE(test::ReadBytes(deepSong).value_or("").empty());
    // A link back to the top would make the walk endless.
    ASSERT_EQ(test::RunUnix(L"/bin/ln -s " + test::ShellQuoted(s) + L" " + test::ShellQuoted(s) + L"/Loop"), 0);
    std::vector<platform::FolderItem> items;
    ASSERT_TRUE(platform::ListFolder(s, items));
    bool loopIsLink = false;
    for (const auto& item : items) loopIsLink |= item.name == L"Loop" && item.folder && item.reparsePoint;
    // The link has to be reported as both folder and reparse point, or the scan below would not be
    // tested against a loop at all.
    ASSERT_TRUE(loopIsLink);

    int picks = 0;
    test::ScanHost host([&](WindowHandle) {
        ++picks;
        // Takes the backslash off and lets AddSlash put it back, so the expected paths also depend
        // on AddSlash adding exactly one.
        return AddSlash(s.substr(0, s.size() - 1));
    });
    host.list.Append(L"before", L"C:\\before.mp3");
    host.command.Dir_Click(host.window.Handle());
    host.command.Dir_Click(host.window.Handle());  // one scan at a time: this one does nothing
    ASSERT_TRUE(host.RunToEnd());
    // The second click returned before asking for a folder.
    EXPECT_EQ(picks, 1);

    const std::vector<Entry> expected = {
        {L"before", L"C:\\before.mp3"},
        {L"A", s + L"A.MP3"},
        {L"b", s + L"b.mp3"},
        {L"Live.Set", s + L"Live.Set.mp3"},
        {L"odd", s + L"odd.p3"},
        {L"a1", s + L"A\\a1.mp3"},
        {L"b", s + L"B\\b.mp3"},
        {L"encore", s + L"Concert.mp3\\encore.mp3"},
        {L"\u03a9mega", s + L"\u00dcml\u00e4ut\\\u03a9mega.mp3"},
        {L"\u65e5\u672c", s + L"\u00dcml\u00e4ut\\\u65e5\u672c.mp3"},
        {L"deep", s + L"A\\A1\\deep.mp3"},
        {L"far", tree.Path() + deep + L"\\far.mp3"},
    };
    EXPECT_EQ(host.list.Entries(), expected);
    EXPECT_EQ(host.list.TNum(), 1u);  // a scan leaves a set track alone
    EXPECT_TRUE(host.list.UpDownEnabled());
    const auto lines = test::Lines(host.HandOff());
    // One line per entry, including the one that was there before the scan. Beyond this count,
    // only the plain ASCII first line is compared.
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(lines[0], "C:\\before.mp3");
    EXPECT_TRUE(host.messages.shown.empty());
}

// The refused folder costs its own songs and nothing else: the walk goes on to Open, which is
// listed after Locked.
TEST(AddDirOnARealTree, AFolderThatCannotBeListedIsPassedOver) {
    test::ScratchFolder tree;
    const std::wstring s = tree.Folder(L"S");
    tree.File(L"S\\Locked\\hidden-away.mp3");
    tree.File(L"S\\Open\\o.mp3");
    tree.File(L"S\\s.mp3");
    // Another program holds the folder open and shares it with no one: listing it is refused, for any user.
    const platform::UniqueFile lock(CreateFileW((s + L"Locked").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // The lock lasts until the test returns, so it covers the scan as well as the check below.
    // Declared after tree, it is released before the scratch folder is cleaned up.
    ASSERT_TRUE(lock);
    std::vector<platform::FolderItem> items;
    ASSERT_FALSE(platform::ListFolder(s + L"Locked\\", items)) << "the locked folder could still be listed";

    test::ScanHost host([&](WindowHandle) { return s; });
    host.command.Dir_Click(host.window.Handle());
    ASSERT_TRUE(host.RunToEnd());
    const std::vector<Entry> expected = {{L"s", s + L"s.mp3"}, {L"o", s + L"Open\\o.mp3"}};
    EXPECT_EQ(host.list.Entries(), expected);
    EXPECT_EQ(test::Lines(host.HandOff()).size(), 2u);
}

TEST(AddDirOnARealTree, ScanAtStartSetsTheTrackAndHandsTheListOver) {
    test::ScratchFolder tree;
    const std::wstring s = tree.Folder(L"S");
    tree.File(L"S\\one.mp3");
    tree.File(L"S\\two.mp3");
    test::ScanHost host([&](WindowHandle) { return s; });
    ASSERT_EQ(host.list.TNum(), 0u);
    host.command.Dir_Click(host.window.Handle());
    ASSERT_TRUE(host.RunToEnd());
    EXPECT_EQ(host.list.TNum(), 1u);
    EXPECT_TRUE(host.list.UpDownEnabled());
    const std::string unixless(s.begin(), s.end());  // the temporary folder's path is plain ASCII here
    // Paths stand one per line, and the last one ends in CR LF too.
    EXPECT_EQ(host.HandOff(), unixless + "one.mp3\r\n" + unixless + "two.mp3\r\n");

    // The same folder again: appended once more, no looking for duplicates.
    host.command.Dir_Click(host.window.Handle());
    ASSERT_TRUE(host.RunToEnd());
    EXPECT_EQ(host.list.Count(), 4u);
    // At counts from 0: entries 0 and 1 come from the first scan, 2 and 3 from the second.
    EXPECT_EQ(host.list.At(3).path, s + L"two.mp3");
}

TEST(AddDirOnARealTree, EmptyFolderOrCancelStillRewritesTheHandOffFile) {
    test::ScratchFolder tree;
    const std::wstring empty = tree.Folder(L"Empty");
    // The empty string is what a cancelled picker returns. Both cases must end alike, although one
    // of them scans a folder and the other does not.
    for (const std::wstring& picked : {std::wstring(), empty}) {
        test::ScanHost host([&](WindowHandle) { return picked; });
        host.list.Append(L"kept", L"C:\\kept.mp3");
        host.list.SetUpDn();
        // Old content is planted so that a file left untouched would show up in the comparison.
        test::WriteBytes(host.writer.HandOffPath(), "stale\r\n");
        host.command.Dir_Click(host.window.Handle());
        ASSERT_TRUE(host.RunToEnd());
        EXPECT_EQ(host.list.Count(), 1u);
        EXPECT_EQ(host.list.TNum(), 1u);
        EXPECT_EQ(host.HandOff(), "C:\\kept.mp3\r\n");
    }
    // Nothing at all to hand over: the track stays 0, Up and Down go off, the file is emptied.
    test::ScanHost host([&](WindowHandle) { return std::wstring(); });
    test::WriteBytes(host.writer.HandOffPath(), "stale\r\n");
    host.command.Dir_Click(host.window.Handle());
    // Checked without pumping any messages: after a cancel nothing is left to wait for.
    EXPECT_FALSE(host.command.Running());
    EXPECT_EQ(host.list.TNum(), 0u);
    EXPECT_FALSE(host.list.UpDownEnabled());
    EXPECT_EQ(host.HandOff(), "");
}

// A tree large enough that the window sees songs arrive before the scan is over.
// Made on the Unix side: through Wine it takes seconds.
void MakeWideTree(test::ScratchFolder& tree, const std::wstring& top, int folders, int files) {
    const std::wstring root = tree.Folder(top);
    std::wstring names;
    for (int n = 0; n < files; ++n) names += L" s" + std::to_wstring(n) + L".mp3";
    // Numbering starts at 1000 so that the names keep four digits and sort in numeric order: 1500
    // folders run from f1000 to f2499. This holds up to 9000 folders.
    const std::wstring last = std::to_wstring(999 + folders);
    // One mkdir for all folders and the shell's own redirections for the files: few processes.
    const std::wstring script = L"cd " + test::ShellQuoted(root) + L" && mkdir $(seq -f f%g 1000 " + last +
                                L") && for f in $(seq 1000 " + last + L"); do for n in" + names +
                                L"; do : > f$f/$n; done; done";
    ASSERT_EQ(test::RunUnix(script), 0);
}

TEST(AddDirOnARealTree, TheWindowStaysAliveAndAClearDuringTheScanIsKept) {
    test::ScratchFolder tree;
    MakeWideTree(tree, L"W", 1500, 8);
    const std::wstring top = tree.Path() + L"W\\";
    test::ScanHost host([&](WindowHandle) { return top; });

    int ticks = 0;
    // The timer window belongs to the test thread, so its ticks count only while that thread's
    // message loop gets a turn. A scan that blocked the thread would leave the number standing.
    test::TestWindow ticker([&](UINT message, WPARAM, LPARAM) {
        if (message != WM_TIMER) return false;
        ++ticks;
        return true;
    });
    SetTimer(ticker.Handle(), 1, 10, nullptr);
    host.command.Dir_Click(host.window.Handle());
    // Also stops when the scan ends without a song, so that the next check can tell the two
    // outcomes apart.
    ASSERT_TRUE(test::PumpUntil([&] { return host.list.Count() > 0 || !host.command.Running(); }, 30s));
    ASSERT_TRUE(host.command.Running()) << "the scan ended before the window saw its first songs";
    const int ticksBefore = ticks;
    // No message is pumped between this count and the clear, so no song can slip in between. If 16
    // songs had arrived, 12000 - 16 = 11984 would have to remain at the end.
    const std::size_t clearedAway = host.list.Count();
    host.list.MenuClear();
    ASSERT_TRUE(host.RunToEnd());
    KillTimer(ticker.Handle(), 1);

    EXPECT_GT(ticks, ticksBefore);  // the timer ran between the songs' arrival and the end
    const std::size_t total = 1500u * 8u;
    EXPECT_EQ(host.list.Count(), total - clearedAway);
    // The last folder is 1000 + 1500 - 1 = 2499 and its files run from s0 to s7.
    EXPECT_EQ(host.list.At(host.list.Count() - 1).path, top + L"f2499\\s7.mp3");
    EXPECT_EQ(host.list.TNum(), 1u);
    EXPECT_EQ(test::Lines(host.HandOff()).size(), total - clearedAway);
}

TEST(AddDirOnARealTree, StopEndsARunningScanAtOnceWithoutHandingOver) {
    test::ScratchFolder tree;
    MakeWideTree(tree, L"W", 1500, 4);
    const std::wstring top = tree.Path() + L"W\\";
    // Held by pointer so that the test can destroy the host while a scan is running.
    auto host = std::make_unique<test::ScanHost>([&](WindowHandle) { return top; });
    host->command.Dir_Click(host->window.Handle());
    ASSERT_TRUE(host->command.Running());
    host->command.Stop();
    EXPECT_FALSE(host->command.Running());
    const std::size_t count = host->list.Count();
    // Fewer than the tree's 6000 songs shows that Stop cut the scan short and did not wait for its
    // natural end.
    EXPECT_LT(count, 1500u * 4u);
    EXPECT_EQ(host->HandOff(), "");
    // The condition is never met, so this pumps for the full 100 ms; the result is of no interest.
    test::PumpUntil([] { return false; }, 100ms);  // a message left in the queue changes nothing
    EXPECT_EQ(host->list.Count(), count);

    // Ending the program in the middle of a scan: the command goes with its window.
    host->command.Dir_Click(host->window.Handle());
    // A stopped command can be started again, and this second scan is still running when the host
    // goes.
    ASSERT_TRUE(host->command.Running());
    host.reset();
}

// Plays the user in the real folder picker: waits for it, checks its title text, selects a folder
// (or presses Cancel).
class PickerUser {
public:
    explicit PickerUser(std::wstring folder) : folder_(std::move(folder)), thread_([this] { Run(); }) {}
    // Joining here keeps one case's thread from reaching for the next case's picker.
    ~PickerUser() { thread_.join(); }
    // Both flags are set before Run closes the picker, so a test can read them once BrowseFolder
    // has returned, even if the thread is still finishing.
    bool sawTitle = false;
    bool sawPicker = false;

private:
    // found points to a bool that is only ever set, so a match on the caption survives a search
    // without a hit. Returning TRUE keeps the enumeration going.
    static BOOL CALLBACK FindTitle(HWND child, LPARAM found) {
        wchar_t text[256] = {};
        GetWindowTextW(child, text, 256);
        if (std::wstring(text) == kBrowseFolderTitle) *reinterpret_cast<bool*>(found) = true;
        return TRUE;
    }

    // Text of the selected tree item, empty when nothing is selected or the query fails. The
    // message carries a pointer to a local buffer, which works because the picker belongs to this
    // process.
    static std::wstring SelectedText(HWND tree) {
        wchar_t text[MAX_PATH] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        if (!item.hItem || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
        return text;
    }

    void Run() {
        HWND picker = nullptr;
        // Looks every 10 ms, for about 10 seconds at most.
        for (int i = 0; i < 1000 && !picker; ++i) {
            std::this_thread::sleep_for(10ms);
            HWND candidate = FindWindowW(L"#32770", nullptr);
            DWORD process = 0;
            if (candidate) GetWindowThreadProcessId(candidate, &process);
            // FindWindowW searches the whole desktop and this is the class of ordinary dialogs, so
            // another program's dialog may turn up. The picker must also be visible, since a
            // dialog exists before it is shown.
            if (candidate && process == GetCurrentProcessId() && IsWindowVisible(candidate)) picker = candidate;
        }
        if (!picker) return;
        sawPicker = true;
        // The system's item dialog shows the title as its caption, the older picker inside.
        wchar_t caption[256] = {};
        GetWindowTextW(picker, caption, 256);
        sawTitle = std::wstring(caption) == kBrowseFolderTitle;
        EnumChildWindows(picker, FindTitle, reinterpret_cast<LPARAM>(&sawTitle));
        HWND folders = FindWindowExW(picker, nullptr, L"SysTreeView32", nullptr);
        // Without a tree as a direct child it is the system's item dialog, which is worked in
        // another way.
        if (!folders) {
            if (folder_.empty()) {
                PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
            } else {
                test::ConfirmFolderPicker(picker, GetCurrentProcessId(), folder_);
            }
            return;
        }
        // A selection only takes once the older picker has filled its folder tree.
        for (int i = 0; i < 500 && folders && SendMessageW(folders, TVM_GETCOUNT, 0, 0) == 0; ++i)
            std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(100ms);
        if (folder_.empty()) {
            PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // Until the picker shows the folder selected (a selection sent too early is lost).
        std::wstring leaf = folder_;
        if (!leaf.empty() && leaf.back() == L'\\') leaf.pop_back();
        // "C:\Music\" gives "Music". "C:\" shrinks to "C:" and gives an empty leaf, because the
        // tree shows a drive under a label that need not match its path.
        leaf = leaf.size() <= 2 ? std::wstring() : leaf.substr(leaf.rfind(L'\\') + 1);  // a drive: any text
        for (int i = 0; i < 100; ++i) {
            // TRUE says that the last argument is a path and not an item ID list. Sent rather than
            // posted, so the picker has handled it before the tree is read.
            SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder_.c_str()));
            std::this_thread::sleep_for(30ms);
            if (leaf.empty() || !folders || SelectedText(folders) == leaf) break;
        }
        PostMessageW(picker, WM_COMMAND, IDOK, 0);
    }

    std::wstring folder_;
    // Declared last because members are initialised in this order: the thread starts at once and
    // reads folder_ and writes the flags.
    std::thread thread_;
};

TEST(BrowseFolder, TheRealPickerGivesTheFolderWithItsBackslash) {
    test::ScratchFolder tree;
    const std::wstring folder = tree.Folder(L"Picked \u00c4");
    test::TestWindow owner([](UINT, WPARAM, LPARAM) { return false; });
    struct Case {
        std::wstring select;
        std::wstring result;
    };
    // A folder goes in without its backslash and comes back with one; a drive root keeps the one
    // it has.
    const Case cases[] = {
        {folder.substr(0, folder.size() - 1), folder}, {L"C:\\", L"C:\\"}, {L"", L""},  // Cancel
    };
    for (const Case& c : cases) {
        std::wstring picked;
        {
            // Must exist before BrowseFolder is called, which does not return until someone closes
            // the picker.
            PickerUser user(c.select);
            picked = BrowseFolder(owner.Handle());
            EXPECT_TRUE(user.sawPicker);
            EXPECT_TRUE(user.sawTitle);
        }
        EXPECT_EQ(picked, c.result);
    }
}

TEST(BrowseFolder, TheCommandScansWhatThePickerGave) {
    test::ScratchFolder tree;
    const std::wstring folder = tree.Folder(L"Music");
    tree.File(L"Music\\song.mp3");
    test::ScratchFolder program;
    test::MessageRecorder messages;
    Playlist list;
    PlaylistWriter writer(program.Path(), messages);
    AddDirCommand command(list, writer);
    // The scan's messages arrive at this window and have to be passed on to the command, or the
    // scan would never finish.
    test::TestWindow window([&](UINT message, WPARAM, LPARAM) { return command.OnMessage(message); });
    {
        PickerUser user(folder);
        command.Dir_Click(window.Handle());
    }
    ASSERT_TRUE(test::PumpUntil([&] { return !command.Running(); }, 30s));
    EXPECT_EQ(list.Entries(), (std::vector<Entry>{{L"song", folder + L"song.mp3"}}));
    // One line: the folder, 8 characters for song.mp3 and 2 for CR LF.
    EXPECT_EQ(test::ReadBytes(writer.HandOffPath()).value_or("").size(), folder.size() + 8 + 2);
}

}  // namespace
}  // namespace veltra
