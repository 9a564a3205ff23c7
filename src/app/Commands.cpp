/*
 * Holds the table that ties each command id to its keys, its action and the rule for when it can
 * run, and derives other things from that table: the accelerator table and the names of undo
 * steps. A key press comes back as a command id, whose row is then looked up to ask canRun and
 * call run. The helpers after the table take the rows as a span and keep no state, so a change to
 * a row reaches menu text, keys and undo names together.
 */
#include "Commands.h"

#include <algorithm>
#include <vector>

#include "frmMain.h"
#include "platform/Clipboard.h"
#include "platform/Random.h"
#include "playlist/Arrange.h"
#include "playlistfiles/LoadSave.h"

namespace veltra::app {

// The lambdas capture nothing, so they convert to the plain function pointers a Command holds, and
// being written inside a member function they may use the window's private members. A run function
// relies on its canRun having been asked first: toggling the focused song casts Focused() to an
// unsigned index, which a negative value would turn into a huge one. Rows that use their own row
// need its fields filled in: paste dereferences row.step, so that row must name a step.
std::span<const Command> frmMain::Commands() {
    using W = frmMain;
    using Row = const Command&;
    // The rules the rows share: whether there is something to act on now.
    constexpr auto hasSelection = [](const W& w) { return w.list_.SelectedCount() > 0; };
    // One song is enough here. The Arrange submenu uses this rule rather than the next one because
    // removing missing files makes sense for a single song.
    constexpr auto hasSongs = [](const W& w) { return w.list_.Count() > 0; };
    // Sorting, reversing, shuffling and looking for duplicates have nothing to do with fewer than
    // two songs.
    constexpr auto hasTwoSongs = [](const W& w) { return w.list_.Count() > 1; };
    // A folder scan's songs are one step only when nothing undoes part of the list under it: undo and
    // redo wait until the scan is over.
    constexpr auto canUndo = [](const W& w) { return w.list_.CanUndo() && !w.addDir_.Running(); };
    // Redo has two keys; the menu shows Ctrl+Y because it comes first, and Ctrl+Shift+Z works as
    // well.
    constexpr auto canRedo = [](const W& w) { return w.list_.CanRedo() && !w.addDir_.Running(); };

    // clang-format off
    static constexpr Command kRows[] = {
        // The hot zones.
        {.id = IDM_FILE_POPUP, .run = [](W& w, Row) { w.File_Click(); }},
        {.id = IDM_ADD_POPUP, .run = [](W& w, Row) { w.Add_Click(); }},
        {.id = IDM_DEL_POPUP, .run = [](W& w, Row) { w.Delete_Click(); }},
        {.id = IDM_MOVE_UP, .caption = L"&Move up", .keys = {Alt(VK_UP)},
         .run = [](W& w, Row) { w.Up_Click(); },
         .canRun = [](const W& w) { return w.list_.CanMove(-1); },
         .onSelection = true, .step = StepLabel::Move, .stepName = L"Move"},
        {.id = IDM_MOVE_DOWN, .caption = L"Move do&wn", .keys = {Alt(VK_DOWN)},
         .run = [](W& w, Row) { w.Down_Click(); },
         .canRun = [](const W& w) { return w.list_.CanMove(+1); },
         .onSelection = true, .step = StepLabel::Move, .stepName = L"Move"},
        {.id = IDM_EXIT, .run = [](W& w, Row) { w.Exit_Click(); }},
        {.id = IDM_ABOUT, .keys = {{VK_F1}}, .run = [](W& w, Row) { w.About_Click(); }},
        {.id = IDM_DOCK, .run = [](W& w, Row) { w.Dock_Click(); },
         .canRun = [](const W& w) { return w.bottomBar_.DockShown(); }},

        // The popups' items.
        {.id = IDM_ADD_FILE, .caption = L"Add &file\u2026", .keys = {{VK_INSERT}},
         .run = [](W& w, Row) { MenuAddoneFile(w.list_, w.dialog_, w.addFile_); },
         .step = StepLabel::AddFile, .stepName = L"Add File"},
        {.id = IDM_ADD_DIR, .caption = L"Add f&older\u2026", .keys = {Alt(VK_INSERT)},
         .run = [](W& w, Row) { w.addDir_.Dir_Click(w.hwnd_); },
         .canRun = [](const W& w) { return !w.addDir_.Running(); },
         .step = StepLabel::AddFolder, .stepName = L"Add Folder"},
        {.id = IDM_DELETE_SELECTED, .caption = L"&Delete", .keys = {{VK_DELETE}},
         .run = [](W& w, Row) { w.list_.MenuDel(); }, .canRun = hasSelection,
         .onSelection = true, .step = StepLabel::Delete, .stepName = L"Delete"},
        {.id = IDM_DELETE_ALL, .keys = {CtrlShift(VK_DELETE)}, .run = [](W& w, Row) { w.list_.MenuClear(); },
         .step = StepLabel::DeleteAll, .stepName = L"Delete All"},
        {.id = IDM_OPEN, .keys = {Ctrl('O')},
         .run = [](W& w, Row) { MenuLoad(w.list_, w.dialog_, w.writer_, w.addFile_.DefPath); },
         .step = StepLabel::LoadPlaylist, .stepName = L"Load Playlist"},
        {.id = IDM_SAVE, .keys = {Ctrl('S')},
         .run = [](W& w, Row) { MenuSave(w.list_, w.dialog_, w.writer_, w.addFile_.DefPath, w.savePaths_); }},

        // The list.
        {.id = IDM_PLAY, .caption = L"P&lay from here", .keys = {{VK_RETURN}},
         .run = [](W& w, Row) { w.PlNames_DblClick(); },
         // Enter on a focused button clicks the button when it is let go.
         .canRun = [](const W& w) { return w.list_.Focused() >= 0 && w.buttons_.Focused() < 0; }},
        {.id = IDM_UNDO, .caption = L"&Undo", .keys = {Ctrl('Z')}, .run = [](W& w, Row) { w.list_.Undo(); },
         .canRun = canUndo},
        {.id = IDM_REDO, .caption = L"&Redo", .keys = {Ctrl('Y'), CtrlShift('Z')},
         .run = [](W& w, Row) { w.list_.Redo(); }, .canRun = canRedo},
        {.id = IDM_COPY, .caption = L"&Copy", .keys = {Ctrl('C'), Ctrl(VK_INSERT)},
         .run = [](W& w, Row) { w.CopySongs(); }, .canRun = hasSelection, .onSelection = true},
        {.id = IDM_PASTE, .caption = L"&Paste", .keys = {Ctrl('V'), Shift(VK_INSERT)},
         .run = [](W& w, Row row) { w.PasteSongs(*row.step); },
         .canRun = [](const W&) { return platform::ClipboardHasFiles(); },
         .step = StepLabel::Paste, .stepName = L"Paste"},
        {.id = IDM_SELECT_ALL, .caption = L"&Select all", .keys = {Ctrl('A')},
         .run = [](W& w, Row) { w.list_.SelectAll(); }, .canRun = hasSongs},
        {.id = IDM_TOGGLE_SELECTED, .keys = {Ctrl(VK_SPACE)},
         .run = [](W& w, Row) { w.list_.ToggleSelected(static_cast<std::size_t>(w.list_.Focused())); },
         .canRun = [](const W& w) { return w.list_.Focused() >= 0; }},
        {.id = IDM_FIND, .caption = L"F&ind\u2026", .keys = {Ctrl('F')}, .run = [](W& w, Row) { w.search_.Show(); },
         .canRun = hasSongs},
        {.id = IDM_FIND_NEXT, .keys = {{VK_F3}}, .run = [](W& w, Row) { w.search_.Next(true); }},
        {.id = IDM_FIND_PREVIOUS, .keys = {Shift(VK_F3)}, .run = [](W& w, Row) { w.search_.Next(false); }},
        {.id = IDM_CONTEXT_MENU, .keys = {{VK_APPS}, Shift(VK_F10)},
         .run = [](W& w, Row) { w.OnContextMenu(w.names_.Handle(), {-1, -1}); }},

        // The Arrange submenu.
        {.id = IDM_ARRANGE_MENU, .caption = L"&Arrange", .canRun = hasSongs},
        {.id = IDM_REMOVE_DUPLICATES, .caption = L"Remove &duplicates",
         .run = [](W& w, Row row) { w.Arrange(row, KeptWithoutDuplicates(w.list_.Songs())); },
         .canRun = hasTwoSongs, .step = StepLabel::RemoveDuplicates, .stepName = L"Remove Duplicates",
         .status = {.one = L"duplicate removed", .many = L"duplicates removed"}},
        {.id = IDM_REMOVE_MISSING, .caption = L"Remove &missing files",
         .run = [](W& w, Row row) { w.RemoveMissingFiles(row); },
         .canRun = [](const W& w) { return w.list_.Count() > 0 && !w.missingFiles_.Running(); },
         .step = StepLabel::RemoveMissingFiles, .stepName = L"Remove Missing Files",
         .status = {.running = L"Checking files\u2026", .one = L"missing file removed",
                    .many = L"missing files removed"}},
        {.id = IDM_SORT_BY_TITLE, .caption = L"Sort by &title",
         .run = [](W& w, Row row) { w.Arrange(row, SortedByTitle(w.list_.Songs())); },
         .canRun = hasTwoSongs, .step = StepLabel::SortByTitle, .stepName = L"Sort by Title",
         .status = {.after = L"Sorted by title"}},
        {.id = IDM_SORT_BY_PATH, .caption = L"Sort by &path",
         .run = [](W& w, Row row) { w.Arrange(row, SortedByPath(w.list_.Songs())); },
         .canRun = hasTwoSongs, .step = StepLabel::SortByPath, .stepName = L"Sort by Path",
         .status = {.after = L"Sorted by path"}},
        {.id = IDM_REVERSE, .caption = L"&Reverse",
         .run = [](W& w, Row row) { w.Arrange(row, Reversed(w.list_.Count())); },
         .canRun = hasTwoSongs, .step = StepLabel::Reverse, .stepName = L"Reverse", .status = {.after = L"Reversed"}},
        // The model draws the order and records its step itself (Playlist::Shuffle).
        {.id = IDM_SHUFFLE, .caption = L"&Shuffle", .run = [](W& w, Row) { w.list_.Shuffle(platform::RandomSeed()); },
         .canRun = hasTwoSongs, .step = StepLabel::Shuffle, .stepName = L"Shuffle", .status = {.after = L"Shuffled"}},
    };
    // clang-format on
    static_assert(AccessKeysOnceEach(kRows, kListMenu) && AccessKeysOnceEach(kRows, kArrangeMenu));
    // The rows are static, so the span, and any row pointer RowOf takes from it, stays valid after
    // the return. The check above treats each menu separately: "&Paste" and "Sort by &path" may
    // both use P because they sit in different menus.
    return kRows;
}

namespace {

struct KeyName {
    WORD vk;
    const wchar_t* name;
};
// Keys whose code is not a letter or digit need an entry here to be shown. A command given such a
// key without one still runs from the keyboard, but KeyText returns an empty text for it.
constexpr KeyName kKeyNames[] = {
    {VK_DELETE, L"Del"}, {VK_INSERT, L"Ins"}, {VK_RETURN, L"Enter"}, {VK_UP, L"Up"},
    {VK_DOWN, L"Down"},  {VK_APPS, L"Apps"},  {VK_F1, L"F1"},        {VK_F3, L"F3"},
    {VK_F10, L"F10"},    {VK_HOME, L"Home"},  {VK_END, L"End"},      {VK_SPACE, L"Space"},
};

// A step no command records.
constexpr struct {
    // Matched only after the command rows, so a label that a row also records would take the row's
    // name.
    StepLabel step;
    const wchar_t* name;
} kOtherSteps[] = {{StepLabel::Drop, L"Drop"}};

}  // namespace

// Puts the modifiers first, in a fixed order whatever order the flags were combined in, then the
// key's name. CtrlShift('Z') gives "Ctrl+", then "Shift+", then the letter itself: "Ctrl+Shift+Z".
std::wstring KeyText(Key key) {
    // An unused slot of Command::keys has vk 0 and gives no text.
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
    // Drops the modifiers gathered so far, so that a menu never shows a bare "Ctrl+" with no key
    // after it.
    return {};
}

// The first row with the step decides the name. Both move commands record StepLabel::Move, so
// their stepName must agree; otherwise the later one would never be used.
const wchar_t* StepName(std::span<const Command> commands, StepLabel step) {
    for (const Command& command : commands) {
        // A row without a step holds an empty optional, which equals no label and is passed over.
        // A row that sets step must set stepName too, or null is returned here.
        if (command.step == step) return command.stepName;
    }
    for (const auto& other : kOtherSteps) {
        if (other.step == step) return other.name;
    }
    // An unknown step gives an empty string rather than null, so the result can be joined to other
    // text.
    return L"";
}

// Makes one entry for each key in use, so a command with two keys, such as copy, gets two entries
// with the same id.
HACCEL CreateKeys(std::span<const Command> commands) {
    std::vector<ACCEL> keys;
    for (const Command& command : commands) {
        for (const Key& key : command.keys) {
            // Most rows fill one slot or none; an empty slot must not become an entry for key code
            // 0.
            if (key.vk == 0) continue;
            // FVIRTKEY makes the code a virtual key. Without it VK_F1, 0x70, would be read as the
            // character "p". The id is narrowed to the 16 bits an ACCEL holds, which the ids in
            // use, 101 to 138, fit easily.
            keys.push_back({static_cast<BYTE>(FVIRTKEY | key.modifiers), key.vk, static_cast<WORD>(command.id)});
        }
    }
    // The system copies the entries, so the vector may go when this returns. A failure reaches the
    // caller as a null handle.
    return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace veltra::app
