// The window's keys and the list's context menu, end to end: real key presses and clicks through the
// input system; what the list shows and what the player reads is checked, and that undo never hands
// the list over.

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/DataObject.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/SixSongs.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

namespace veltra::test {
namespace {

const WORD kCtrl = VK_CONTROL, kShift = VK_SHIFT;

// Adds two waiting helpers to the six-song fixture. Injected input is handled some time after the
// call that sends it, so the tests poll for a result before they send input that depends on it.
class KeysTest : public SixSongsTest {
protected:
    // Selects a row, counted from 0, with a real click, which also gives the list the keyboard. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void ClickRow(const Program& app, int row) {
        Sleep(GetDoubleClickTime() + 50);  // not the second click of a double-click
        app.ClickAt(app.RowPoint(row));
        ASSERT_TRUE(WaitUntil([&] { return app.Selected() == row; })) << "row " << row << " is not selected";
    }

    // Null when the dialog doesn't appear in time, so callers assert on the result before they use
    // it.
    HWND WaitForDialog(const Program& app, const std::wstring& caption) {
        HWND dialog = nullptr;
        WaitUntil([&] { return (dialog = FindDialog(caption, app.Pid())) != nullptr; });
        return dialog;
    }
};

// Follows one chain of edits through undo and redo, checking the order of the songs and the
// selected row along the way. Each step starts from the list the previous one left, so steps can't
// be moved or dropped alone.
TEST_F(KeysTest, DeleteMoveUndoRedoClearAndEnter) {
    Program app(folder_.Path());
    StartWithSongs(app);
    const FileStamp loaded = StampOf(app.HandOff());
    ClickRow(app, 1);

    PressKey(VK_DELETE);
    ASSERT_TRUE(app.WaitForTitles({kFirst, kThird, kFourth, kFifth, kSixth}));
    EXPECT_EQ(app.Selected(), 1) << "the song that took the place is selected";
    PressKey(VK_DOWN, true);
    ASSERT_TRUE(app.WaitForTitles({kFirst, kFourth, kThird, kFifth, kSixth}));
    EXPECT_EQ(app.Selected(), 2);
    PressKey(VK_UP, true);
    ASSERT_TRUE(app.WaitForTitles({kFirst, kThird, kFourth, kFifth, kSixth}));
    EXPECT_EQ(app.Selected(), 1);

    PressChord({kCtrl}, 'Z');  // the move up
    ASSERT_TRUE(app.WaitForTitles({kFirst, kFourth, kThird, kFifth, kSixth}));
    EXPECT_EQ(app.Selected(), 2);
    // Two undos go out with no wait between them; the check after them sees their combined result.
    PressChord({kCtrl}, 'Z');  // the move down
    PressChord({kCtrl}, 'Z');  // the delete
    ASSERT_TRUE(app.WaitForTitles({kFirst, kSecond, kThird, kFourth, kFifth, kSixth}));
    EXPECT_EQ(app.Selected(), 1);
    // Redo runs forward from the oldest undone step: first the delete, then the move down. The
    // move up stays undone when the list is cleared.
    PressChord({kCtrl}, 'Y');  // the delete again
    ASSERT_TRUE(app.WaitForTitles({kFirst, kThird, kFourth, kFifth, kSixth}));
    PressChord({kCtrl, kShift}, 'Z');  // the move down again
    ASSERT_TRUE(app.WaitForTitles({kFirst, kFourth, kThird, kFifth, kSixth}));
    EXPECT_EQ(app.Selected(), 2);

    PressChord({kCtrl, kShift}, VK_DELETE);
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == 0; })) << "Ctrl+Shift+Delete is \"All songs\"";
    PressChord({kCtrl}, 'Z');
    ASSERT_TRUE(app.WaitForTitles({kFirst, kFourth, kThird, kFifth, kSixth}));
    EXPECT_EQ(app.Selected(), 2);

    // This has to come before Enter is pressed below, because Enter writes the hand-off file.
    EXPECT_EQ(StampOf(app.HandOff()), loaded) << "edits, undo and redo never hand the list over";

    ClickRow(app, 3);
    PressKey(VK_RETURN);
    // The numbers are the songs' places in the loaded playlist, counted from 0. The list now reads
    // first, fourth, third, fifth, sixth, so row 3 is the fifth song, number 4, and the sixth,
    // number 5, follows.
    EXPECT_TRUE(WaitUntil([&] {
        return ReadBytes(app.HandOff()) == Lines({4, 5});
    })) << "Enter plays from the selected song";
}

