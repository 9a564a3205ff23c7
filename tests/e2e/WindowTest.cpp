// The playlist window end to end: the real program in a program folder of its own, driven with real
// clicks, keys and dialogs; what a person sees and what the player reads is checked.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ListPicture.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/SixSongs.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

namespace veltra::test {
namespace {

const std::vector<std::wstring> kSongTitles = {kFirst, kSecond, kThird, kFourth, kFifth, kSixth};

class WindowTest : public SixSongsTest {
protected:
    void ClickRow(const Program& app, int row) {
        app.ClickAt(app.RowPoint(row));
        ASSERT_TRUE(WaitUntil([&] { return app.Selected() == row; })) << "row " << row << " is not selected";
    }

    // A second click on the same zone within the double-click time is a double-click, which no zone
    // takes: wait as long before each menu, as a person would.
    HWND ChooseFromPopup(const Program& app, Zone zone, WORD accessKey) {
        Sleep(GetDoubleClickTime() + 100);
        HWND popup = app.ClickZoneForPopup(zone);
        EXPECT_NE(popup, nullptr);
        PressKey(accessKey);
        WaitUntil([&] { return OpenPopup() == nullptr; });
        return popup;
    }

    // An item that opens a dialog, after the double-click time.
    HWND ChooseFromPopupForDialog(const Program& app, Zone zone, WORD accessKey, const std::wstring& caption) {
        Sleep(GetDoubleClickTime() + 100);
        return app.OpenDialog(zone, {accessKey}, caption);
    }

    HWND WaitForDialog(const Program& app, const std::wstring& caption) {
        HWND dialog = nullptr;
        WaitUntil([&] { return (dialog = FindDialog(caption, app.Pid())) != nullptr; });
        return dialog;
    }
};

TEST_F(WindowTest, StartsBorderlessAtItsPlaceWithAnEmptyList) {
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());
    RECT window{};
    GetWindowRect(app.Window(), &window);
    EXPECT_EQ(window.left, 446);
    EXPECT_EQ(window.top, 125);
    RECT client{};
    GetClientRect(app.Window(), &client);
    EXPECT_EQ(client.right, 293);
    EXPECT_EQ(client.bottom, 316);
    EXPECT_EQ(window.right - window.left, 293) << "no frame around the client area";

    const auto style = static_cast<DWORD>(GetWindowLongPtrW(app.Window(), GWL_STYLE));
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_THICKFRAME);
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(app.Window(), GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW) << "the window has a task-bar button";

    ASSERT_NE(app.List(), nullptr);
    EXPECT_EQ(app.Count(), 0);
    EXPECT_EQ(app.Selected(), -1);
    const RECT list = app.ListPlace();  // the list as it is seen
    EXPECT_EQ(list.left - window.left, 24);
    EXPECT_EQ(list.top - window.top, 96);
    EXPECT_EQ(list.right - list.left, 225);
    EXPECT_LE(list.bottom - list.top, 147);
    EXPECT_GT(list.bottom - list.top, 120);
}

TEST_F(WindowTest, ListShowsWholeLinesOnly) {
    Program app(folder_.Path());
    StartWithSongs(app);
    const POINT first = app.RowPoint(0);
    const POINT second = app.RowPoint(1);
    const int rowHeight = second.y - first.y;
    ASSERT_GT(rowHeight, 0);
    RECT list{};
    GetClientRect(app.List(), &list);
    EXPECT_EQ(list.bottom % rowHeight, 0) << "the list's height is cut to whole rows of " << rowHeight;
}

