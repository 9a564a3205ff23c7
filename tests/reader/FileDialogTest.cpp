// The real Windows open and save dialogs, shown and answered by a second thread as a user would: find the
// dialog by its caption, read its filter list and name box, type a name and confirm, or cancel.

#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/Bytes.h"
#include "support/Dialogs.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"
#include "platform/Text.h"
#include "platform/Win32FileDialog.h"
#include "playlist/Playlist.h"
#include "playlistfiles/LoadSave.h"
#include "playlistfiles/PlaylistFormats.h"
#include "playlistfiles/PlaylistWriter.h"

namespace veltra {
namespace {

// Drives the system's modal open and save dialogs from two threads and checks what they return and
// what the Load and Save commands then do. Drive runs the blocking call on the test's own thread
// while a helper thread finds the dialog, records its state in a Seen and acts out an Answer. An
// atomic flag tells the helper that the call has come back, and the join before Drive returns
// makes the Seen complete for the checks. The tests build on a fixture with OLE started and a
// scratch folder, and go from bare dialog calls to whole load and save commands.
constexpr int kFilterCombo = 0x470;  // cmb1
constexpr int kReadOnlyBox = 0x410;  // chx1

// Visible dialog boxes of this process other than the one given: a question or a complaint.
std::vector<HWND> OtherDialogs(HWND except) {
    // A lambda without captures is needed for the Windows callback, so the excluded window and the
    // result list travel together through the LPARAM.
    struct Search {
        HWND except;
        std::vector<HWND> found;
    } search{except, {}};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[16] = {};
            // Sixteen characters are enough here: a longer class name is cut short, and a cut name
            // still cannot equal the six characters of #32770.
            GetClassNameW(window, name, 16);
            // EnumWindows lists the top-level windows of the whole desktop, so the process check
            // keeps other programs' dialogs from being reported or cancelled. With a null
            // exception every visible dialog of this process matches, which is what the final
            // clean-up relies on.
            if (window != s.except && process == GetCurrentProcessId() && IsWindowVisible(window) &&
                std::wstring(name) == L"#32770") {
                s.found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The extra character makes room for the terminator that GetWindowTextW writes. The call returns
// the length without it, and the resize trims to that: for "abc" the buffer has four characters
// and ends up with three. An empty window text gives an empty string.
std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// What the user saw, and whether the dialog closed when answered (a question box would keep it open).
// The save dialog's own choice: a combo box other than the filter list (the item dialog under Wine puts
// it in a pane of its own).
HWND ChoiceBox(HWND dialog) {
    // Stays null when the dialog has no second combo box, and Drive then leaves the choices empty.
    // EnumChildWindows also visits children of children, so a combo box inside a pane is found
    // without knowing the pane.
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) -> BOOL {
            if (test::ClassOf(child) != L"ComboBox" || GetDlgCtrlID(child) == kFilterCombo) return TRUE;
            *reinterpret_cast<HWND*>(param) = child;
            // Returning FALSE ends the enumeration, so the first combo box that matches is the one
            // used.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Reads the texts in list order, so an item's place in the result is also its CB_SETCURSEL
// position. A count of CB_ERR, which is -1, skips the loop and gives an empty list.
std::vector<std::wstring> ComboItems(HWND combo) {
    std::vector<std::wstring> items;
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // CB_GETLBTEXTLEN leaves out the terminator that CB_GETLBTEXT writes, hence the extra
        // character. The resize to the returned length drops it again, otherwise comparisons with
        // plain strings would fail.
        std::wstring item(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        item.resize(
            static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(item);
    }
    return items;
}

// Filled by the helper thread in Drive and read only after that thread has been joined, so its
// fields need no lock. The two -1 defaults mean that no selection was read, as when the dialog was
// never found.
struct Seen {
    bool found = false;
    std::vector<std::wstring> filters;
    std::vector<std::wstring> choices;  // the save dialog's choice, when it offers one
    int selectedChoice = -1;
    int selectedFilter = -1;
    // Read before the answer is typed, so it shows what the dialog itself put there.
    std::wstring nameBox;
    bool readOnlyBoxVisible = false;
    bool asked = false;   // another box came up after the answer
    bool closed = false;  // the call came back by itself, asking nothing
};

// What the helper thread does to the dialog. Positions count from 0 as the combo box does, whereas
// the request and the result count filters from 1: filterPosition 2 picks the third filter, which
// comes back as filterIndex 3. Since 0 leaves the filter alone, a test that wants the first one
// asks for it in its request.
struct Answer {
    int filterPosition = 0;  // 0-based; 0 leaves the filter alone
    std::wstring typed;      // empty: Cancel
    int choice = -1;         // 0-based item of the save dialog's choice; -1 leaves it alone
};

// Runs show() on this thread while a second thread answers the dialog with the given caption.
template <typename Show>
Seen Drive(const wchar_t* caption, const Answer& answer, Show show) {
    Seen seen;
    // Set by the calling thread and polled by the helper, therefore atomic. It means that show()
    // has returned, whatever its outcome.
    std::atomic<bool> done{false};
    std::thread user([&] {
        // Whatever is still open at the end is cancelled so that the test ends either way.
        auto cancelLeftovers = [&] {
            // Repeats until the call returns, because cancelling one box can bring back the dialog
            // beneath it, which then needs its own cancel. When the call has already returned, the
            // loop does nothing.
            while (!done) {
                for (HWND left : OtherDialogs(nullptr)) PostMessageW(left, WM_COMMAND, IDCANCEL, 0);
                Sleep(200);
            }
        };
        HWND dialog = nullptr;
        // The condition stores the handle as it tests it, so a successful wait leaves dialog set.
        // After 20 seconds without a match, found stays false and the helper only cancels what is
        // open, so that show() can return and the join does not hang.
        if (!test::WaitUntil([&] { return (dialog = test::FindDialog(caption, GetCurrentProcessId())) != nullptr; },
                             std::chrono::seconds(20)))
            return cancelLeftovers();
        seen.found = true;
        // The filter list and its selection are read before any answer is given, so they describe
        // the dialog as it was offered. SendMessageW waits for the dialog's thread, whose modal
        // loop is running inside show().
        seen.filters = ComboItems(GetDlgItem(dialog, kFilterCombo));
        seen.selectedFilter = static_cast<int>(SendMessageW(GetDlgItem(dialog, kFilterCombo), CB_GETCURSEL, 0, 0));
        HWND readOnly = GetDlgItem(dialog, kReadOnlyBox);
        seen.readOnlyBoxVisible = readOnly && IsWindowVisible(readOnly);
        HWND edit = test::FileNameBox(dialog);
        if (edit) seen.nameBox = TextOf(edit);
        if (answer.filterPosition > 0) {
            HWND combo = GetDlgItem(dialog, kFilterCombo);
            // CB_SETCURSEL changes the selection without notifying the parent, so the dialog would
            // keep using its old filter. The WM_COMMAND that a user's pick would cause is
            // therefore sent by hand.
            SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(answer.filterPosition), 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFilterCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
        }
        // A dialog without such a combo box skips this block, so Answer::choice has no effect on
        // it and Seen keeps its defaults.
        if (HWND choice = ChoiceBox(dialog)) {
            seen.choices = ComboItems(choice);
            seen.selectedChoice = static_cast<int>(SendMessageW(choice, CB_GETCURSEL, 0, 0));
            if (answer.choice >= 0) {
                SendMessageW(choice, CB_SETCURSEL, static_cast<WPARAM>(answer.choice), 0);
                // The notification goes to the combo box's direct parent, which can be a pane and
                // not the dialog itself. As with the filter, setting the selection alone would
                // tell nobody.
                SendMessageW(GetParent(choice), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(choice), CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(choice));
            }
        }
        if (answer.typed.empty()) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        } else {
            // The text is sent, so it is in the name box before the confirmation is handled. IDOK
            // is posted because handling it may open a question box, and a send would then block
            // this thread until that box was closed, before it could be noticed.
            SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer.typed.c_str()));
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        }
        // The call must come back by itself, with no other box asking or complaining on the way.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls every 10 ms, for at most five seconds, so that a box opened by the answer is
        // noticed while it is up. The answered dialog itself is excluded from the search.
        while (!done && std::chrono::steady_clock::now() < end) {
            if (!OtherDialogs(dialog).empty()) seen.asked = true;
            Sleep(10);
        }
        // Needs both the return within the time limit and no other box seen. A call that ends only
        // because the next line cancels its dialogs therefore counts as not closed.
        seen.closed = done && !seen.asked;
        cancelLeftovers();
    });
    // Runs on the calling thread because that is the one SetUp prepared for COM. The flag must be
    // set after the call and before the join: the helper's clean-up loop waits for it, and joining
    // first would never end.
    show();
    done = true;
    user.join();
    return seen;
}

// Expected texts in the order the combo box shows them. The TXT entry is at position 2 here and is
// filter 3 in a result.
const std::vector<std::wstring> kLoadFilters = {L"MP3 Playlists (*.M3U)",
                                                L"Playlists (*.PLS)",
                                                L"TXT Playlists (*.TXT)",
                                                L"XSPF Playlists (*.XSPF)",
                                                L"Windows Media Playlists (*.WPL)",
                                                L"ASX Playlists (*.ASX)",
                                                L"All Playlists (*.M3U8;*.M3U;*.PLS;*.TXT;*.XSPF;*.WPL;*.ASX)",
                                                L"ALL files (*.*)"};

class Win32FileDialogTest : public testing::Test {
protected:
    // As the program's window thread: the system's item dialogs need COM.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    // Balances the OleInitialize of SetUp on the same thread. SUCCEEDED there also accepts
    // S_FALSE, the answer when COM was already started, and that too needs its matching call.
    void TearDown() override { OleUninitialize(); }

    // Declared before the folders because members are initialised in this order and both are made
    // from it. The folder strings end in a backslash, which is why the tests append file names
    // directly.
    test::ScratchFolder temp;
    std::wstring lists = temp.Folder(L"lists");
    std::wstring other = temp.Folder(L"other");
    platform::Win32FileDialog dialog{nullptr};
    // Handed to each MenuSave of a test, so a path choice made in one save can be the starting
    // choice of the next. googletest makes a new fixture object for each test, which sets it back
    // to AsBefore.
    PathStyle paths_ = PathStyle::AsBefore;
};

TEST_F(Win32FileDialogTest, OpenShowsTheFiltersAndReturnsATypedNameInTheInitialFolder) {
    // Filter 1 in the request must show as position 0 in the dialog. The typed name has no folder,
    // so the full name expected in the result comes from the initial folder, lists.
    const FileDialogRequest request{L"Load Playlist", LoadFilter(), 1, lists, L"", std::nullopt};
    std::optional<FileDialogResult> result;
    const Seen seen =
        Drive(L"Load Playlist", Answer{2, L"typed and missing.txt"}, [&] { result = dialog.ShowOpen(request); });

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.filters, kLoadFilters);
    EXPECT_EQ(seen.selectedFilter, 0);
    EXPECT_FALSE(seen.readOnlyBoxVisible);
    EXPECT_TRUE(seen.closed) << "a file that does not exist must be accepted without a question";
    ASSERT_TRUE(result);
    EXPECT_EQ(result->fileName, lists + L"typed and missing.txt");
    EXPECT_EQ(result->fileTitle, L"typed and missing.txt");
    EXPECT_EQ(result->filterIndex, 3);
}

// The folder a file was picked in never stays the process's current one, which would keep the user from
// renaming or removing it: after every dialog, confirmed or cancelled, the current folder is the one before.
TEST_F(Win32FileDialogTest, TheCurrentFolderAfterEachDialogIsTheProgramsOwn) {
    test::WriteBytes(lists + L"picked.m3u", "a.mp3\r\n");
    // Differs from both folders the dialogs work in, so a current folder left behind in either one
    // shows up in the comparison.
    const std::wstring own = temp.Folder(L"program");
    ASSERT_TRUE(SetCurrentDirectoryW(own.c_str()));
    const auto current = [] {
        wchar_t folder[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, folder);
        std::wstring text = folder;
        // GetCurrentDirectoryW ends in a backslash only for a drive's root, while the scratch
        // folder strings have one, so it is added to make the two comparable.
        if (!text.empty() && text.back() != L'\\') text += L'\\';
        return text;
    };
    const FileDialogRequest load{L"Load Playlist", LoadFilter(), 1, lists, L"", std::nullopt};
    const FileDialogRequest save{L"Save Playlist", kSaveFilter, 1, other, L"", std::nullopt};
    const struct {
        const char* name;
        const FileDialogRequest& request;
        bool open;
        std::wstring typed;
    } dialogs[] = {
        {"a file opened", load, true, lists + L"picked.m3u"},
        {"a name typed in another folder", load, true, other + L"typed.m3u"},
        {"a save", save, false, L"saved.m3u"},
        {"an open cancelled", load, true, L""},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        std::optional<FileDialogResult> result;
        const Seen seen = Drive(d.request.title.c_str(), Answer{0, d.typed},
                                [&] { result = d.open ? dialog.ShowOpen(d.request) : dialog.ShowSave(d.request); });
        ASSERT_TRUE(seen.found);
        // An empty typed name makes Drive cancel, so only that case may come back without a
        // result.
        EXPECT_EQ(result.has_value(), !d.typed.empty());
        EXPECT_EQ(current(), own);
    }
    SetCurrentDirectoryW(L"C:\\");  // out of the scratch folder, which is removed
}

TEST_F(Win32FileDialogTest, CancelReturnsNothing) {
    const FileDialogRequest request{L"Load Playlist", LoadFilter(), 1, lists, L"", std::nullopt};
    // Starts with a value on purpose: the last check passes only if ShowOpen really returned an
    // empty result.
    std::optional<FileDialogResult> result{FileDialogResult{}};
    const Seen seen = Drive(L"Load Playlist", Answer{}, [&] { result = dialog.ShowOpen(request); });
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.closed);
    EXPECT_FALSE(result);
}

TEST_F(Win32FileDialogTest, SaveReplacesWithoutAQuestionAndAddsNoExtension) {
    // The old dialog, and the system's item dialog that the Save command shows with its choice.
    const FileDialogRequest requests[] = {
        {L"Save Playlist", kSaveFilter, 1, other, L"", std::nullopt},
        {L"Save Playlist", kSaveFilter, 1, other, L"", FileDialogChoice{L"Paths:", {L"a", L"b"}, 1}},
    };
    for (const FileDialogRequest& request : requests) {
        SCOPED_TRACE(request.choice ? "item dialog" : "old dialog");
        // Written anew in each round so that the typed name always belongs to an existing file,
        // the situation in which a save dialog could ask about replacing it.
        test::WriteBytes(other + L"existing.m3u", "old\r\n");
        std::optional<FileDialogResult> result;
        Seen seen = Drive(L"Save Playlist", Answer{0, L"existing.m3u"}, [&] { result = dialog.ShowSave(request); });
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.filters, std::vector<std::wstring>{L"MP3 Playlists (*.M3U)"});
        EXPECT_EQ(seen.nameBox, L"");
        EXPECT_FALSE(seen.readOnlyBoxVisible);
        EXPECT_TRUE(seen.closed) << "saving over a file must not ask";
        ASSERT_TRUE(result);
        EXPECT_EQ(result->fileName, other + L"existing.m3u");
        EXPECT_EQ(result->choice, request.choice ? 1 : 0);  // the choice as offered when left alone

        // Picks the first choice, away from the offered position 1, so the item dialog must report
        // a changed value. The old dialog has no choice box and gives 0 as well, so one
        // expectation serves both. The name without an extension must come back unchanged.
        seen = Drive(L"Save Playlist", Answer{0, L"mylist", 0}, [&] { result = dialog.ShowSave(request); });
        ASSERT_TRUE(seen.closed);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->fileName, other + L"mylist");
        EXPECT_EQ(result->fileTitle, L"mylist");
        EXPECT_EQ(result->choice, 0);
    }
}