// Tries the keys on an empty list first, then on a loaded one with no selection and at both ends.
TEST_F(KeysTest, KeysWithNothingToActOnDoNothing) {
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());
    app.ClickAt(app.RowPoint(0));  // the empty list takes the keyboard
    for (WORD key : {VK_DELETE, VK_RETURN}) PressKey(key);
    PressKey(VK_UP, true);
    PressKey(VK_DOWN, true);
    PressChord({kCtrl}, 'C');
    PressChord({kCtrl}, 'Z');
    PressChord({kCtrl}, 'Y');
    // Nothing should change, so there is no new state to poll for. The checks below mean something
    // only once the keys have been handled.
    ASSERT_TRUE(app.InputHandled());
    EXPECT_TRUE(app.Running());
    EXPECT_EQ(app.Count(), 0);
    // Checked before the songs are loaded, since the hand-off file exists from then on.
    EXPECT_FALSE(Exists(app.HandOff())) << "Enter on an empty list hands nothing over";

    StartWithSongs(app);
    const std::string loaded = *ReadBytes(app.HandOff());
    // After a load nothing is selected.
    ASSERT_EQ(app.Selected(), -1);
    for (WORD key : {VK_DELETE, VK_RETURN}) PressKey(key);
    PressKey(VK_UP, true);
    PressKey(VK_DOWN, true);
    ClickRow(app, 0);
    PressKey(VK_UP, true);  // the first song up
    ClickRow(app, 5);
    PressKey(VK_DOWN, true);   // the last song down
    PressChord({kCtrl}, 'Y');  // nothing undone
    ASSERT_TRUE(app.InputHandled());
    EXPECT_EQ(app.Titles(), (std::vector<std::wstring>{kFirst, kSecond, kThird, kFourth, kFifth, kSixth}));
    EXPECT_EQ(ReadBytes(app.HandOff()), loaded);
}

TEST_F(KeysTest, KeysThatOpenDialogsAndKeysWhileOneIsOpen) {
    Program app(folder_.Path());
    StartWithSongs(app);
    ClickRow(app, 0);
    // Each entry gives the modifiers held, the key pressed and the caption of the dialog that must
    // open.
    const struct {
        std::initializer_list<WORD> held;
        WORD key;
        const wchar_t* caption;
    } dialogs[] = {
        {{kCtrl}, 'O', L"Load Playlist"},
        {{kCtrl}, 'S', L"Save Playlist"},
        {{}, VK_INSERT, L"Open Media file"},
        {{VK_MENU}, VK_INSERT, L"Select directory containing media files:"},
        {{}, VK_F1, kCaption},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(testing::Message() << "dialog " << std::string(d.caption, d.caption + wcslen(d.caption)));
        PressChord(d.held, d.key);
        HWND dialog = WaitForDialog(app, d.caption);
        ASSERT_NE(dialog, nullptr);
        // The window's keys do nothing while the dialog is open.
        PressKey(VK_DELETE);
        PressChord({kCtrl, kShift}, VK_DELETE);
        CancelDialog(dialog);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
        // A Delete that got through to the window would leave 5 songs, and a Ctrl+Shift+Delete
        // none.
        EXPECT_EQ(app.Count(), 6);
        SetForegroundWindow(app.Window());
        // Selects a song again, so that in the next round Delete would have something to remove if
        // it got through.
        ClickRow(app, 0);
    }
}