TEST_F(WindowTest, PopupsOpenAtTheirPlacesAndOnlyOverTheirZones) {
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());
    struct Case {
        Zone zone;
        POINT at;
        bool right;
    };
    const Case cases[] = {
        {kFileZone, {22, 60}, false},
        {kAddZone, {68, 60}, false},
        {kDeleteZone, {109, 60}, false},
        {kFileZone, {22, 60}, true},  // the right button clicks too
    };
    for (const Case& c : cases) {
        HWND popup = app.ClickZoneForPopup(c.zone, c.right);
        ASSERT_NE(popup, nullptr) << "no popup for the zone at " << c.zone.left << "," << c.zone.top;
        RECT place{};
        GetWindowRect(popup, &place);
        const POINT expected = app.Screen(c.at);
        EXPECT_EQ(place.left, expected.x) << "zone at " << c.zone.left;
        EXPECT_EQ(place.top, expected.y) << "zone at " << c.zone.left;
        PressKey(VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([] { return OpenPopup() == nullptr; })) << "Esc closes the popup";
    }

    // Between the painted buttons, and on the list panel's edge, nothing opens.
    for (POINT between : {POINT{46, 58}, POINT{90, 58}, POINT{160, 58}, POINT{10, 270}}) {
        app.ClickAt(between);
        ASSERT_TRUE(app.InputHandled());
        EXPECT_EQ(OpenPopup(), nullptr) << "a click at " << between.x << "," << between.y << " opened a popup";
        if (HWND popup = OpenPopup()) {
            PressKey(VK_ESCAPE);
            WaitUntil([&] { return !IsWindowVisible(popup); });
        }
    }
    EXPECT_TRUE(app.Running());
}

TEST_F(WindowTest, LoadThroughFileOpenThenDoubleClickTheFourthSong) {
    Program app(folder_.Path());
    StartWithSongs(app);
    EXPECT_EQ(app.Selected(), -1);

    DoubleClick(app.Screen(app.RowPoint(3)));
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()) == LinesFrom(3); }))
        << "the hand-off holds songs 4 to the end, got:\n"
        << ReadBytes(app.HandOff()).value_or("<missing>");
    EXPECT_EQ(app.Selected(), 3);
    EXPECT_EQ(app.Titles(), kSongTitles) << "a double-click changes nothing in the list";
}

TEST_F(WindowTest, KeyboardMovesTheSelectionAndEnterPlaysFromIt) {
    Program app(folder_.Path());
    StartWithSongs(app);
    ClickRow(app, 0);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return app.Selected() == 2; }));
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()) == LinesFrom(2); }))
        << "Enter plays from the selected song";
}

TEST_F(WindowTest, UpDownAndBothDeleteCommands) {
    Program app(folder_.Path());
    StartWithSongs(app);
    const auto handOff = ReadBytes(app.HandOff());

    // Up and Down with nothing selected change nothing.
    app.ClickZone(kUpZone);
    app.ClickZone(kDownZone);
    ASSERT_TRUE(app.InputHandled());
    EXPECT_EQ(app.Titles(), kSongTitles);

    ClickRow(app, 1);
    app.ClickZone(kUpZone);
    std::vector<std::wstring> expected = {L"Second", L"First Song", L"Third Song", L"Fourth", L"Fifth", L"Sixth Song"};
    ASSERT_TRUE(app.WaitForTitles(expected)) << "Up swaps the selected song with the one above";
    EXPECT_EQ(app.Selected(), 0);

    Sleep(GetDoubleClickTime() + 100);
    app.ClickZone(kUpZone);  // already first
    ASSERT_TRUE(app.InputHandled());
    EXPECT_EQ(app.Titles(), expected);
    EXPECT_EQ(app.Selected(), 0);

    // Two separate clicks, further apart than a double-click.
    Sleep(GetDoubleClickTime() + 100);
    app.ClickZone(kDownZone);
    Sleep(GetDoubleClickTime() + 100);
    app.ClickZone(kDownZone);
    expected = {L"First Song", L"Third Song", L"Second", L"Fourth", L"Fifth", L"Sixth Song"};
    ASSERT_TRUE(app.WaitForTitles(expected)) << "Down moves it down one place per click";
    EXPECT_EQ(app.Selected(), 2);

    // A quick double-click on Down moves the song once: the second click is a double-click.
    Sleep(GetDoubleClickTime() + 100);
    DoubleClick(app.Screen({kDownZone.left + kDownZone.width / 2, kDownZone.top + kDownZone.height / 2}));
    expected = {L"First Song", L"Third Song", L"Fourth", L"Second", L"Fifth", L"Sixth Song"};
    ASSERT_TRUE(app.WaitForTitles(expected));
    Sleep(300);
    EXPECT_EQ(app.Titles(), expected);
    EXPECT_EQ(app.Selected(), 3);

    // Delete / Selected song: the song that moves into the place is selected.
    ChooseFromPopup(app, kDeleteZone, 'S');
    expected = {L"First Song", L"Third Song", L"Fourth", L"Fifth", L"Sixth Song"};
    ASSERT_TRUE(app.WaitForTitles(expected));
    EXPECT_EQ(app.Selected(), 3);

    // The last song deleted: its predecessor is selected.
    ClickRow(app, 4);
    ChooseFromPopup(app, kDeleteZone, 'S');
    expected = {L"First Song", L"Third Song", L"Fourth", L"Fifth"};
    ASSERT_TRUE(app.WaitForTitles(expected));
    EXPECT_EQ(app.Selected(), 3);

    // Delete / All songs.
    ChooseFromPopup(app, kDeleteZone, 'A');
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == 0; }));
    EXPECT_EQ(app.Selected(), -1);

    // On the empty list Up, Down and Selected song do nothing.
    app.ClickZone(kUpZone);
    app.ClickZone(kDownZone);
    ChooseFromPopup(app, kDeleteZone, 'S');
    Sleep(200);
    EXPECT_EQ(app.Count(), 0);
    EXPECT_TRUE(app.Running());

    EXPECT_EQ(ReadBytes(app.HandOff()), handOff) << "moving and deleting hand nothing over";
}

