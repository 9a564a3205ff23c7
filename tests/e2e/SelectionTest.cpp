// Many songs selected at once, end to end: clicks with Shift and Ctrl held, Shift and Ctrl keys, Ctrl+A;
// then delete, move, drag, copy and paste acting on every selected song, each undone and redone with the
// selection it had. The selection is read back as a screen reader hears it, from the list view itself
// (LVM_GETSELECTEDCOUNT, LVM_GETNEXTITEM), and the hand-off file is checked untouched throughout.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/DataObject.h"
#include "support/Input.h"
#include "support/ListPicture.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/SixSongs.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

namespace veltra::test {
namespace {

const WORD kCtrl = VK_CONTROL, kShift = VK_SHIFT;

// The rows the list view has selected, walked as any program walks them, and checked against its count.
std::vector<int> SelectedRows(const Program& app) {
    std::vector<int> rows;
    for (int row = -1; (row = static_cast<int>(SendMessageW(app.List(), LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                                            LVNI_SELECTED))) >= 0;) {
        rows.push_back(row);
        if (rows.size() > 100) break;
    }
    const auto count = static_cast<std::size_t>(SendMessageW(app.List(), LVM_GETSELECTEDCOUNT, 0, 0));
    if (count != rows.size()) rows.push_back(-1000 - static_cast<int>(count));  // shows as a mismatch
    return rows;
}

// Pixels of the status text's grey in its place in the bottom bar ("14 songs selected").
int StatusGrey(const Program& app) {
    const POINT topLeft = app.Screen({app::kStatus.left, app::kStatus.top});
    return GreyPixels({topLeft.x, topLeft.y, topLeft.x + app::kStatus.width, topLeft.y + app::kStatus.height});
}

int FocusedRow(const Program& app) {
    return static_cast<int>(SendMessageW(app.List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

class SelectionTest : public SixSongsTest {
protected:
    void Start(Program& app) {
        StartWithSongs(app);
        handOff_ = StampOf(app.HandOff());
    }

    // A click on a row with these keys held; never the second click of a double-click.
    void ClickRow(const Program& app, int row, std::initializer_list<WORD> held = {}) {
        Sleep(GetDoubleClickTime() + 50);
        ClickWithKeys(app.Screen(app.RowPoint(row)), held);
        Sleep(50);
    }

    ::testing::AssertionResult Shows(const Program& app, const std::vector<int>& rows) {
        if (WaitUntil([&] { return SelectedRows(app) == rows; })) return ::testing::AssertionSuccess();
        std::string seen;
        for (const int row : SelectedRows(app)) seen += std::to_string(row) + " ";
        return ::testing::AssertionFailure() << "the list view has selected: " << seen;
    }

    void ExpectHandOffUntouched(const Program& app) {
        EXPECT_EQ(StampOf(app.HandOff()), handOff_) << "no change of the selection, nor any edit, hands the list over";
    }

    std::wstring Song(const char* name) const {
        return folder_.Path() + L"Music\\" + std::wstring(name, name + std::strlen(name));
    }

    FileStamp handOff_;
};

TEST_F(SelectionTest, RangesScatteredSongsToggleAllAndAPlainClick) {
    Program app(folder_.Path());
    Start(app);

    ClickRow(app, 1);
    ClickRow(app, 3, {kShift});
    EXPECT_TRUE(Shows(app, {1, 2, 3})) << "Shift+click: a range from the anchor";
    ClickRow(app, 5, {kCtrl});
    EXPECT_TRUE(Shows(app, {1, 2, 3, 5})) << "Ctrl+click adds one song";
    ClickRow(app, 2, {kCtrl});
    EXPECT_TRUE(Shows(app, {1, 3, 5})) << "Ctrl+click takes one away";
    EXPECT_EQ(FocusedRow(app), 2);
    PressChord({kShift}, VK_END);
    EXPECT_TRUE(Shows(app, {2, 3, 4, 5})) << "Shift+End: from the anchor to the end";
    EXPECT_EQ(FocusedRow(app), 5);
    PressChord({kCtrl}, VK_SPACE);
    EXPECT_TRUE(Shows(app, {2, 3, 4})) << "Ctrl+Space lets go of the focused song";
    PressChord({kCtrl}, VK_UP);
    PressChord({kCtrl}, VK_UP);
    EXPECT_TRUE(WaitUntil([&] { return FocusedRow(app) == 3; })) << "Ctrl+Up moves only the focus";
    EXPECT_TRUE(Shows(app, {2, 3, 4}));
    EXPECT_TRUE(WaitUntil([&] { return StatusGrey(app) > 20; })) << "the bottom bar says how many are selected";
    PressChord({kCtrl}, VK_DOWN);
    PressChord({kCtrl}, VK_DOWN);
    PressChord({kCtrl}, VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return FocusedRow(app) == 5; })) << "Ctrl+Down moves only the focus";
    PressKey(VK_SPACE);
    EXPECT_TRUE(Shows(app, {5})) << "Space selects the focused song alone";
    ASSERT_TRUE(app.InputHandled());
    EXPECT_EQ(StatusGrey(app), 0) << "one song selected: the bottom bar says nothing";
    PressChord({kCtrl}, 'A');
    EXPECT_TRUE(Shows(app, {0, 1, 2, 3, 4, 5})) << "Ctrl+A";

    // A click below the last song lets go of the selection; nothing else changes.
    Sleep(GetDoubleClickTime() + 50);
    const POINT last = app.RowPoint(5), next = app.RowPoint(4);
    app.ClickAt({last.x, last.y + 2 * (last.y - next.y)});
    EXPECT_TRUE(Shows(app, {})) << "a click below the last song";
    EXPECT_EQ(app.Count(), 6);
    PressChord({kCtrl}, 'A');
    EXPECT_TRUE(Shows(app, {0, 1, 2, 3, 4, 5}));

    // A press and a release on a selected song without a move between: that song alone (no drag).
    ClickRow(app, 4);
    EXPECT_TRUE(Shows(app, {4})) << "a plain click after a range selects one song";
    PressChord({kShift}, VK_UP);
    PressChord({kShift}, VK_UP);
    EXPECT_TRUE(Shows(app, {2, 3, 4}));
    PressKey(VK_DOWN);
    EXPECT_TRUE(Shows(app, {3})) << "a plain arrow key selects one song";
    ExpectHandOffUntouched(app);

    // Enter plays from the focused song, a double-click from the clicked one.
    PressChord({kShift}, VK_HOME);
    EXPECT_TRUE(Shows(app, {0, 1, 2, 3}));
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()) == LinesFrom(0); }));
    Sleep(GetDoubleClickTime() + 50);
    DoubleClick(app.Screen(app.RowPoint(4)));
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()) == LinesFrom(4); }));
    EXPECT_TRUE(Shows(app, {4}));
}