TEST_F(Win32FileDialogTest, LoadAndSaveCommandsEndToEnd) {
    const std::wstring program = temp.Folder(L"program");
    test::MessageRecorder messages;
    PlaylistWriter writer{program, messages};
    Playlist list;
    // One relative and one full path, with an #EXTINF title that differs from the file name in
    // case. The entries expected below have the title "one", not "One", so it comes from the file
    // name.
    test::WriteBytes(lists + L"rock.m3u", "#EXTM3U\r\n#EXTINF:1,One\r\none.mp3\r\nC:\\two.mp3\r\n");

    // The dialog starts in other but the playlist is typed with its path in lists. That one.mp3
    // resolves into lists shows that the playlist's own folder is the base, not the dialog's
    // initial one.
    Seen seen = Drive(L"Load Playlist", Answer{0, lists + L"rock.m3u"}, [&] { MenuLoad(list, dialog, writer, other); });
    ASSERT_TRUE(seen.closed);
    EXPECT_EQ(list.Entries(), (std::vector<Entry>{{L"one", lists + L"one.mp3"}, {L"two", L"C:\\two.mp3"}}));
    EXPECT_EQ(list.TNum(), 1u);

    seen = Drive(L"Save Playlist", Answer{0, L"copy.m3u"}, [&] { MenuSave(list, dialog, writer, lists, paths_); });
    ASSERT_TRUE(seen.closed);
    EXPECT_EQ(seen.nameBox, L"");
    // A song in the playlist's folder is written as its bare name and one elsewhere with its full
    // path. No #EXTM3U header is written.
    EXPECT_EQ(test::ReadBytes(lists + L"copy.m3u"), "one.mp3\r\nC:\\two.mp3\r\n");

    // Cancelling must leave the loaded list as it was, so the count of two below is the one from
    // the first load.
    seen = Drive(L"Load Playlist", Answer{}, [&] { MenuLoad(list, dialog, writer, lists); });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.selectedFilter, 0);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(messages.shown.empty());
}