// The screen's colour at a client point of the window, read back from the display.
COLORREF ScreenColour(const Program& app, POINT client) {
    const POINT at = app.Screen(client);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The list's scroll bar on the screen: shown once the songs outgrow the list, kept while songs are
// deleted one by one, gone with the last one that did not fit.
TEST_F(WindowTest, ScrollBarShowsWhileTheSongsOutgrowTheList) {
    std::string songs;
    for (int i = 1; i <= 16; ++i) songs += "Song " + std::to_string(i) + ".mp3\r\n";
    WriteBytes(SongsPath(), songs);
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());
    const RECT list = app.ListPlace();  // the list as it is seen
    const POINT origin = app.Screen({0, 0});
    // The middle of the bar's track, a few pixels in from the list's right edge.
    const POINT bar = {list.right - origin.x - 6, (list.top + list.bottom) / 2 - origin.y};
    const COLORREF background = RGB(0, 0, 0);
    ASSERT_EQ(ScreenColour(app, bar), background) << "an empty list has no scroll bar";

    app.LoadThroughDialog(SongsPath());
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == 16; }));
    EXPECT_TRUE(WaitUntil([&] { return ScreenColour(app, bar) != background; })) << "16 songs: the bar shows";

    // Delete from the top until the songs fit: the thumb grows with every delete, and the bar goes
    // when the last song that did not fit goes.
    const auto barColumn = [&] {
        std::vector<COLORREF> column;
        for (LONG y = list.top - origin.y; y < list.bottom - origin.y; ++y)
            column.push_back(ScreenColour(app, {bar.x, y}));
        return column;
    };
    ClickRow(app, 0);
    const int rows = (list.bottom - list.top) / (app.RowPoint(1).y - app.RowPoint(0).y);
    for (int count = 16; count > rows; --count) {
        const std::vector<COLORREF> before = barColumn();
        ChooseFromPopup(app, kDeleteZone, 'S');
        ASSERT_TRUE(WaitUntil([&] { return app.Count() == count - 1; }));
        if (count - 1 > rows) {
            EXPECT_TRUE(WaitUntil([&] { return barColumn() != before; }))
                << count - 1 << " songs: the thumb is redrawn";
        }
    }
    EXPECT_TRUE(WaitUntil([&] { return ScreenColour(app, bar) == background; }))
        << "the songs fit in " << rows << " rows: the bar is gone";
}

