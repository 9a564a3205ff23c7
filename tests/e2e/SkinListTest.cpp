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
#include "playlist/ScrollPlace.h"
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

// The list's rows as the bar stands for them now, read from the list view as any program can.
ScrollRows RowsOf(const Program& app) {
    return {static_cast<std::size_t>(app.Count()), static_cast<std::size_t>(Page(app)),
            static_cast<std::size_t>(TopRow(app))};
}

BarLength LengthOf(const Program& app, int dpi = 96) {
    const RECT bar = ScreenRect(app.ScrollBar());
    return {static_cast<int>(bar.bottom - bar.top), static_cast<int>(EdgeAt(app::kBarArrowHeight, dpi)),
            static_cast<int>(EdgeAt(app::kBarMinThumb, dpi))};
}

// Pixels of the bar on the screen that differ from the rule's drawing of it for the rows shown now.
int BarDiffers(const Program& app, std::string* where = nullptr) {
    const RECT bar = ScreenRect(app.ScrollBar());
    const int width = bar.right - bar.left, height = bar.bottom - bar.top;
    return DifferingPixels(ScreenPixels(bar), BarPicture(width, height, 96, RowsOf(app), app::kSkinListColours), width,
                           where);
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

    // The bar stands right of the rows, on the pixels the rule gives, drawn as the rule draws it.
    ASSERT_TRUE(IsWindowVisible(app.ScrollBar()));
    const RECT frame = ScreenRect(app.ListFrame());
    const RECT bar = ScreenRect(app.ScrollBar());
    const RECT expected = BarPlace(96, frame.bottom - frame.top);
    const POINT origin = app.Screen({0, 0});
    EXPECT_EQ(bar.left - origin.x, expected.left);
    EXPECT_EQ(bar.right - origin.x, expected.right);
    EXPECT_EQ(bar.top - origin.y, expected.top);
    EXPECT_EQ(bar.bottom, frame.bottom);
    EXPECT_EQ(bar.right, frame.right) << "the bar lies at the right edge of the list";
    std::string where;
    EXPECT_TRUE(WaitUntil([&] { return BarDiffers(app) == 0; }, 3s))
        << BarDiffers(app, &where) << " pixels differ:" << where;

    const int page = Page(app);
    const int last = kSongs - page;
    const BarLength length = LengthOf(app);
    const LONG x = (bar.left + bar.right) / 2;
    const auto clickBar = [&](int along) {
        Sleep(GetDoubleClickTime() + 50);  // not the second click of a double-click
        Click({x, bar.top + along});
    };

    // The thumb dragged to the middle of its travel: the list follows while the button is still down.
    {
        const ThumbPlace thumb = ThumbFor(RowsOf(app), length);
        const int travel = length.length - 2 * length.arrow - (thumb.bottom - thumb.top);
        const int targetTop = length.arrow + travel / 2;
        const POINT grab = {x, bar.top + (thumb.top + thumb.bottom) / 2};
        MoveMouse(grab);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        for (int step = 1; step <= 5; ++step) MoveMouse({x, grab.y + (targetTop - thumb.top) * step / 5});
        const auto middle = static_cast<int>(TopForThumb(targetTop, RowsOf(app), length));
        EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == middle; }, 3s))
            << "the list shows row " << TopRow(app) << " at its top while the thumb is held, not " << middle;
        MouseButton(MOUSEEVENTF_LEFTUP);
        EXPECT_GT(middle, kSongs / 2 - 2000);
        EXPECT_LT(middle, kSongs / 2 + 2000);
        EXPECT_EQ(TopRow(app), middle);
        EXPECT_EQ(app.Title(middle), SongTitle(middle));
        EXPECT_TRUE(WaitUntil([&] { return BarDiffers(app) == 0; }, 3s))
            << BarDiffers(app, &where) << " pixels differ after the drag to the middle:" << where;

        // A click on the track above the thumb pages up, one below it pages down.
        clickBar(length.arrow + 2);
        EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == middle - page; })) << "page up: top row " << TopRow(app);
        clickBar(ThumbFor(RowsOf(app), length).bottom + 2);
        EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == middle; })) << "page down: top row " << TopRow(app);
    }

    // Dragged past the bar's end: the last page, the last song in view.
    {
        const ThumbPlace thumb = ThumbFor(RowsOf(app), length);
        const POINT grab = {x, bar.top + (thumb.top + thumb.bottom) / 2};
        MoveMouse(grab);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        for (int step = 1; step <= 4; ++step) MoveMouse({x, grab.y + 60 * step});
        MouseButton(MOUSEEVENTF_LEFTUP);
        EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == last; }, 3s)) << "top row " << TopRow(app);
        EXPECT_EQ(TopRow(app) + page, kSongs) << "the last song is the last row in view";
        EXPECT_TRUE(WaitUntil([&] { return BarDiffers(app) == 0; }, 3s))
            << BarDiffers(app, &where) << " pixels differ at the end:" << where;
    }

    // An arrow clicked steps one row; held, it repeats at the keyboard's rate until it is let go.
    clickBar(length.arrow / 2);
    EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == last - 1; })) << "line up: top row " << TopRow(app);
    clickBar(length.length - length.arrow / 2);
    EXPECT_TRUE(WaitUntil([&] { return TopRow(app) == last; })) << "line down: top row " << TopRow(app);
    Sleep(GetDoubleClickTime() + 50);
    MoveMouse({x, bar.top + length.arrow / 2});
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Sleep(1500);
    const int held = TopRow(app);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_LE(held, last - 5) << "the held arrow repeated";
    Sleep(300);
    const int released = TopRow(app);
    EXPECT_LE(released - held, 0);
    Sleep(300);
    EXPECT_EQ(TopRow(app), released) << "nothing repeats once the arrow is let go";
    EXPECT_TRUE(WaitUntil([&] { return BarDiffers(app) == 0; }, 3s))
        << BarDiffers(app, &where) << " pixels differ after the arrow:" << where;

    // The wheel over the rows scrolls the list view as always; the bar follows it.
    Wheel({(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2}, 2);
    EXPECT_TRUE(WaitUntil([&] { return TopRow(app) < released; })) << "the wheel scrolled the list up";
    EXPECT_TRUE(WaitUntil([&] { return BarDiffers(app) == 0; }, 3s))
        << BarDiffers(app, &where) << " pixels differ after the wheel:" << where;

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

// High contrast, switched on by the user, gives the list and its bar the system's colours; switched off,
// the skin's come back (WM_SETTINGCHANGE). Needs a system that keeps the setting for other processes.
TEST_F(SkinListTest, HighContrastKeepsTheSystemsColours) {
    const auto setContrast = [](bool on) {
        HIGHCONTRASTW contrast{};
        contrast.cbSize = sizeof(contrast);
        contrast.dwFlags = on ? HCF_HIGHCONTRASTON : 0;
        return SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof(contrast), &contrast, SPIF_SENDCHANGE) != FALSE;
    };
    const auto contrastOn = [] {
        HIGHCONTRASTW contrast{};
        contrast.cbSize = sizeof(contrast);
        return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
               (contrast.dwFlags & HCF_HIGHCONTRASTON);
    };
    const bool set = setContrast(true);
    if (!set || !contrastOn()) {
        setContrast(false);
        GTEST_SKIP() << "this system does not keep high contrast switched on (SPI_SETHIGHCONTRAST "
                     << (set ? "succeeded" : "failed") << ", SPI_GETHIGHCONTRAST reads it off)";
    }
    struct Restore {
        std::function<bool(bool)> set;
        ~Restore() { set(false); }
    } restore{setContrast};
    Program& app = StartWith(40);
    if (HasFatalFailure()) return;
    const app::ListColours system = {
        GetSysColor(COLOR_WINDOW),        GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHT),
        GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_BTNFACE),    GetSysColor(COLOR_BTNTEXT),
        GetSysColor(COLOR_SCROLLBAR),     GetSysColor(COLOR_BTNFACE),    GetSysColor(COLOR_BTNTEXT),
        GetSysColor(COLOR_BTNTEXT),       GetSysColor(COLOR_HIGHLIGHT)};
    const RECT bar = ScreenRect(app.ScrollBar());
    const int width = bar.right - bar.left, height = bar.bottom - bar.top;
    const auto differs = [&](const app::ListColours& colours) {
        return DifferingPixels(ScreenPixels(bar), BarPicture(width, height, 96, RowsOf(app), colours), width);
    };
    EXPECT_TRUE(WaitUntil([&] { return differs(system) == 0; }, 3s)) << differs(system) << " pixels differ";
    const RECT frame = ScreenRect(app.ListFrame());
    const auto rows = ScreenPixels({frame.left, frame.bottom - 2, frame.right, frame.bottom - 1});
    EXPECT_GT(std::count(rows.begin(), rows.end(), system.background), static_cast<long>(rows.size()) / 2)
        << "the rows on the system's window colour";
    setContrast(false);
    EXPECT_TRUE(WaitUntil([&] { return differs(app::kSkinListColours) == 0; }, 3s)) << "the skin's colours are back";
}

}  // namespace
}  // namespace veltra::test
