// The command table as the window uses it: every menu item and hot zone reaches a row that runs, no key
// runs two commands, the accelerator table the window builds holds exactly the rows' keys, and every undo
// step has its name.

#include <gtest/gtest.h>
#include <windows.h>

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
    const ListMenuState state{[](const Command& c) { return c.id != IDM_PASTE; }, StepLabel::Delete, std::nullopt};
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

}  // namespace
}  // namespace veltra::app