TEST_F(WindowTest, AddFileThroughTheDialog) {
    const std::wstring song = folder_.Path() + L"Music\\07 - New_Song.mp3";
    WriteBytes(song, "ID3");
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());

    HWND dialog = ChooseFromPopupForDialog(app, kAddZone, 'A', L"Open Media file");
    ASSERT_NE(dialog, nullptr) << "\"&Add file\" shows the add-file dialog";
    ConfirmFileDialog(dialog, song);
    ASSERT_TRUE(app.WaitForTitles({L"New Song"}));
    Sleep(200);
    EXPECT_FALSE(Exists(app.HandOff())) << "adding a file hands nothing over";
}

TEST_F(WindowTest, SaveThroughTheDialogWritesTheWholeList) {
    Program app(folder_.Path());
    StartWithSongs(app);
    DoubleClick(app.Screen(app.RowPoint(1)));
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()) == LinesFrom(1); }));

    const std::wstring target = folder_.Path() + L"Music\\saved.m3u";
    HWND dialog = ChooseFromPopupForDialog(app, kFileZone, 'S', L"Save Playlist");
    ASSERT_NE(dialog, nullptr);
    ConfirmFileDialog(dialog, target);
    // A saved playlist holds the whole list, whatever song plays; paths inside its folder are relative.
    const std::string expected =
        "01 - First_Song.mp3\r\n02-Second.mp3\r\nThird_Song.mp3\r\nLive\\04 - "
        "Fourth.mp3\r\nD:\\Elsewhere\\Fifth.mp3\r\n"
        "06 - Sixth_Song.mp3\r\n";
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(target) == expected; })) << "saved:\n"
                                                                          << ReadBytes(target).value_or("<missing>");
    EXPECT_EQ(app.Titles(), kSongTitles);
}

TEST_F(WindowTest, CancelInEachDialogChangesNothing) {
    Program app(folder_.Path());
    StartWithSongs(app);
    const auto handOff = ReadBytes(app.HandOff());
    ClickRow(app, 2);

    struct Case {
        Zone zone;
        WORD key;
        const wchar_t* caption;
    };
    for (const Case& c : {Case{kFileZone, 'O', L"Load Playlist"}, Case{kFileZone, 'S', L"Save Playlist"},
                          Case{kAddZone, 'A', L"Open Media file"}}) {
        HWND dialog = ChooseFromPopupForDialog(app, c.zone, c.key, c.caption);
        ASSERT_NE(dialog, nullptr) << c.caption;
        CancelDialog(dialog);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); })) << c.caption;
        Sleep(200);
        EXPECT_EQ(app.Titles(), kSongTitles) << c.caption;
        EXPECT_EQ(app.Selected(), 2) << c.caption;
        EXPECT_EQ(ReadBytes(app.HandOff()), handOff) << c.caption;
    }
    // Nothing but the program, its settings, the hand-off and the songs' playlist is in its folders.
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW((folder_.Path() + L"Music\\*").c_str(), &found);
    int files = 0;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    EXPECT_EQ(files, 1) << "a cancelled save writes no file";
}

// Pixels of the "< Dock" label's grey inside its place on the screen.
int DockGreyPixels(const Program& app) {
    const POINT topLeft = app.Screen({app::kDock.left, app::kDock.top});
    return GreyPixels({topLeft.x, topLeft.y, topLeft.x + app::kDock.width, topLeft.y + app::kDock.height});
}

TEST_F(WindowTest, DockLabelShowsGreyAfterAPressOnTheTitleBar) {
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());
    Sleep(300);
    EXPECT_EQ(DockGreyPixels(app), 0) << "\"< Dock\" is hidden at start";
    app.ClickZone(kTitlebarZone);
    EXPECT_TRUE(WaitUntil([&] { return DockGreyPixels(app) > 20; }, 3s)) << "a press on the title bar shows it";
    RECT window{};
    GetWindowRect(app.Window(), &window);
    EXPECT_EQ(window.left, 446) << "a plain click on the title bar does not move the window";
    EXPECT_EQ(window.top, 125);

    // Resting the pointer on the label shows its tip.
    const auto tipShown = [&] {
        HWND tip = nullptr;
        while ((tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) != nullptr) {
            DWORD pid = 0;
            GetWindowThreadProcessId(tip, &pid);
            if (pid == app.Pid() && IsWindowVisible(tip)) return true;
        }
        return false;
    };
    EXPECT_FALSE(tipShown());
    MoveMouse(app.Screen({30, 300}));  // on "< Dock" (16, 294, 49 x 17)
    MoveMouse(app.Screen({31, 301}));
    EXPECT_TRUE(WaitUntil(tipShown, 3s)) << "\"Dock to playlist\" shows over the label";
}