TEST_F(KeysTest, CopyAndPasteThroughTheClipboard) {
    Program app(folder_.Path());
    StartWithSongs(app);
    const std::string loaded = *ReadBytes(app.HandOff());
    const std::wstring first = folder_.Path() + L"Music\\01 - First_Song.mp3";

    ClickRow(app, 0);
    PressChord({kCtrl}, 'C');
    ASSERT_TRUE(WaitUntil([&] { return ReadClipboard().text == first; }));
    EXPECT_EQ(ReadClipboard().files, std::vector<std::wstring>{first}) << "a file Explorer can paste";
    ClickRow(app, 4);
    PressChord({kCtrl}, VK_INSERT);
    ASSERT_TRUE(WaitUntil([&] { return ReadClipboard().text == L"D:\\Elsewhere\\Fifth.mp3"; }));

    // The name starting with b comes first on purpose: sorted files would arrive the other way
    // round and fail the check below. In the titles the underscore shows as a space and the
    // extension is gone.
    const std::wstring a = folder_.Path() + L"Music\\b_pasted.mp3", b = folder_.Path() + L"Music\\a_pasted.mp3";
    ASSERT_TRUE(PutFilesOnClipboard({a, b}));
    PressChord({kCtrl}, 'V');
    ASSERT_TRUE(app.WaitForTitles({kFirst, kSecond, kThird, kFourth, kFifth, L"b pasted", L"a pasted", kSixth}))
        << "pasted files go in after the selected song, in the clipboard's order";
    // The first paste filled rows 5 and 6 after the selected row 4, so this one lands in rows 7
    // and 8, still ahead of the sixth song.
    PressChord({kShift}, VK_INSERT);
    ASSERT_TRUE(app.WaitForTitles(
        {kFirst, kSecond, kThird, kFourth, kFifth, L"b pasted", L"a pasted", L"b pasted", L"a pasted", kSixth}))
        << "the pasted songs were the selection: the next paste goes after them";
    PressChord({kCtrl}, 'Z');
    // Of 10 songs, 8 are left: one undo takes back both files of the second paste.
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == 8; })) << "one paste is one step";
    EXPECT_EQ(ReadBytes(app.HandOff()), loaded) << "a paste, like a drop, hands nothing over";
}

TEST_F(KeysTest, ContextMenuByRightClickAppsKeyAndShiftF10) {
    Program app(folder_.Path());
    StartWithSongs(app);

    // This click doesn't go through ClickRow, so the wait that keeps it from pairing with an
    // earlier click is repeated here.
    Sleep(GetDoubleClickTime() + 50);
    const POINT row2 = app.Screen(app.RowPoint(2));
    Click(row2, true);
    HWND popup = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (popup = OpenPopup()) != nullptr; })) << "right-click on a song";
    RECT place{};
    GetWindowRect(popup, &place);
    // The menu's top left corner must be within 2 pixels of the point clicked.
    EXPECT_LE(std::abs(place.left - row2.x), 2);
    EXPECT_LE(std::abs(place.top - row2.y), 2);
    EXPECT_EQ(app.Selected(), 2) << "the song right-clicked is the one the menu acts on";
    PressKey('D');  // &Delete
    ASSERT_TRUE(app.WaitForTitles({kFirst, kSecond, kFourth, kFifth, kSixth}));

    PressChord({kShift}, VK_F10);
    ASSERT_TRUE(WaitUntil([&] { return OpenPopup() != nullptr; })) << "Shift+F10";
    PressKey('U');  // &Undo Delete
    ASSERT_TRUE(app.WaitForTitles({kFirst, kSecond, kThird, kFourth, kFifth, kSixth}));

    PressKey(VK_APPS);
    ASSERT_TRUE(WaitUntil([&] { return OpenPopup() != nullptr; })) << "the Apps key";
    // The undo brought the third song back as the selection, so this moves it below the fourth.
    PressKey('W');  // Move do&wn
    ASSERT_TRUE(app.WaitForTitles({kFirst, kSecond, kFourth, kThird, kFifth, kSixth}));

    // Greyed items do nothing: nothing to redo after a new change.
    PressChord({kShift}, VK_F10);
    ASSERT_TRUE(WaitUntil([&] { return OpenPopup() != nullptr; }));
    // The undo above had left a delete to redo, but the move down that followed dropped it, so the
    // redo item is greyed.
    PressKey('R');
    ASSERT_TRUE(app.InputHandled());
    // Esc is sent only if the menu is still open, so that it can't reach the main window.
    if (OpenPopup()) PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return OpenPopup() == nullptr; }));
    EXPECT_EQ(app.Titles(), (std::vector<std::wstring>{kFirst, kSecond, kFourth, kThird, kFifth, kSixth}));
}

