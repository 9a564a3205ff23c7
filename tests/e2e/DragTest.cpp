// A song dragged inside the list with the mouse, and the tip with a cut title's whole text, end to end:
// real presses, moves and releases through the input system; the list is read back as any program reads
// it, and the hand-off file is checked untouched.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "app/Layout.h"
#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/SixSongs.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

namespace veltra::test {
namespace {

// The sixth song's title is cut short in the list.
constexpr char kLongSixthFile[] = "A_Sixth_Song_Whose_Title_Is_Far_Too_Long_For_The_List.mp3";
const std::wstring kLongSixth = L"A Sixth Song Whose Title Is Far Too Long For The List";

int TopRow(const Program& app) { return static_cast<int>(SendMessageW(app.List(), LVM_GETTOPINDEX, 0, 0)); }

// A point of the window's client area on the screen's pixel there.
COLORREF ScreenPixel(const Program& app, POINT client) {
    const POINT at = app.Screen(client);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// What a tip shows: asked of the tip itself (WM_GETTEXT, which the system carries between processes),
// as GetWindowTextW only reads the caption of another process's window, which a tip never has.
std::wstring TipText(HWND tip) {
    wchar_t text[1024] = {};
    const auto length = SendMessageW(tip, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

// The left button pressed at from and the pointer taken to to in steps of a few pixels, the way a hand
// moves it; the button stays down.
void PressAndMove(const Program& app, POINT from, POINT to) {
    MoveMouse(app.Screen(from));
    MouseEvent(MOUSEEVENTF_LEFTDOWN, app.Screen(from));
    Sleep(50);
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step) {
        const POINT at = {from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps};
        MouseEvent(0, app.Screen(at));
        Sleep(15);
    }
    Sleep(50);
}

void Release(const Program& app, POINT at) {
    MouseEvent(MOUSEEVENTF_LEFTUP, app.Screen(at));
    Sleep(50);
}

class DragTest : public SixSongsTest {
protected:
    DragTest() : SixSongsTest(kLongSixthFile) {}

    void StartWithSongs(Program& app) {
        SixSongsTest::StartWithSongs(app, {kFirst, kSecond, kThird, kFourth, kFifth, kLongSixth});
        Stamp(app);
    }

    // A playlist of count songs of its own in place of the six.
    void StartWithSongs(Program& app, const std::string& m3u, int count) {
        ASSERT_TRUE(app.Started());
        WriteBytes(SongsPath(), m3u);
        app.LoadThroughDialog(SongsPath());
        ASSERT_TRUE(WaitUntil([&] { return app.Count() == count; }));
        ASSERT_TRUE(WaitUntil([&] { return Exists(app.HandOff()); }));
        Stamp(app);
    }

    void Stamp(const Program& app) {
        handOff_ = StampOf(app.HandOff());
        Sleep(GetDoubleClickTime() + 50);  // the first press is no second click of the dialog's
    }

    void ExpectHandOffUntouched(const Program& app) {
        EXPECT_EQ(StampOf(app.HandOff()), handOff_) << "a drag never hands the list over";
    }

    FileStamp handOff_;
};

TEST_F(DragTest, DragToTheFirstAndTheLastPlaceThenUndo) {
    Program app(folder_.Path());
    StartWithSongs(app);
    const POINT first = app.RowPoint(0), last = app.RowPoint(5);
    const int row = app.RowPoint(1).y - first.y;

    PressAndMove(app, app.RowPoint(3), {first.x, first.y - row / 4});
    Release(app, {first.x, first.y - row / 4});
    ASSERT_TRUE(app.WaitForTitles({kFourth, kFirst, kSecond, kThird, kFifth, kLongSixth}));
    EXPECT_EQ(app.Selected(), 0) << "the selection follows the song";

    Sleep(GetDoubleClickTime() + 50);
    PressAndMove(app, app.RowPoint(1), {last.x, last.y + row / 4});
    Release(app, {last.x, last.y + row / 4});
    ASSERT_TRUE(app.WaitForTitles({kFourth, kSecond, kThird, kFifth, kLongSixth, kFirst}));
    EXPECT_EQ(app.Selected(), 5);
    ExpectHandOffUntouched(app);

    PressChord({VK_CONTROL}, 'Z');
    ASSERT_TRUE(app.WaitForTitles({kFourth, kFirst, kSecond, kThird, kFifth, kLongSixth})) << "one drag, one undo";
    PressChord({VK_CONTROL}, 'Z');
    ASSERT_TRUE(app.WaitForTitles({kFirst, kSecond, kThird, kFourth, kFifth, kLongSixth}));
    PressChord({VK_CONTROL}, 'Y');
    PressChord({VK_CONTROL}, 'Y');
    ASSERT_TRUE(app.WaitForTitles({kFourth, kSecond, kThird, kFifth, kLongSixth, kFirst}));
    ExpectHandOffUntouched(app);

    // The paths went with the titles: played from the top, the player gets them in the new order.
    Sleep(GetDoubleClickTime() + 50);
    app.ClickAt(app.RowPoint(0));
    ASSERT_TRUE(WaitUntil([&] { return app.Selected() == 0; }));
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()) == Lines({3, 1, 2, 4, 5, 0}); }));
}