TEST_F(WindowTest, AboutBoxHasTheTitleAnIconAndOnlyOk) {
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());
    app.ClickZone(kAboutZone);
    HWND box = WaitForDialog(app, kCaption);
    ASSERT_NE(box, nullptr) << "About shows a message box titled \"VELTRA Mp3 Playlist\"";
    std::vector<std::wstring> buttons;
    bool icon = false;
    std::wstring text;
    for (HWND child : Children(box)) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        if (ClassOf(child) == L"Button" && IsWindowVisible(child)) buttons.push_back(WindowText(child));
        if (ClassOf(child) == L"Static" && (style & SS_TYPEMASK) == SS_ICON) icon = true;
        if (ClassOf(child) == L"Static" && (style & SS_TYPEMASK) != SS_ICON && !WindowText(child).empty()) {
            text += WindowText(child);
            RECT place{};
            GetWindowRect(child, &place);
            EXPECT_LT(place.bottom - place.top, 24) << "the credit fits on one line";
        }
    }
    EXPECT_EQ(buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_TRUE(icon);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find(L'\n'), std::wstring::npos) << "a one-line credit";

    SetForegroundWindow(box);
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(app.Running()) << "the About box only informs";
}

// Also while another program's window waits to be drawn and that program is busy: the program does not
// wait on windows that are not its own.
TEST_F(WindowTest, ExitEndsAtOnceWithSongsInTheList) {
    Program app(folder_.Path());
    StartWithSongs(app);
    const auto handOff = ReadBytes(app.HandOff());
    WNDCLASSW busyClass{};
    busyClass.lpfnWndProc = DefWindowProcW;
    busyClass.hInstance = GetModuleHandleW(nullptr);
    busyClass.lpszClassName = L"VeltraTestBusyWindow";
    RegisterClassW(&busyClass);
    HWND busy = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, busyClass.lpszClassName, L"busy", WS_POPUP, 900,
                                600, 100, 100, nullptr, nullptr, busyClass.hInstance, nullptr);
    ShowWindow(busy, SW_SHOWNOACTIVATE);
    InvalidateRect(busy, nullptr, TRUE);  // and this thread answers no message until the program has ended
    app.ClickZone(kExitZone);
    const auto code = app.WaitForExit(5s);
    DestroyWindow(busy);
    ASSERT_TRUE(code.has_value()) << "Exit ends the program without a question";
    EXPECT_EQ(*code, 0u);
    EXPECT_EQ(ReadBytes(app.HandOff()), handOff) << "the hand-off keeps what was last written";
}