// XSPF, WPL and ASX playlists written by other programs (fixtures/PROVENANCE.md), each picked in the real
// "Load Playlist" dialog: the list holds exactly their songs, in order, and is handed to the player.
TEST_F(Win32FileDialogTest, TheSaveDialogsPathChoiceWritesLinesThatLoadBackFromACopyOfTheTree) {
    // A sibling of lists under the same scratch folder, so the relative path from the playlist to
    // this song has to climb one level: ..\music\one.mp3.
    const std::wstring music = temp.Folder(L"music");
    test::MessageRecorder messages;
    PlaylistWriter writer{temp.Folder(L"program"), messages};
    Playlist list;
    list.Append(L"one", music + L"one.mp3");
    list.Append(L"two", lists + L"two.mp3");

    Seen seen =
        Drive(L"Save Playlist", Answer{0, L"mix.m3u", 1}, [&] { MenuSave(list, dialog, writer, lists, paths_); });
    ASSERT_TRUE(seen.closed);
    EXPECT_EQ(seen.choices, (std::vector<std::wstring>{L"as before", L"relative to the playlist", L"full paths"}));
    EXPECT_EQ(seen.selectedChoice, 0);
    EXPECT_EQ(test::ReadBytes(lists + L"mix.m3u"), "..\\music\\one.mp3\r\ntwo.mp3\r\n");

    // The next save starts on the choice made; the copied tree's playlist names the copied songs.
    seen = Drive(L"Save Playlist", Answer{}, [&] { MenuSave(list, dialog, writer, lists, paths_); });
    EXPECT_EQ(seen.selectedChoice, 1);
    // Only the playlist is copied, not the songs, so loading must work the paths out without
    // finding the files. From copy\lists, the line ..\music\one.mp3 becomes copy\music\one.mp3,
    // with the climb resolved.
    const std::wstring copy = temp.Folder(L"copy");
    const std::wstring copyLists = temp.Folder(L"copy\\lists");
    ASSERT_TRUE(CopyFileW((lists + L"mix.m3u").c_str(), (copyLists + L"mix.m3u").c_str(), FALSE));
    seen = Drive(L"Load Playlist", Answer{0, copyLists + L"mix.m3u"}, [&] { MenuLoad(list, dialog, writer, lists); });
    ASSERT_TRUE(seen.closed);
    EXPECT_EQ(list.Entries(),
              (std::vector<Entry>{{L"one", copy + L"music\\one.mp3"}, {L"two", copyLists + L"two.mp3"}}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Win32FileDialogTest, XspfWplAndAsxFromOtherProgramsLoadThroughTheDialog) {
    const struct {
        const wchar_t* name;
        std::vector<std::wstring> paths;
    } cases[] = {
        {L"lizzy-test01.asx", {L"http://www.johnsmith.com/media/Raging_Tango.mp3"}},
        {L"lizzy-test02.asx", {L"mms://windowsmediaserver/path/yourfile.asf"}},
        {L"lizzy-test06.asx", {L"mms://ucast.proseware.com/Media1.asf"}},
        {L"playlistsnet-Playlist.wpl",
         {L"D:\\Muzyka\\Eurowizja\\Eurowizja 2014\\Can-linn & Kasey Smith - Heartbeat(Irlandia).mp3",
          L"D:\\Muzyka\\Eurowizja\\Eurowizja 2014\\Elaiza - Is It Right.mp3"}},
        {L"playlistsnet-2seq.wpl",
         {L"D:\\Tak to Było\\22-05-2010\\Allisons - Are You Sure.wav",
          L"D:\\Tak to Było\\29-05-2010\\ABBA - Waterloo.wav",
          L"D:\\Tak to Było\\29-05-2010\\Bobbysocks - La Det Swinge.wav",
          L"D:\\Tak to Było\\29-05-2010\\Brotherhood of Man - Save Your Kisses For Me.wav"}},
        {L"playlistalong-vlc.xspf",
         {L"D:\\tmp\\tmp_mp3\\cp1251\\02 Dabro - Юность (Mikis Remix) [rus dance].mp3",
          L"D:\\tmp\\tmp_mp3\\cp1251\\03 Клава Кока - Пьяную домой (DJ Brooklyn Edit) [rus pop dance].mp3",
          L"D:\\tmp\\tmp_mp3\\cp1251\\04 IOWA - Потанцуй Со Мной (JONVS Radio Remix) [rus pop dance].mp3",
          L"D:\\tmp\\tmp_mp3\\cp1251\\05 NILETTO - Любимка (Rakurs & Major Remix) [rus pop dance].mp3",
          L"D:\\tmp\\tmp_mp3\\cp1251\\06 Анет Сай & NILETTO - Не люблю_ (Vadim Adamov & Hardphol Remix) (Radio Edit) "
          L"[rus pop dance].mp3",
          L"D:\\tmp\\tmp_mp3\\cp1251\\07 JONY - Комета (Leo Burn Remix) [rus pop dance].mp3",
          L"D:\\tmp\\tmp_mp3\\cp1251\\08 Zivert - Credo (Dobrynin Remix) [rus pop dance].mp3",
          L"D:\\tmp\\tmp_mp3\\cp1251\\09 дора - Втюрилась (Pahus & D. Anuchin Remix) [rus pop dance].mp3",
          L"D:\\tmp\\tmp_mp3\\cp1251\\10 Ramil - Бомбалейла (Dj Killjoy Remix) [rus dance].mp3",
          L"D:\\tmp\\tmp_mp3\\cp1251\\11 Zivert - ЯТЛ (Kolya Dark & DJ Prezzplay Remix) [rus deep dance].mp3",
          L"D:\\tmp\\tmp_mp3\\cp1251\\01 MONATIK, Вера Брежнева - ВЕЧЕРиНОЧКА [rus pop dance].mp3"}},
    };
    const std::wstring program = temp.Folder(L"program");
    test::MessageRecorder messages;
    PlaylistWriter writer{program, messages};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        // Z: is the drive under which Wine normally shows the host's root folder, so a host path
        // with forward slashes becomes a Windows path once the slashes are turned. The widening
        // goes character by character, which holds for ASCII paths.
        const std::string source = std::string("Z:") + VELTRA_READER_FIXTURES + "/";
        std::wstring fixture(source.begin(), source.end());
        std::replace(fixture.begin(), fixture.end(), L'/', L'\\');
        // A fixture that cannot be read becomes an empty string, and the assertion below then
        // stops the test instead of loading an empty playlist.
        const std::string bytes = test::ReadBytes(fixture + c.name).value_or(std::string());
        ASSERT_FALSE(bytes.empty());
        test::WriteBytes(lists + c.name, bytes);

        Playlist list;
        // An entry from before the load, which must be gone afterwards: the paths are compared as
        // a whole list.
        list.Append(L"old", L"C:\\old.mp3");
        const Seen seen =
            Drive(L"Load Playlist", Answer{0, lists + c.name}, [&] { MenuLoad(list, dialog, writer, lists); });
        ASSERT_TRUE(seen.closed);
        std::vector<std::wstring> paths;
        for (const Entry& e : list.Entries()) paths.push_back(e.path);
        EXPECT_EQ(paths, c.paths);
        EXPECT_EQ(list.TNum(), 1u);
        std::string handOff;
        for (const std::wstring& p : c.paths) {
            std::string line;
            // Builds the expected bytes with the same two conversions on the machine running the
            // test: a path that TryToAnsi turns down goes through ToAnsiBestFit. The result thus
            // follows that machine's code page and is not fixed in the test.
            if (!platform::TryToAnsi(p, line)) platform::ToAnsiBestFit(p, line);
            handOff += line + "\r\n";
        }
        EXPECT_EQ(test::ReadBytes(writer.HandOffPath()), handOff);
    }
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace veltra
