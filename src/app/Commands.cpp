#include "Commands.h"

#include <algorithm>
#include <vector>

#include "frmMain.h"
#include "platform/Clipboard.h"
#include "platform/Random.h"
#include "playlist/Arrange.h"
#include "playlistfiles/LoadSave.h"

namespace veltra::app {

std::span<const Command> frmMain::Commands() {
    using W = frmMain;
    // The rules the rows share: whether there is something to act on now.
    constexpr auto hasSelection = [](const W& w) { return w.list_.SelectedCount() > 0; };
    constexpr auto hasSongs = [](const W& w) { return w.list_.Count() > 0; };
    constexpr auto hasTwoSongs = [](const W& w) { return w.list_.Count() > 1; };
    // A folder scan's songs are one step only when nothing undoes part of the list under it: undo and
    // redo wait until the scan is over.
    constexpr auto canUndo = [](const W& w) { return w.list_.CanUndo() && !w.addDir_.Running(); };
    constexpr auto canRedo = [](const W& w) { return w.list_.CanRedo() && !w.addDir_.Running(); };

    // clang-format off
    static constexpr Command kRows[] = {
        // The hot zones.
        {IDM_FILE_POPUP, nullptr, {}, [](W& w) { w.File_Click(); }, nullptr, {}, nullptr, {}},
        {IDM_ADD_POPUP, nullptr, {}, [](W& w) { w.Add_Click(); }, nullptr, {}, nullptr, {}},
        {IDM_DEL_POPUP, nullptr, {}, [](W& w) { w.Delete_Click(); }, nullptr, {}, nullptr, {}},
        {IDM_MOVE_UP, L"&Move up", {Alt(VK_UP)}, [](W& w) { w.Up_Click(); },
         [](const W& w) { return w.list_.CanMove(-1); },
         StepLabel::Move, L"Move", {}},
        {IDM_MOVE_DOWN, L"Move do&wn", {Alt(VK_DOWN)}, [](W& w) { w.Down_Click(); },
         [](const W& w) { return w.list_.CanMove(+1); },
         StepLabel::Move, L"Move", {}},
        {IDM_EXIT, nullptr, {}, [](W& w) { w.Exit_Click(); }, nullptr, {}, nullptr, {}},
        {IDM_ABOUT, nullptr, {{VK_F1}}, [](W& w) { w.About_Click(); }, nullptr, {}, nullptr, {}},
        {IDM_DOCK, nullptr, {}, [](W& w) { w.Dock_Click(); },
         [](const W& w) { return w.bottomBar_.DockShown(); }, {}, nullptr, {}},

        // The popups' items.
        {IDM_ADD_FILE, L"Add &file\u2026", {{VK_INSERT}},
         [](W& w) { MenuAddoneFile(w.list_, w.dialog_, w.addFile_); }, nullptr, StepLabel::AddFile, L"Add File", {}},
        {IDM_ADD_DIR, L"Add f&older\u2026", {Alt(VK_INSERT)}, [](W& w) { w.addDir_.Dir_Click(w.hwnd_); },
         [](const W& w) { return !w.addDir_.Running(); }, StepLabel::AddFolder, L"Add Folder", {}},
        {IDM_DELETE_SELECTED, L"&Delete", {{VK_DELETE}}, [](W& w) { w.list_.MenuDel(); }, hasSelection,
         StepLabel::Delete, L"Delete", {}},
        {IDM_DELETE_ALL, nullptr, {CtrlShift(VK_DELETE)}, [](W& w) { w.list_.MenuClear(); }, nullptr,
         StepLabel::DeleteAll, L"Delete All", {}},
        {IDM_OPEN, nullptr, {Ctrl('O')}, [](W& w) { MenuLoad(w.list_, w.dialog_, w.writer_, w.addFile_.DefPath); },
         nullptr, StepLabel::LoadPlaylist, L"Load Playlist", {}},
        {IDM_SAVE, nullptr, {Ctrl('S')}, [](W& w) { MenuSave(w.list_, w.dialog_, w.writer_, w.addFile_.DefPath, w.savePaths_); },
         nullptr, {}, nullptr, {}},

        // The list.
        {IDM_PLAY, L"P&lay from here", {{VK_RETURN}}, [](W& w) { w.PlNames_DblClick(); },
         // Enter on a focused button clicks the button when it is let go.
         [](const W& w) { return w.list_.Focused() >= 0 && w.buttons_.Focused() < 0; }, {}, nullptr, {}},
        {IDM_UNDO, L"&Undo", {Ctrl('Z')}, [](W& w) { w.list_.Undo(); }, canUndo, {}, nullptr, {}},
        {IDM_REDO, L"&Redo", {Ctrl('Y'), CtrlShift('Z')}, [](W& w) { w.list_.Redo(); }, canRedo, {}, nullptr, {}},
        {IDM_COPY, L"&Copy", {Ctrl('C'), Ctrl(VK_INSERT)}, [](W& w) { w.CopySongs(); }, hasSelection, {}, nullptr, {}},
        {IDM_PASTE, L"&Paste", {Ctrl('V'), Shift(VK_INSERT)}, [](W& w) { w.PasteSongs(); },
         [](const W&) { return platform::ClipboardHasFiles(); }, StepLabel::Paste, L"Paste", {}},
        {IDM_SELECT_ALL, L"&Select all", {Ctrl('A')}, [](W& w) { w.list_.SelectAll(); }, hasSongs, {}, nullptr, {}},
        {IDM_TOGGLE_SELECTED, nullptr, {Ctrl(VK_SPACE)},
         [](W& w) { w.list_.ToggleSelected(static_cast<std::size_t>(w.list_.Focused())); },
         [](const W& w) { return w.list_.Focused() >= 0; }, {}, nullptr, {}},
        {IDM_FIND, L"F&ind\u2026", {Ctrl('F')}, [](W& w) { w.search_.Show(); }, hasSongs, {}, nullptr, {}},
        {IDM_FIND_NEXT, nullptr, {{VK_F3}}, [](W& w) { w.search_.Next(true); }, nullptr, {}, nullptr, {}},
        {IDM_FIND_PREVIOUS, nullptr, {Shift(VK_F3)}, [](W& w) { w.search_.Next(false); }, nullptr, {}, nullptr, {}},
        {IDM_CONTEXT_MENU, nullptr, {{VK_APPS}, Shift(VK_F10)}, [](W& w) { w.OnContextMenu(w.names_.Handle(), {-1, -1}); },
         nullptr, {}, nullptr, {}},

        // The Arrange submenu.
        {IDM_ARRANGE_MENU, L"&Arrange", {}, nullptr, hasSongs, {}, nullptr, {}},
        {IDM_REMOVE_DUPLICATES, L"Remove &duplicates", {}, [](W& w) { w.RemoveDuplicates(); }, hasTwoSongs,
         StepLabel::RemoveDuplicates, L"Remove Duplicates", {nullptr, L"duplicate removed", L"duplicates removed"}},
        {IDM_REMOVE_MISSING, L"Remove &missing files", {}, [](W& w) { w.RemoveMissingFiles(); },
         [](const W& w) { return w.list_.Count() > 0 && !w.missingFiles_.Running(); },
         StepLabel::RemoveMissingFiles, L"Remove Missing Files",
         {L"Checking files\u2026", L"missing file removed", L"missing files removed"}},
        {IDM_SORT_BY_TITLE, L"Sort by &title", {}, [](W& w) { w.list_.Rearrange(SortedByTitle(w.list_.Songs()), StepLabel::SortByTitle); },
         hasTwoSongs, StepLabel::SortByTitle, L"Sort by Title", {L"Sorted by title"}},
        {IDM_SORT_BY_PATH, L"Sort by &path", {}, [](W& w) { w.list_.Rearrange(SortedByPath(w.list_.Songs()), StepLabel::SortByPath); },
         hasTwoSongs, StepLabel::SortByPath, L"Sort by Path", {L"Sorted by path"}},
        {IDM_REVERSE, L"&Reverse", {}, [](W& w) { w.list_.Rearrange(Reversed(w.list_.Count()), StepLabel::Reverse); },
         hasTwoSongs, StepLabel::Reverse, L"Reverse", {L"Reversed"}},
        {IDM_SHUFFLE, L"&Shuffle", {}, [](W& w) { w.list_.Shuffle(platform::RandomSeed()); },
         hasTwoSongs, StepLabel::Shuffle, L"Shuffle", {L"Shuffled"}},
    };
    // clang-format on
    static_assert(AccessKeysOnceEach(kRows, kListMenu) && AccessKeysOnceEach(kRows, kArrangeMenu));
    return kRows;
}

namespace {

struct KeyName {
    WORD vk;
    const wchar_t* name;
};
constexpr KeyName kKeyNames[] = {
    {VK_DELETE, L"Del"}, {VK_INSERT, L"Ins"}, {VK_RETURN, L"Enter"}, {VK_UP, L"Up"},
    {VK_DOWN, L"Down"},  {VK_APPS, L"Apps"},  {VK_F1, L"F1"},        {VK_F3, L"F3"},
    {VK_F10, L"F10"},    {VK_HOME, L"Home"},  {VK_END, L"End"},      {VK_SPACE, L"Space"},
};

// A step no command records.
constexpr struct {
    StepLabel step;
    const wchar_t* name;
} kOtherSteps[] = {{StepLabel::Drop, L"Drop"}};

}  // namespace

std::wstring KeyText(Key key) {
    if (key.vk == 0) return {};
    std::wstring text;
    if (key.modifiers & FCONTROL) text += L"Ctrl+";
    if (key.modifiers & FSHIFT) text += L"Shift+";
    if (key.modifiers & FALT) text += L"Alt+";
    const auto named = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                    [&](const KeyName& name) { return name.vk == key.vk; });
    if (named != std::end(kKeyNames)) return text + named->name;
    // Letters and digits are their own virtual-key codes.
    if ((key.vk >= '0' && key.vk <= '9') || (key.vk >= 'A' && key.vk <= 'Z'))
        return text + static_cast<wchar_t>(key.vk);
    return {};
}

const wchar_t* StepName(std::span<const Command> commands, StepLabel step) {
    for (const Command& command : commands) {
        if (command.step == step) return command.stepName;
    }
    for (const auto& other : kOtherSteps) {
        if (other.step == step) return other.name;
    }
    return L"";
}

HACCEL CreateKeys(std::span<const Command> commands) {
    std::vector<ACCEL> keys;
    for (const Command& command : commands) {
        for (const Key& key : command.keys) {
            if (key.vk == 0) continue;
            keys.push_back({static_cast<BYTE>(FVIRTKEY | key.modifiers), key.vk, static_cast<WORD>(command.id)});
        }
    }
    return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace veltra::app
