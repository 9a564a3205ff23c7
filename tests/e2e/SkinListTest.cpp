// The song list in the skin's colours, end to end: its own scroll bar dragged, paged, stepped and held
// with real input on 100,000 songs, the list view's own position agreeing with it, the bar on the screen
// as the drawing rule draws it, and the selection in the skin's amber with its focus mark.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Layout.h"
#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ListPicture.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"

namespace veltra::test {
namespace {

std::wstring SongTitle(int song) { return L"Song " + std::to_wstring(1000000 + song).substr(1); }

int TopRow(const Program& app) { return static_cast<int>(SendMessageW(app.List(), LVM_GETTOPINDEX, 0, 0)); }
int Page(const Program& app) { return static_cast<int>(SendMessageW(app.List(), LVM_GETCOUNTPERPAGE, 0, 0)); }

RECT ScreenRect(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    return place;
}

// The bar at 100 % for the list's height: its measures known (KnownBar), its thumb not yet placed.
BarShape BarOf(const Program& app) {
    const RECT bar = ScreenRect(app.ScrollBar());
    return KnownBar(96, static_cast<int>(bar.bottom - bar.top));
}

// Pixels of the bar on the screen that differ from the known bar with its thumb's top at thumbTop.
int BarDiffers(const Program& app, int thumbTop, std::string* where = nullptr) {
    const BarShape want = WithThumbAt(BarOf(app), thumbTop);
    return DifferingPixels(ScreenPixels(ScreenRect(app.ScrollBar())), BarPicture(want, app::kSkinListColours),
                           want.width, where);
}

void Wheel(POINT screen, int clicks) {
    MoveMouse(screen);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.mouseData = static_cast<DWORD>(clicks * WHEEL_DELTA);
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    SendInput(1, &input, sizeof(input));
}

class SkinListTest : public ::testing::Test {
protected:
    // The program started with a playlist of songs "Song 000000" on, which it loads and hands over.
    Program& StartWith(int songs) {
        std::string m3u;
        for (int i = 0; i < songs; ++i) {
            const std::wstring title = SongTitle(i);
            m3u += std::string(title.begin(), title.end()) + ".mp3\r\n";
        }
        const std::wstring playlist = folder_.Path() + L"songs.m3u";
        WriteBytes(playlist, m3u);
        app_.emplace(folder_.Path(), L"", L"\"" + playlist + L"\"");
        EXPECT_TRUE(app_->Started());
        EXPECT_TRUE(WaitUntil([&] { return app_->Count() == songs; }, 30s));
        EXPECT_TRUE(WaitUntil([&] { return ReadBytes(app_->HandOff()).has_value(); }));
        app_->FinishPainting();
        return *app_;
    }

    ScratchFolder folder_;
    std::optional<Program> app_;
};

TEST_F(SkinListTest, TheBarIsDraggedPagedSteppedAndWheeledOnAHundredThousandSongs) {
    constexpr int kSongs = 100000;
    Program& app = StartWith(kSongs);
    if (HasFatalFailure()) return;
    const FileStamp handed = StampOf(app.HandOff());
    const RECT window = ScreenRect(app.Window());
    const int selected = app.Selected();

    // The bar stands right of the rows, on the known pixels, drawn as the known bar is. At 100 % the list is
    // 143 pixels high with 13 rows: of the track between the 12-pixel arrows, 119 pixels, the thumb of 24
    // (the page's share of 100,000 rows is less) travels 95, for the 99,987 rows that can be at the top.
    ASSERT_TRUE(IsWindowVisible(app.ScrollBar()));
    const RECT frame = ScreenRect(app.ListFrame());
    const RECT bar = ScreenRect(app.ScrollBar());
    ASSERT_EQ(frame.bottom - frame.top, 143);
    ASSERT_EQ(Page(app), 13);
    const RECT expected = BarPlace(96, frame.bottom - frame.top);
    const POINT origin = app.Screen({0, 0});
    EXPECT_EQ(bar.left - origin.x, expected.left);
    EXPECT_EQ(bar.right - origin.x, expected.right);
    EXPECT_EQ(bar.top - origin.y, expected.top);
    EXPECT_EQ(bar.bottom, frame.bottom);
    EXPECT_EQ(bar.right, frame.right) << "the bar lies at the right edge of the list";
    constexpr int kTopThumb = 12, kEndThumb = 12 + 95, kPage = 13, kLast = kSongs - kPage;
    std::string where;
    EXPECT_TRUE(WaitUntil([&] { return BarDiffers(app, kTopThumb) == 0; }, 3s))
        << BarDiffers(app, kTopThumb, &where) << " pixels differ:" << where;

    const LONG x = (bar.left + bar.right) / 2;
    const auto clickBar = [&](int along) {
        Sleep(GetDoubleClickTime() + 50);  // not the second click of a double-click
        Click({x, bar.top + along});
    };

    // The thumb dragged from its middle (24 pixels down) by 47 pixels, to the middle of its travel: the list
    // follows while the button is still down, to row 47 / 95 of 99,987 = 49,467.25, rounded.
    {
        constexpr int kMiddleThumb = kTopThumb + 47, kMiddle = 49467;
        const POINT grab = {x, bar.top + kTopThumb + 12};
        MoveMouse(grab);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        for (int step = 1; step <= 5; ++step) MoveMouse({x, grab.y + 47 * step / 5});
        EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == kMiddle; }, 3s))
            << "the list shows row " << TopRow(app) << " at its top while the thumb is held, not " << kMiddle;
        MouseButton(MOUSEEVENTF_LEFTUP);
        EXPECT_EQ(TopRow(app), kMiddle);
        EXPECT_EQ(app.Title(kMiddle), SongTitle(kMiddle));
        EXPECT_TRUE(WaitUntil([&] { return BarDiffers(app, kMiddleThumb) == 0; }, 3s))
            << BarDiffers(app, kMiddleThumb, &where) << " pixels differ after the drag to the middle:" << where;