TEST_F(WindowTest, ClosingThroughTheSystemEndsLikeExit) {
    {
        Program app(folder_.Path());
        ASSERT_TRUE(app.Started());
        // The task bar's Close.
        PostMessageW(app.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(app.WaitForExit(5s).has_value());
    }
    {
        Program app(folder_.Path());
        ASSERT_TRUE(app.Started());
        app.ClickAt({150, 280});  // the window has the keyboard
        PressKey(VK_F4, true);
        EXPECT_TRUE(app.WaitForExit(5s).has_value()) << "Alt+F4 ends the program";
    }
}

TEST_F(WindowTest, AddDirScansThePickedTreeAndHandsItOver) {
    const std::wstring tree = folder_.Path() + L"Tree\\";
    CreateDirectoryW(tree.c_str(), nullptr);
    CreateDirectoryW((tree + L"Disc_2").c_str(), nullptr);
    WriteBytes(tree + L"01 - Alpha.mp3", "ID3");
    WriteBytes(tree + L"Beta_Song.MP3", "ID3");
    WriteBytes(tree + L"notes.txt", "not a song");
    WriteBytes(tree + L"Disc_2\\Gamma.mp3", "ID3");
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());

    HWND picker = app.ChooseAddDir();
    ASSERT_NE(picker, nullptr) << "\"&Add Dir\" shows the folder picker";
    ConfirmFolderPicker(picker, app.Pid(), tree.substr(0, tree.size() - 1));
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == 3; }))
        << "three songs in the tree; the list has " << app.Count() << ", the hand-off:\n"
        << ReadBytes(app.HandOff()).value_or("<missing>");
    // Scanned songs keep their file names without the extension as titles.
    const std::vector<std::wstring> titles = app.Titles();
    std::vector<std::wstring> sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::wstring>{L"01 - Alpha", L"Beta_Song", L"Gamma"}));

    // The hand-off follows at once, in the list's order, relative to the program folder.
    std::string expected;
    for (const std::wstring& title : titles) {
        if (title == L"01 - Alpha") expected += "Tree\\01 - Alpha.mp3\r\n";
        if (title == L"Beta_Song") expected += "Tree\\Beta_Song.MP3\r\n";
        if (title == L"Gamma") expected += "Tree\\Disc_2\\Gamma.mp3\r\n";
    }
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()) == expected; }))
        << "hand-off:\n"
        << ReadBytes(app.HandOff()).value_or("<missing>");

    // A cancelled picker adds nothing.
    picker = app.ChooseAddDir();
    ASSERT_NE(picker, nullptr);
    CancelDialog(picker);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(picker); }));
    Sleep(300);
    EXPECT_EQ(app.Titles(), titles);
}

TEST_F(WindowTest, ExitEndsTheProgramWhileAFolderScanRuns) {
    // A tree big enough that the scan is still under way when Exit is clicked.
    const std::wstring tree = folder_.Path() + L"Big\\";
    CreateDirectoryW(tree.c_str(), nullptr);
    for (int folder = 0; folder < 150; ++folder) {
        const std::wstring sub = tree + L"Folder " + std::to_wstring(folder) + L"\\";
        CreateDirectoryW(sub.c_str(), nullptr);
        for (int song = 0; song < 40; ++song) {
            const std::wstring name = sub + L"Song " + std::to_wstring(song) + L".mp3";
            CloseHandle(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        }
    }
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());
    HWND picker = app.ChooseAddDir();
    ASSERT_NE(picker, nullptr);
    ConfirmFolderPicker(picker, app.Pid(), tree);
    app.ClickZone(kExitZone);
    const auto code = app.WaitForExit(5s);
    ASSERT_TRUE(code.has_value()) << "Exit ends the program during a scan";
    EXPECT_EQ(*code, 0u);
    if (!Exists(app.HandOff())) std::printf("the scan was cut short by Exit: no hand-off written\n");
}

TEST_F(WindowTest, FilesDroppedOnTheListAndOnTheWindowAreAppended) {
    const std::wstring music = folder_.Path() + L"Music\\";
    WriteBytes(music + L"a_one.mp3", "ID3");
    WriteBytes(music + L"Cover.JPG", "JPG");
    WriteBytes(music + L"03-Three.mp3", "ID3");
    Program app(folder_.Path());
    ASSERT_TRUE(app.Started());

    ASSERT_TRUE(DropFiles(app.Screen({130, 150}), {music + L"a_one.mp3", music + L"Cover.JPG"}))
        << "the list takes dropped files";
    ASSERT_TRUE(app.WaitForTitles({L"a one", L"Cover (picture)"}));
    ASSERT_TRUE(DropFiles(app.Screen({150, 275}), {music + L"03-Three.mp3"})) << "the window takes them too";
    ASSERT_TRUE(app.WaitForTitles({L"a one", L"Cover (picture)", L"Three"}));
    EXPECT_FALSE(Exists(app.HandOff())) << "a drop hands nothing over";
}

}  // namespace
}  // namespace veltra::test
