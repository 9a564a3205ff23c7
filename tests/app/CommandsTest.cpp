// The command table as the window uses it: every menu item and hot zone reaches a row that runs, no key
// runs two commands, the accelerator table the window builds holds exactly the rows' keys, every undo
// step has its name, and the rows' rules on the real window in the states a person leaves it in.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Commands.h"
#include "Layout.h"
#include "ListMenu.h"
#include "frmMain.h"

namespace veltra::app {
namespace {

std::span<const Command> Rows() { return frmMain::Commands(); }

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(CommandsTest, EveryMenuItemAndZoneReachesARowThatRuns) {
    std::vector<std::pair<std::string, UINT>> reached;
    for (const UINT id : kListMenu) reached.push_back({"list menu", id});
    for (const UINT id : kArrangeMenu) reached.push_back({"Arrange menu", id});
    for (const PopupPlace& popup : kPopups) {
        for (const MenuItem& item : popup.items) {
            if (item.caption) reached.push_back({Narrow(item.caption), item.command});
        }
    }
    for (const ZonePlace& zone : kHotZones) {
        if (zone.command != 0) reached.push_back({"hot zone", zone.command});
    }
    for (const auto& [where, id] : reached) {
        if (id == 0) continue;  // a separator line
        SCOPED_TRACE(where + " " + std::to_string(id));
        const Command* row = RowOf(Rows(), id);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->run || id == IDM_ARRANGE_MENU) << "nothing runs it";
    }
    for (const UINT id : kListMenu) {
        if (id == 0) continue;
        EXPECT_NE(RowOf(Rows(), id)->caption, nullptr) << id << " shows in the menu without a caption";
    }
}

TEST(CommandsTest, EveryIdHasOneRowAndEveryKeyOneCommand) {
    std::set<UINT> ids;
    std::map<std::pair<WORD, BYTE>, UINT> keys;
    for (const Command& row : Rows()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "two rows for " << row.id;
        for (const Key& key : row.keys) {
            if (key.vk == 0) continue;
            const auto [at, added] = keys.insert({{key.vk, key.modifiers}, row.id});
            EXPECT_TRUE(added) << Narrow(KeyText(key)) << " runs " << at->second << " and " << row.id;
            EXPECT_FALSE(KeyText(key).empty()) << "a key the menus cannot name: " << key.vk;
        }
    }
}

// The window's keys are made from the table: reading them back from the system gives every row's keys,
// and nothing else.
TEST(CommandsTest, TheAcceleratorTableHoldsTheRowsKeys) {
    const HACCEL table = CreateKeys(Rows());
    ASSERT_NE(table, nullptr);
    std::vector<ACCEL> read(static_cast<std::size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
    CopyAcceleratorTableW(table, read.data(), static_cast<int>(read.size()));
    DestroyAcceleratorTable(table);

    std::set<std::tuple<WORD, BYTE, WORD>> expected, built;
    for (const Command& row : Rows()) {
        for (const Key& key : row.keys) {
            if (key.vk != 0) expected.insert({key.vk, static_cast<BYTE>(FVIRTKEY | key.modifiers), row.id});
        }
    }
    for (const ACCEL& accel : read) built.insert({accel.key, accel.fVirt, accel.cmd});
    EXPECT_EQ(built, expected);
    // The keys the program has always had, as their rows hold them.
    EXPECT_TRUE(built.count({VK_DELETE, FVIRTKEY, IDM_DELETE_SELECTED}));
    EXPECT_TRUE(built.count({VK_DELETE, FVIRTKEY | FCONTROL | FSHIFT, IDM_DELETE_ALL}));
    EXPECT_TRUE(built.count({'Z', FVIRTKEY | FCONTROL | FSHIFT, IDM_REDO}));
    EXPECT_TRUE(built.count({VK_F10, FVIRTKEY | FSHIFT, IDM_CONTEXT_MENU}));
}

TEST(CommandsTest, KeyTexts) {
    const struct {
        Key key;
        const wchar_t* text;
    } cases[] = {
        {Ctrl('Z'), L"Ctrl+Z"},        {Alt(VK_UP), L"Alt+Up"},
        {{VK_DELETE}, L"Del"},         {{VK_RETURN}, L"Enter"},
        {Alt(VK_INSERT), L"Alt+Ins"},  {CtrlShift(VK_DELETE), L"Ctrl+Shift+Del"},
        {Shift(VK_F10), L"Shift+F10"}, {{}, L""},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyText(c.key), c.text);
}

TEST(CommandsTest, EveryUndoStepHasItsName) {
    std::map<StepLabel, std::wstring> names;
    for (const Command& row : Rows()) {
        if (!row.step) continue;
        ASSERT_NE(row.stepName, nullptr) << row.id << " records a step without a name";
        const auto [at, added] = names.insert({*row.step, row.stepName});
        EXPECT_EQ(at->second, row.stepName) << "two rows name one step differently";
    }
    for (int label = 0; label <= static_cast<int>(StepLabel::Shuffle); ++label) {
        EXPECT_STRNE(StepName(Rows(), static_cast<StepLabel>(label)), L"") << "step " << label << " has no name";
    }
    EXPECT_STREQ(StepName(Rows(), StepLabel::SortByTitle), L"Sort by Title");
    EXPECT_STREQ(StepName(Rows(), StepLabel::RemoveMissingFiles), L"Remove Missing Files");
    EXPECT_STREQ(StepName(Rows(), StepLabel::Drop), L"Drop");
}

// The context menu as it shows: each item's caption and first key, Undo and Redo with their steps' names,
// greyed where its rule says.
TEST(CommandsTest, TheListMenuShowsCaptionsKeysAndSteps) {
    const ListMenuState state{[](const Command& c) { return c.id != IDM_PASTE; }, StepLabel::Delete, std::nullopt, 0};
    const std::vector<MenuWindow::Line> lines = ListMenuLines(Rows(), state);
    ASSERT_EQ(lines.size(), std::size(kListMenu));
    std::map<UINT, const MenuWindow::Line*> byId;
    for (const MenuWindow::Line& line : lines) byId[line.command] = &line;
    EXPECT_EQ(byId.at(IDM_PLAY)->caption, L"P&lay from here\tEnter");
    EXPECT_EQ(byId.at(IDM_DELETE_SELECTED)->caption, L"&Delete\tDel");
    EXPECT_EQ(byId.at(IDM_UNDO)->caption, L"&Undo Delete\tCtrl+Z");
    EXPECT_EQ(byId.at(IDM_REDO)->caption, L"&Redo\tCtrl+Y");
    EXPECT_FALSE(byId.at(IDM_PASTE)->enabled);
    EXPECT_TRUE(byId.at(IDM_COPY)->enabled);
    const MenuWindow::Line& arrange = *byId.at(IDM_ARRANGE_MENU);
    ASSERT_EQ(arrange.submenu.size(), std::size(kArrangeMenu));
    EXPECT_EQ(arrange.submenu[0].caption, L"Remove &duplicates");
    EXPECT_EQ(arrange.submenu[2].command, 0u) << "a separator line";
}

// With many songs selected, the commands that act on them say how many; the others do not.
TEST(CommandsTest, TheListMenuSpeaksOfTheSelection) {
    const ListMenuState state{[](const Command&) { return true; }, std::nullopt, std::nullopt, 14};
    std::map<UINT, std::wstring> captions;
    for (const MenuWindow::Line& line : ListMenuLines(Rows(), state)) captions[line.command] = line.caption;
    EXPECT_EQ(captions.at(IDM_DELETE_SELECTED), L"&Delete (14 songs)\tDel");
    EXPECT_EQ(captions.at(IDM_COPY), L"&Copy (14 songs)\tCtrl+C");
    EXPECT_EQ(captions.at(IDM_MOVE_UP), L"&Move up (14 songs)\tAlt+Up");
    EXPECT_EQ(captions.at(IDM_PLAY), L"P&lay from here\tEnter");
    EXPECT_EQ(captions.at(IDM_SELECT_ALL), L"&Select all\tCtrl+A");

    const ListMenuState one{[](const Command&) { return true; }, std::nullopt, std::nullopt, 1};
    for (const MenuWindow::Line& line : ListMenuLines(Rows(), one)) {
        if (line.command == IDM_DELETE_SELECTED) {
            EXPECT_EQ(line.caption, L"&Delete\tDel");
        }
    }
}

// The program's window, hidden, with songs given to it as the program is given them at start, and rows
// selected through its list view as an accessibility client selects them.
class RealWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        OleInitialize(nullptr);
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        window_ = new frmMain(GetModuleHandleW(nullptr));
        ASSERT_TRUE(window_->Create(SW_HIDE));
        const HWND frame = FindWindowExW(window_->Handle(), nullptr, L"VeltraListFrame", nullptr);
        list_ = FindWindowExW(frame, nullptr, WC_LISTVIEWW, nullptr);
        ASSERT_NE(list_, nullptr);
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
        Pump();  // the window's quit message included
        OleUninitialize();
    }

    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    static void Send(UINT id) {
        SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Pump();
    }
    // The list holds exactly these songs (titled by their names), nothing selected.
    static void Songs(std::vector<std::wstring> names) {
        Send(IDM_DELETE_ALL);
        std::vector<std::wstring> paths;
        for (const std::wstring& name : names) paths.push_back(L"C:\\Music\\" + name + L".mp3");
        window_->OpenStartPaths(paths);
        Pump();
        ASSERT_EQ(Titles().size(), names.size());
        Select({});
    }
    // Exactly these rows selected, the last of them focused.
    static void Select(std::vector<int> rows) {
        ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
        for (const int row : rows) ListView_SetItemState(list_, row, LVIS_SELECTED, LVIS_SELECTED);
        Pump();
    }
    static std::vector<std::wstring> Titles() {
        std::vector<std::wstring> titles;
        wchar_t text[256];
        for (int row = 0; row < ListView_GetItemCount(list_); ++row) {
            ListView_GetItemText(list_, row, 0, text, static_cast<int>(std::size(text)));
            titles.emplace_back(text);
        }
        return titles;
    }
    static std::vector<int> SelectedRows() {
        std::vector<int> rows;
        for (int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED); row >= 0;
             row = ListView_GetNextItem(list_, row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
    static bool CanRun(UINT id) {
        const Command* row = RowOf(Rows(), id);
        return row && (!row->canRun || row->canRun(*window_));
    }

    static frmMain* window_;
    static HWND list_;
};
frmMain* RealWindow::window_ = nullptr;
HWND RealWindow::list_ = nullptr;

// What each row's rule says in the states a person leaves the list in.
TEST_F(RealWindow, RowsSayWhenTheyCanRun) {
    constexpr UINT kAsked[] = {IDM_MOVE_UP,        IDM_MOVE_DOWN, IDM_DELETE_SELECTED, IDM_COPY,
                               IDM_SELECT_ALL,     IDM_FIND,      IDM_ARRANGE_MENU,    IDM_SORT_BY_TITLE,
                               IDM_REMOVE_MISSING, IDM_UNDO,      IDM_ADD_DIR,         IDM_DELETE_ALL};
    const struct {
        const char* state;
        std::vector<std::wstring> songs;
        std::vector<int> selected;
        std::vector<UINT> canRun;  // of kAsked, the rows that can run; the others cannot
    } cases[] = {
        {"an empty list", {}, {}, {IDM_ADD_DIR, IDM_DELETE_ALL}},
        {"one song, selected",
         {L"Alpha"},
         {0},
         {IDM_DELETE_SELECTED, IDM_COPY, IDM_SELECT_ALL, IDM_FIND, IDM_ARRANGE_MENU, IDM_REMOVE_MISSING, IDM_ADD_DIR,
          IDM_DELETE_ALL}},
        {"three songs, none selected",
         {L"Alpha", L"Bravo", L"Charlie"},
         {},
         {IDM_SELECT_ALL, IDM_FIND, IDM_ARRANGE_MENU, IDM_SORT_BY_TITLE, IDM_REMOVE_MISSING, IDM_ADD_DIR,
          IDM_DELETE_ALL}},
        {"the top song selected",
         {L"Alpha", L"Bravo", L"Charlie"},
         {0},
         {IDM_MOVE_DOWN, IDM_DELETE_SELECTED, IDM_COPY, IDM_SELECT_ALL, IDM_FIND, IDM_ARRANGE_MENU, IDM_SORT_BY_TITLE,
          IDM_REMOVE_MISSING, IDM_ADD_DIR, IDM_DELETE_ALL}},
        {"the bottom song selected",
         {L"Alpha", L"Bravo", L"Charlie"},
         {2},
         {IDM_MOVE_UP, IDM_DELETE_SELECTED, IDM_COPY, IDM_SELECT_ALL, IDM_FIND, IDM_ARRANGE_MENU, IDM_SORT_BY_TITLE,
          IDM_REMOVE_MISSING, IDM_ADD_DIR, IDM_DELETE_ALL}},
        {"every song selected",
         {L"Alpha", L"Bravo", L"Charlie"},
         {0, 1, 2},
         {IDM_DELETE_SELECTED, IDM_COPY, IDM_SELECT_ALL, IDM_FIND, IDM_ARRANGE_MENU, IDM_SORT_BY_TITLE,
          IDM_REMOVE_MISSING, IDM_ADD_DIR, IDM_DELETE_ALL}},
        {"the top and bottom songs selected",
         {L"Alpha", L"Bravo", L"Charlie"},
         {0, 2},
         {IDM_MOVE_UP, IDM_MOVE_DOWN, IDM_DELETE_SELECTED, IDM_COPY, IDM_SELECT_ALL, IDM_FIND, IDM_ARRANGE_MENU,
          IDM_SORT_BY_TITLE, IDM_REMOVE_MISSING, IDM_ADD_DIR, IDM_DELETE_ALL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Songs(c.songs);
        Select(c.selected);
        ASSERT_EQ(SelectedRows(), c.selected);
        for (const UINT id : kAsked) {
            if (id == IDM_UNDO) continue;  // the songs given were a step of their own
            const bool expected = std::find(c.canRun.begin(), c.canRun.end(), id) != c.canRun.end();
            EXPECT_EQ(CanRun(id), expected) << "row " << id;
        }
    }
}

// Up, Down and Delete run anyway, past their rules: where a rule says no, the list stays as it was; where
// it says yes, the list changes. So a button that reports itself available is one whose click acts.
TEST_F(RealWindow, ARuleSaysNoExactlyWhereTheCommandDoesNothing) {
    const std::vector<std::wstring> songs = {L"Alpha", L"Bravo", L"Charlie"};
    const std::vector<std::vector<int>> selections = {{}, {0}, {1}, {2}, {0, 1}, {1, 2}, {0, 2}, {0, 1, 2}};
    for (const UINT id : {IDM_MOVE_UP, IDM_MOVE_DOWN, IDM_DELETE_SELECTED}) {
        for (const std::vector<int>& selected : selections) {
            SCOPED_TRACE("row " + std::to_string(id) + ", " + std::to_string(selected.size()) + " selected from " +
                         (selected.empty() ? std::string("-") : std::to_string(selected.front())));
            Songs(songs);
            Select(selected);
            const bool canRun = CanRun(id);
            const Command& row = *RowOf(Rows(), id);
            row.run(*window_, row);
            Pump();
            EXPECT_EQ(Titles() != songs, canRun);
        }
    }
    // Undo can run after a change and Redo after its undo; each brings the list back.
    Songs(songs);
    Select({0});
    Send(IDM_MOVE_DOWN);
    EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Bravo", L"Alpha", L"Charlie"}));
    EXPECT_TRUE(CanRun(IDM_UNDO));
    EXPECT_FALSE(CanRun(IDM_REDO));
    Send(IDM_UNDO);
    EXPECT_EQ(Titles(), songs);
    EXPECT_TRUE(CanRun(IDM_REDO));
}

}  // namespace
}  // namespace veltra::app