        // A click on the track above the thumb pages up, one below it pages down; a page (13 rows) moves the
        // thumb less than half a pixel.
        clickBar(kTopThumb + 2);
        EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == kMiddle - kPage; })) << "page up: top row " << TopRow(app);
        EXPECT_TRUE(WaitUntil([&] { return BarDiffers(app, kMiddleThumb) == 0; }, 3s));
        clickBar(kMiddleThumb + 24 + 2);
        EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == kMiddle; })) << "page down: top row " << TopRow(app);
    }

    // Dragged past the bar's end: the last page, the last song in view, the thumb at the end of the track.
    {
        const POINT grab = {x, bar.top + 59 + 12};
        MoveMouse(grab);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        for (int step = 1; step <= 4; ++step) MoveMouse({x, grab.y + 60 * step});
        MouseButton(MOUSEEVENTF_LEFTUP);
        EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == kLast; }, 3s)) << "top row " << TopRow(app);
        EXPECT_EQ(TopRow(app) + Page(app), kSongs) << "the last song is the last row in view";
        EXPECT_TRUE(WaitUntil([&] { return BarDiffers(app, kEndThumb) == 0; }, 3s))
            << BarDiffers(app, kEndThumb, &where) << " pixels differ at the end:" << where;
    }

    // An arrow clicked steps one row; held, it repeats at the keyboard's rate until it is let go. The hold
    // lasts until the list has moved 20 rows, bounded at 30 s: ten times the 3 s that 20 repeats take at the
    // slowest repeat the system offers (a 1 s delay, then 2.5 a second); at the test system's rate they take
    // under a second.
    clickBar(6);
    EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == kLast - 1; })) << "line up: top row " << TopRow(app);
    clickBar(143 - 6);
    EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == kLast; })) << "line down: top row " << TopRow(app);
    Sleep(GetDoubleClickTime() + 50);
    MoveMouse({x, bar.top + 6});
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(WaitUntil([&] { return TopRow(app) <= kLast - 20; }, 30s)) << "the held arrow repeated";
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(app.InputHandled());
    // The release was taken: the arrow is no longer drawn held (20 rows move the thumb under a pixel).
    EXPECT_TRUE(WaitUntil([&] { return BarDiffers(app, kEndThumb) == 0; }, 3s))
        << BarDiffers(app, kEndThumb, &where) << " pixels differ after the arrow:" << where;
    const int released = TopRow(app);
    // A repeat left running would move the list within its period; three of the slowest periods (400 ms) pass.
    Sleep(1200);
    EXPECT_EQ(TopRow(app), released) << "nothing repeats once the arrow is let go";

    // The wheel over the rows scrolls the list view as always; the bar follows it.
    Wheel({(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2}, 2);
    EXPECT_TRUE(WaitUntil([&] { return TopRow(app) < released; })) << "the wheel scrolled the list up";
    EXPECT_TRUE(WaitUntil([&] { return BarDiffers(app, kEndThumb) == 0; }, 3s))
        << BarDiffers(app, kEndThumb, &where) << " pixels differ after the wheel:" << where;

    // Nothing else moved.
    EXPECT_EQ(app.Count(), kSongs);
    EXPECT_EQ(app.Selected(), selected);
    const RECT after = ScreenRect(app.Window());
    EXPECT_TRUE(EqualRect(&after, &window));
    EXPECT_EQ(StampOf(app.HandOff()), handed) << "scrolling never writes the hand-off file";
}