TEST_F(KeysTest, UndoOfAllSongsOnAHundredThousandSongsBringsEveryOneBack) {
    constexpr int kSongs = 100000;
    std::string m3u;
    std::vector<std::wstring> titles;
    for (int i = 0; i < kSongs; ++i) {
        // Adding 1000000 and dropping the first digit pads the number to six digits: 42 becomes
        // 1000042, then "000042".
        const std::string name = "Song " + std::to_string(1000000 + i).substr(1);
        // Every tenth song has a full path and the others a bare file name, so the comparison at
        // the end covers both kinds. It is byte for byte, line ends included.
        m3u += (i % 10 == 0 ? "D:\\Other\\" : "") + name + ".mp3\r\n";
        titles.emplace_back(name.begin(), name.end());
    }
    WriteBytes(SongsPath(), m3u);
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());
    app.LoadThroughDialog(SongsPath());
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == kSongs; }, 30s));
    // The list can be full before the hand-off file is written, so the stamp is taken only once
    // the file is there.
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()).has_value(); }));
    const FileStamp loaded = StampOf(app.HandOff());

    app.ClickAt(app.RowPoint(0));
    PressChord({kCtrl, kShift}, VK_DELETE);
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == 0; }));
    PressChord({kCtrl}, 'Z');
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == kSongs; }));
    EXPECT_EQ(app.Titles(0, kSongs), titles);

    // The paths, as a saved playlist shows them: saved beside the loaded one, the same lines.
    PressChord({kCtrl}, 'S');
    HWND save = WaitForDialog(app, L"Save Playlist");
    ASSERT_NE(save, nullptr);
    const std::wstring saved = folder_.Path() + L"Music\\saved.m3u";
    ConfirmFileDialog(save, saved);
    // Reading the file while it is still being written just gives a mismatch and another poll.
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(saved) == m3u; }, 10s)) << "every path came back";

    EXPECT_EQ(StampOf(app.HandOff()), loaded) << "the undo did not write the hand-off file";
}

// The arrows, Home, End and the page keys move the selection as the list always did; Enter then plays from
// the song they reached, so the playlist's own selection followed them.
TEST_F(KeysTest, ArrowsHomeEndAndPageKeysMoveTheSelection) {
    Program app(folder_.Path());
    StartWithSongs(app);
    ClickRow(app, 2);
    // Starts at row 2 of 0 to 5. Down on the last row and Up on the first stay put, and all six
    // songs fit on one page, so Page Down reaches row 5 and Page Up row 0.
    const struct {
        WORD key;
        int row;
    } steps[] = {{VK_DOWN, 3}, {VK_UP, 2},   {VK_END, 5},   {VK_DOWN, 5}, {VK_HOME, 0},
                 {VK_UP, 0},   {VK_NEXT, 5}, {VK_PRIOR, 0}, {VK_DOWN, 1}};
    for (const auto& step : steps) {
        PressKey(step.key);
        ASSERT_TRUE(WaitUntil([&] { return app.Selected() == step.row; }))
            << "key " << step.key << " should select row " << step.row << ", row " << app.Selected() << " is";
    }
    EXPECT_EQ(app.Titles(), (std::vector<std::wstring>{kFirst, kSecond, kThird, kFourth, kFifth, kSixth}));
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] {
        // The last step ended on row 1, so playing starts at song 1 and leaves out song 0.
        return ReadBytes(app.HandOff()) == Lines({1, 2, 3, 4, 5});
    })) << "Enter plays from the song the keys reached";
}