TEST_F(DragTest, EscAndAReleaseOutsideTheListChangeNothing) {
    Program app(folder_.Path());
    StartWithSongs(app);
    const std::vector<std::wstring> songs = {kFirst, kSecond, kThird, kFourth, kFifth, kLongSixth};
    const POINT from = app.RowPoint(0), over = app.RowPoint(4);
    const int row = over.y - app.RowPoint(3).y;
    // Over the lower half of the fifth song, the line lies between it and the sixth.
    const POINT target = {over.x, over.y + row / 4};
    const POINT line = {over.x, over.y + row / 2};

    PressAndMove(app, from, target);
    app.FinishPainting();
    EXPECT_EQ(ScreenPixel(app, line), app::kFocusColour) << "the line where the song would land";
    PressKey(VK_ESCAPE);
    app.FinishPainting();
    EXPECT_NE(ScreenPixel(app, line), app::kFocusColour) << "Esc takes the line away";
    Release(app, target);
    ASSERT_TRUE(app.InputHandled());
    EXPECT_EQ(app.Titles(), songs) << "Esc while held cancels";
    EXPECT_EQ(app.Selected(), 0);

    Sleep(GetDoubleClickTime() + 50);
    const POINT belowList = {over.x, app::kPlNames.top + app::kPlNames.height + 5};
    PressAndMove(app, app.RowPoint(1), over);
    MouseEvent(0, app.Screen(belowList));
    Sleep(50);
    Release(app, belowList);
    ASSERT_TRUE(app.InputHandled());
    EXPECT_EQ(app.Titles(), songs) << "a release outside the list cancels";
    EXPECT_EQ(app.Selected(), 1);
    ExpectHandOffUntouched(app);
}

TEST_F(DragTest, HeldAtTheBottomTheListScrollsAndTheSongLandsBeyondThePage) {
    constexpr int kCount = 300;
    std::string m3u;
    std::vector<std::wstring> titles;
    for (int i = 1; i <= kCount; ++i) {
        const std::string name = "Track " + std::to_string(1000 + i);
        m3u += name + ".mp3\r\n";
        titles.emplace_back(name.begin(), name.end());
    }
    Program app(folder_.Path());
    StartWithSongs(app, m3u, kCount);
    ASSERT_TRUE(app.WaitForTitles(titles));
    const POINT from = app.RowPoint(2), bottom = app.RowPoint(0);
    const int pageRows = (app::kPlNames.height) / (app.RowPoint(1).y - bottom.y);
    const POINT belowList = {from.x, app::kPlNames.top + app::kPlNames.height + 10};

    PressAndMove(app, from, belowList);
    ASSERT_TRUE(WaitUntil([&] { return TopRow(app) >= 3 * pageRows; }, 10s)) << "the list scrolls while held";
    const POINT middle = {from.x, app::kPlNames.top + app::kPlNames.height / 2};
    MouseEvent(0, app.Screen(middle));
    ASSERT_TRUE(app.InputHandled());
    const int top = TopRow(app);
    Release(app, middle);

    ASSERT_TRUE(WaitUntil([&] { return app.Selected() > pageRows; }));
    const int landed = app.Selected();
    EXPECT_GE(landed, top);
    EXPECT_LE(landed, top + pageRows);
    std::vector<std::wstring> moved = titles;
    moved.erase(moved.begin() + 2);
    moved.insert(moved.begin() + landed, titles[2]);
    EXPECT_EQ(app.Titles(), moved);
    ExpectHandOffUntouched(app);
}

TEST_F(DragTest, ACutTitleShowsWholeWithItsPathInATip) {
    Program app(folder_.Path());
    StartWithSongs(app);
    const auto visibleTip = [&] { return FindTopLevel(TOOLTIPS_CLASSW, nullptr, app.Pid()); };

    MoveMouse(app.Screen(app.RowPoint(1)));
    MouseEvent(0, app.Screen({app.RowPoint(1).x + 2, app.RowPoint(1).y}));
    EXPECT_FALSE(WaitUntil([&] { return visibleTip() != nullptr; }, 1500ms)) << "a title that fits has no tip";

    MoveMouse(app.Screen(app.RowPoint(5)));
    MouseEvent(0, app.Screen({app.RowPoint(5).x + 2, app.RowPoint(5).y}));
    HWND tip = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (tip = visibleTip()) != nullptr; }, 5s)) << "no tip over the cut title";
    EXPECT_EQ(TipText(tip), kLongSixth + L"\n" + folder_.Path() +
                                L"Music\\A_Sixth_Song_Whose_Title_Is_Far_Too_Long_For_The_List.mp3");
    MoveMouse(app.Screen(app.RowPoint(1)));
    EXPECT_TRUE(WaitUntil([&] { return visibleTip() == nullptr; })) << "another row takes the tip away";
}

}  // namespace
}  // namespace veltra::test