// The bar comes while the songs outgrow the list and goes with the last one that did not fit; the rows
// take the whole width again.
TEST_F(SkinListTest, TheBarShowsOnlyWhileTheSongsOutgrowTheList) {
    Program& app = StartWith(14);
    if (HasFatalFailure()) return;
    const int page = Page(app);
    ASSERT_LT(page, 14);
    EXPECT_TRUE(IsWindowVisible(app.ScrollBar()));
    app.ClickAt(app.RowPoint(0));
    for (int count = 14; count > page; --count) {
        PressKey(VK_DELETE);
        ASSERT_TRUE(WaitUntil([&] { return app.Count() == count - 1; }));
    }
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(app.ScrollBar()); })) << "the songs fit: no bar";
    // The selected row's amber reaches the list's right edge, where the bar was.
    const RECT frame = ScreenRect(app.ListFrame());
    const POINT row = app.Screen(app.RowPoint(app.Selected()));
    EXPECT_TRUE(WaitUntil([&] {
        return ScreenPixels({frame.right - 3, row.y, frame.right - 2, row.y + 1}).front() ==
               app::kSkinListColours.selection;
    })) << "the rows take the whole width";
    PressChord({VK_CONTROL}, 'Z');
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(app.ScrollBar()); })) << "undone: the bar is back";
}

// The selected row in the skin's amber with a dotted focus mark while the list has the keyboard; a dimmer
// amber and no mark once the keyboard is elsewhere; the other rows white on black.
TEST_F(SkinListTest, TheSelectionInTheSkinsAmberWithAFocusMark) {
    Program& app = StartWith(20);
    if (HasFatalFailure()) return;
    app.ClickAt(app.RowPoint(2));
    ASSERT_TRUE(WaitUntil([&] { return app.Selected() == 2; }));
    const RECT frame = ScreenRect(app.ListFrame());
    const POINT second = app.Screen(app.RowPoint(2)), third = app.Screen(app.RowPoint(3));
    const int rowHeight = third.y - second.y;
    const RECT selectedRow = {frame.left, second.y - rowHeight / 2, frame.right, second.y - rowHeight / 2 + rowHeight};
    const RECT nextRow = {frame.left, third.y - rowHeight / 2, frame.right, third.y - rowHeight / 2 + rowHeight};
    const auto count = [](const std::vector<COLORREF>& pixels, COLORREF colour) {
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
    };
    const COLORREF amber = app::kSkinListColours.selection;
    EXPECT_TRUE(WaitUntil([&] {
        const auto row = ScreenPixels(selectedRow);
        return count(row, amber) > static_cast<int>(row.size()) / 2;
    })) << "the selected row is amber";
    // The focus mark: dark dots along the row's top edge, where the row is otherwise amber.
    const auto edge = ScreenPixels({selectedRow.left, selectedRow.top, selectedRow.right, selectedRow.top + 1});
    EXPECT_GT(count(edge, app::kSkinListColours.selectionText), static_cast<int>(edge.size()) / 3);
    EXPECT_GT(count(edge, amber), static_cast<int>(edge.size()) / 3);
    const auto next = ScreenPixels(nextRow);
    EXPECT_EQ(count(next, amber), 0);
    EXPECT_GT(count(next, RGB(0, 0, 0)), static_cast<int>(next.size()) / 2);
    EXPECT_GT(count(next, RGB(255, 255, 255)), 10) << "white text";

    PressKey(VK_TAB);  // the keyboard goes to the buttons
    const COLORREF dim = app::kSkinListColours.inactiveSelection;
    EXPECT_TRUE(WaitUntil([&] {
        const auto row = ScreenPixels(selectedRow);
        return count(row, dim) > static_cast<int>(row.size()) / 2 && count(row, amber) == 0;
    })) << "the selection dims while the list has not the keyboard";
}