TEST_F(SelectionTest, DeleteMoveDragCopyAndPasteActOnEverySelectedSong) {
    Program app(folder_.Path());
    Start(app);
    const std::vector<std::wstring> six = {kFirst, kSecond, kThird, kFourth, kFifth, kSixth};

    ClickRow(app, 1);
    ClickRow(app, 3, {kCtrl});
    ClickRow(app, 4, {kCtrl});
    ASSERT_TRUE(Shows(app, {1, 3, 4}));
    // The context menu, opened on one of them, acts on all three (its captions, which say so, are read in
    // the commands' test: a menu's handle is no use to another process under Wine).
    Sleep(GetDoubleClickTime() + 50);
    Click(app.Screen(app.RowPoint(3)), true);
    ASSERT_TRUE(WaitUntil([&] { return OpenPopup() != nullptr; }));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return OpenPopup() == nullptr; }));
    EXPECT_TRUE(Shows(app, {1, 3, 4})) << "a right-click on a selected song keeps the selection";

    PressKey(VK_DELETE);
    ASSERT_TRUE(app.WaitForTitles({kFirst, kThird, kSixth}));
    EXPECT_TRUE(Shows(app, {1})) << "the song that took the first one's place";
    PressChord({kCtrl}, 'Z');
    ASSERT_TRUE(app.WaitForTitles(six));
    EXPECT_TRUE(Shows(app, {1, 3, 4})) << "the undo brings the selection back";
    PressChord({kCtrl}, 'Y');
    ASSERT_TRUE(app.WaitForTitles({kFirst, kThird, kSixth}));
    EXPECT_TRUE(Shows(app, {1}));
    PressChord({kCtrl}, 'Z');
    ASSERT_TRUE(app.WaitForTitles(six));
    ASSERT_TRUE(Shows(app, {1, 3, 4}));

    // Up: each run one place, until the top stops it.
    PressKey(VK_UP, true);
    ASSERT_TRUE(app.WaitForTitles({kSecond, kFirst, kFourth, kFifth, kThird, kSixth}));
    EXPECT_TRUE(Shows(app, {0, 2, 3}));
    PressKey(VK_UP, true);
    ASSERT_TRUE(app.WaitForTitles({kSecond, kFourth, kFifth, kFirst, kThird, kSixth}));
    EXPECT_TRUE(Shows(app, {0, 1, 2}));
    PressKey(VK_UP, true);
    ASSERT_TRUE(app.InputHandled());
    EXPECT_EQ(app.Titles(), (std::vector<std::wstring>{kSecond, kFourth, kFifth, kFirst, kThird, kSixth}))
        << "nothing moves past the top";
    PressChord({kCtrl}, 'Z');
    PressChord({kCtrl}, 'Z');
    ASSERT_TRUE(app.WaitForTitles(six));
    EXPECT_TRUE(Shows(app, {1, 3, 4}));
    PressChord({kCtrl}, 'Y');
    ASSERT_TRUE(app.WaitForTitles({kSecond, kFirst, kFourth, kFifth, kThird, kSixth}));
    EXPECT_TRUE(Shows(app, {0, 2, 3}));
    PressChord({kCtrl}, 'Z');
    ASSERT_TRUE(app.WaitForTitles(six));

    // The Down hot zone at the bottom: the run at the end stays, the other one moves.
    ClickRow(app, 3);
    ClickRow(app, 5, {kCtrl});
    ASSERT_TRUE(Shows(app, {3, 5}));
    app.ClickZone(kDownZone);
    ASSERT_TRUE(app.WaitForTitles({kFirst, kSecond, kThird, kFifth, kFourth, kSixth}));
    EXPECT_TRUE(Shows(app, {4, 5}));
    PressChord({kCtrl}, 'Z');
    ASSERT_TRUE(app.WaitForTitles(six));
    EXPECT_TRUE(Shows(app, {3, 5}));

    // A scattered selection dragged by one of its songs to the top.
    ClickRow(app, 1);
    ClickRow(app, 4, {kCtrl});
    ASSERT_TRUE(Shows(app, {1, 4}));
    Sleep(GetDoubleClickTime() + 50);
    const POINT from = app.RowPoint(4), top = app.RowPoint(0);
    const int row = app.RowPoint(1).y - top.y;
    const POINT to = {top.x, top.y - row / 4};
    MoveMouse(app.Screen(from));
    MouseEvent(MOUSEEVENTF_LEFTDOWN, app.Screen(from));
    Sleep(50);
    for (int step = 1; step <= 12; ++step) {
        MouseEvent(0, app.Screen({from.x + (to.x - from.x) * step / 12, from.y + (to.y - from.y) * step / 12}));
        Sleep(15);
    }
    MouseEvent(MOUSEEVENTF_LEFTUP, app.Screen(to));
    ASSERT_TRUE(app.WaitForTitles({kSecond, kFifth, kFirst, kThird, kFourth, kSixth}));
    EXPECT_TRUE(Shows(app, {0, 1})) << "the dragged songs stay selected, in their order";
    PressChord({kCtrl}, 'Z');
    ASSERT_TRUE(app.WaitForTitles(six));
    EXPECT_TRUE(Shows(app, {1, 4}));
    PressChord({kCtrl}, 'Y');
    ASSERT_TRUE(app.WaitForTitles({kSecond, kFifth, kFirst, kThird, kFourth, kSixth}));
    EXPECT_TRUE(Shows(app, {0, 1}));

    // Copy: every selected path, as lines of text and as a file list.
    PressChord({kCtrl}, 'C');
    const std::wstring second = Song("02-Second.mp3"), fifth = L"D:\\Elsewhere\\Fifth.mp3";
    EXPECT_TRUE(WaitUntil([&] { return ReadClipboard() == ClipboardSeen{second + L"\r\n" + fifth, {second, fifth}}; }));

    // Paste after the last selected song; the pasted songs are the selection, and go with one undo.
    ScratchFolder elsewhere;
    const std::wstring one = elsewhere.Path() + L"Pasted_One.mp3", two = elsewhere.Path() + L"Pasted_Two.mp3";
    ASSERT_TRUE(PutFilesOnClipboard({one, two}));
    ClickRow(app, 2);
    ClickRow(app, 3, {kShift});
    PressChord({kCtrl}, 'V');
    const std::vector<std::wstring> pasted = {kSecond,       kFifth,        kFirst,  kThird,
                                              L"Pasted One", L"Pasted Two", kFourth, kSixth};
    ASSERT_TRUE(app.WaitForTitles(pasted));
    EXPECT_TRUE(Shows(app, {4, 5}));
    PressChord({kCtrl}, 'Z');
    ASSERT_TRUE(app.WaitForTitles({kSecond, kFifth, kFirst, kThird, kFourth, kSixth}));
    EXPECT_TRUE(Shows(app, {2, 3}));
    PressChord({kCtrl}, 'Y');
    ASSERT_TRUE(app.WaitForTitles(pasted));
    EXPECT_TRUE(Shows(app, {4, 5}));
    ExpectHandOffUntouched(app);
}

TEST_F(SelectionTest, NothingToActOnDoesNothing) {
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());
    app.ClickAt(app.RowPoint(0));  // the empty list takes the keyboard
    PressChord({kCtrl}, 'A');
    PressChord({kCtrl}, VK_SPACE);
    PressChord({kShift}, VK_END);
    PressKey(VK_DELETE);
    ASSERT_TRUE(app.InputHandled());
    EXPECT_TRUE(app.Running());
    EXPECT_EQ(app.Count(), 0);
    EXPECT_EQ(FindDialog(kCaption, app.Pid()), nullptr) << "no message";
    EXPECT_FALSE(Exists(app.HandOff())) << "nothing written";

    Start(app);
    ClickRow(app, 2);
    ClickRow(app, 2, {kCtrl});  // the only selected song let go
    ASSERT_TRUE(Shows(app, {}));
    PressKey(VK_DELETE);
    PressKey(VK_UP, true);
    ASSERT_TRUE(app.InputHandled());
    EXPECT_EQ(app.Count(), 6) << "Delete with nothing selected";
    EXPECT_EQ(FindDialog(kCaption, app.Pid()), nullptr);
    ExpectHandOffUntouched(app);
}

}  // namespace
}  // namespace veltra::test