TEST_F(KeysTest, FindThroughTheFindDialogThenF3AndShiftF3) {
    Program app(folder_.Path());
    StartWithSongs(app);
    PressChord({kCtrl}, 'F');
    HWND find = WaitForDialog(app, L"Find");
    ASSERT_NE(find, nullptr) << "Ctrl+F opens the system's Find dialog";
    SetForegroundWindow(find);
    // The search text occurs in the titles of rows 0, 2 and 5. Return finds the first two, and F3
    // goes on to 5 after the dialog has closed, so the text must outlive it.
    TypeText(L"SONG");
    PressKey(VK_RETURN);  // Find Next
    ASSERT_TRUE(WaitUntil([&] { return app.Selected() == 0; })) << "part of a title, either case";
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return app.Selected() == 2; }));
    CancelDialog(find);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(find); }));

    // Keys go to the foreground window, so the main window is brought to the front before F3.
    SetForegroundWindow(app.Window());
    PressKey(VK_F3);
    ASSERT_TRUE(WaitUntil([&] { return app.Selected() == 5; })) << "F3: the next one";
    PressKey(VK_F3);
    ASSERT_TRUE(WaitUntil([&] { return app.Selected() == 0; })) << "F3 goes round past the end";
    PressChord({kShift}, VK_F3);
    ASSERT_TRUE(WaitUntil([&] { return app.Selected() == 5; })) << "Shift+F3: the previous one";
    EXPECT_EQ(app.Count(), 6);
}

TEST_F(KeysTest, TypingJumpsToTheNextTitleThatStartsWithIt) {
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());
    // Rows 1 and 3 both begin with an accented e and an l, in different case, so only the third
    // letter tells them apart.
    std::vector<std::wstring> names = {L"apple",     L"\u00c9lan", L"Zebra", L"\u00e9l\u00e9gie", L"\u0416\u0443\u043a",
                                       L"\u00c4rger"};
    std::vector<std::wstring> paths;
    for (const auto& name : names) paths.push_back(folder_.Path() + L"Music\\" + name + L".mp3");
    ASSERT_TRUE(PutFilesOnClipboard(paths));
    app.ClickAt(app.RowPoint(0));
    PressChord({kCtrl}, 'V');
    ASSERT_TRUE(app.WaitForTitles(names));
    ClickRow(app, 0);

    TypeText(L"\u0436");  // lower-case Zhe
    EXPECT_TRUE(WaitUntil([&] { return app.Selected() == 4; })) << "Cyrillic, either case";
    Sleep(1500);  // a new search, not more of the same one
    // From row 4 the search goes round to row 1, which fits the first two letters. Only the third
    // rules it out and leads to row 3, so a search by first letter alone would stop at row 1.
    TypeText(L"\u00e9l\u00e9");
    EXPECT_TRUE(WaitUntil([&] { return app.Selected() == 3; })) << "the whole typed text, not its first letter";
    Sleep(1500);
    TypeText(L"\u00e4");
    EXPECT_TRUE(WaitUntil([&] { return app.Selected() == 5; }));
    Sleep(1500);
    // The selection is on the last row, so row 2 can be reached only by going round to the top.
    TypeText(L"z");
    EXPECT_TRUE(WaitUntil([&] { return app.Selected() == 2; })) << "round past the end";
}

}  // namespace
}  // namespace veltra::test