// Only the rows whose look changes are drawn again after a change of the selection, so after each step
// every row in view must show amber exactly when the list view has it selected, and the focus mark only on
// the focused row, and the rows past the last song empty: clicks, keys, a range, a toggled song, moves with
// Alt, deletes and their undo, and a clear.
TEST_F(SkinListTest, EveryRowInViewLooksAsTheSelectionHasIt) {
    Program& app = StartWith(20);
    if (HasFatalFailure()) return;
    const RECT frame = ScreenRect(app.ListFrame());
    const int page = Page(app);
    // The rows' places in view, measured while they all hold songs: a row past the end has none to ask.
    const int firstCentre = app.Screen(app.RowPoint(0)).y;
    const int rowHeight = app.Screen(app.RowPoint(1)).y - firstCentre;
    const auto rowRect = [&](int row) {
        const int top = firstCentre - rowHeight / 2 + (row - TopRow(app)) * rowHeight;
        return RECT{frame.left, top, frame.right, top + rowHeight};
    };
    const COLORREF amber = app::kSkinListColours.selection, dark = app::kSkinListColours.selectionText;
    const auto state = [&](int row) {
        return static_cast<UINT>(
            SendMessageW(app.List(), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED | LVIS_FOCUSED));
    };
    // Which rows in view differ from their state, as "row:seen" pairs; empty when all agree.
    const auto mismatches = [&] {
        std::string wrong;
        const int top = TopRow(app);
        for (int row = top; row < top + page; ++row) {
            const RECT place = rowRect(row);
            const auto pixels = ScreenPixels(place);
            const auto edge = ScreenPixels({place.left + 2, place.top, place.right - 20, place.top + 1});
            const bool isAmber = std::count(pixels.begin(), pixels.end(), amber) > static_cast<long>(pixels.size()) / 2;
            const bool marked = std::count(edge.begin(), edge.end(), isAmber ? dark : amber) > 3;
            if (row >= app.Count()) {  // past the last song: the list's background alone
                const COLORREF background = app::kSkinListColours.background;
                if (std::count(pixels.begin(), pixels.end(), background) != static_cast<long>(pixels.size()))
                    wrong += " " + std::to_string(row) + ":not-empty";
                continue;
            }
            const UINT want = state(row);
            if (isAmber != ((want & LVIS_SELECTED) != 0) || marked != ((want & LVIS_FOCUSED) != 0))
                wrong += " " + std::to_string(row) + (isAmber ? ":amber" : ":black") + (marked ? "+mark" : "");
        }
        return wrong;
    };
    const struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a click on the third row", [&] { app.ClickAt(app.RowPoint(2)); }},
        {"Down", [&] { PressKey(VK_DOWN); }},
        {"Shift+Down twice",
         [&] {
             PressChord({VK_SHIFT}, VK_DOWN);
             PressChord({VK_SHIFT}, VK_DOWN);
         }},
        {"Alt+Down, the range moved", [&] { PressKey(VK_DOWN, true); }},
        {"Ctrl+click on the ninth row",
         [&] {
             Sleep(GetDoubleClickTime() + 50);
             ClickWithKeys(app.Screen(app.RowPoint(8)), {VK_CONTROL});
         }},
        {"Ctrl+Up, the focus alone", [&] { PressChord({VK_CONTROL}, VK_UP); }},
        {"Alt+Up, the scattered songs moved", [&] { PressKey(VK_UP, true); }},
        {"Delete", [&] { PressKey(VK_DELETE); }},
        {"Up", [&] { PressKey(VK_UP); }},
        {"Ctrl+Z, the delete undone", [&] { PressChord({VK_CONTROL}, 'Z'); }},
        {"End and Delete, the last song gone",
         [&] {
             PressKey(VK_END);
             PressKey(VK_DELETE);
         }},
        {"Ctrl+Shift+Delete, every song gone",
         [&] {
             PressChord({VK_CONTROL, VK_SHIFT}, VK_DELETE);
         }},
    };
    for (const Step& step : steps) {
        step.act();
        app.FinishPainting();
        std::string wrong;
        EXPECT_TRUE(WaitUntil([&] { return (wrong = mismatches()).empty(); }, 3s))
            << "after " << step.what << ":" << wrong;
    }
}

}  // namespace
}  // namespace veltra::test
