#pragma once

// Every command of the window in one table. A row holds everything about its command: what the list's
// context menu shows for it, the keys that run it (the accelerator table is made from them, and a menu
// shows the first, so the two cannot disagree), what runs it, and the one rule of when it can run, which
// its hot zone, its keys, its menu item and its accessible button all ask; whether it acts on the selected
// songs; for a change of the list the name of its undo step; and what the bottom bar says.
//
// Adding a command: its id below and a row in frmMain::Commands() (Commands.cpp), whose function is written
// in the row or calls the piece that does the work; when the context menu shows it, its id in kListMenu or
// kArrangeMenu below (README.md, "Adding a command").

#include <windows.h>

#include <optional>
#include <span>
#include <string>

#include "playlist/PathText.h"
#include "playlist/Playlist.h"

namespace veltra::app {

class frmMain;

// The commands' ids. Popup items, hot zones, keys and the list's context menu all reach the window as one
// of these in WM_COMMAND; each has its row in frmMain::Commands().
inline constexpr UINT IDM_ADD_FILE = 101;
inline constexpr UINT IDM_ADD_DIR = 102;
inline constexpr UINT IDM_DELETE_SELECTED = 103;
inline constexpr UINT IDM_DELETE_ALL = 104;
inline constexpr UINT IDM_OPEN = 105;
inline constexpr UINT IDM_SAVE = 106;
inline constexpr UINT IDM_FILE_POPUP = 110;
inline constexpr UINT IDM_ADD_POPUP = 111;
inline constexpr UINT IDM_DEL_POPUP = 112;
inline constexpr UINT IDM_MOVE_UP = 113;
inline constexpr UINT IDM_MOVE_DOWN = 114;
inline constexpr UINT IDM_EXIT = 115;
inline constexpr UINT IDM_ABOUT = 116;
inline constexpr UINT IDM_DOCK = 117;
inline constexpr UINT IDM_PLAY = 120;
inline constexpr UINT IDM_UNDO = 121;
inline constexpr UINT IDM_REDO = 122;
inline constexpr UINT IDM_COPY = 123;
inline constexpr UINT IDM_PASTE = 124;
inline constexpr UINT IDM_FIND = 125;
inline constexpr UINT IDM_FIND_NEXT = 126;
inline constexpr UINT IDM_FIND_PREVIOUS = 127;
inline constexpr UINT IDM_CONTEXT_MENU = 128;
// The context menu's Arrange submenu, and its commands.
inline constexpr UINT IDM_ARRANGE_MENU = 130;
inline constexpr UINT IDM_REMOVE_DUPLICATES = 131;
inline constexpr UINT IDM_REMOVE_MISSING = 132;
inline constexpr UINT IDM_SORT_BY_TITLE = 133;
inline constexpr UINT IDM_SORT_BY_PATH = 134;
inline constexpr UINT IDM_REVERSE = 135;
inline constexpr UINT IDM_SHUFFLE = 136;
inline constexpr UINT IDM_SELECT_ALL = 137;
inline constexpr UINT IDM_TOGGLE_SELECTED = 138;

// A key with its modifiers (FCONTROL, FSHIFT, FALT, as in an accelerator). vk 0: no key.
struct Key {
    WORD vk = 0;
    BYTE modifiers = 0;
    friend constexpr bool operator==(const Key&, const Key&) = default;
};
constexpr Key Ctrl(WORD vk) { return {vk, FCONTROL}; }
constexpr Key Shift(WORD vk) { return {vk, FSHIFT}; }
constexpr Key Alt(WORD vk) { return {vk, FALT}; }
constexpr Key CtrlShift(WORD vk) { return {vk, FCONTROL | FSHIFT}; }

// "Ctrl+Z", "Alt+Up", "Del": the key as a menu shows it beside the command.
std::wstring KeyText(Key key);

// What the bottom bar says for the command. A command that counts what it did ("3 duplicates removed")
// shows one or many with the count itself, and "Nothing to remove" for none.
struct StatusText {
    const wchar_t* after = nullptr;    // once it ran: "Sorted by title"
    const wchar_t* running = nullptr;  // while it goes on after it returned: "Checking files..."
    const wchar_t* one = nullptr;
    const wchar_t* many = nullptr;
};
inline constexpr wchar_t kNothingToRemove[] = L"Nothing to remove";
// "14 songs": how the bottom bar and the context menu speak of a selection of many.
inline std::wstring SongsText(std::size_t count) { return std::to_wstring(count) + L" songs"; }
inline std::wstring SelectedText(std::size_t count) { return SongsText(count) + L" selected"; }

struct Command {
    UINT id = 0;
    const wchar_t* caption = nullptr;  // in the list's context menu, with its access key; null when in none
    Key keys[2] = {};                  // the first shows in the menu
    // Runs it, given its own row; null for a submenu.
    void (*run)(frmMain&, const Command&) = nullptr;
    bool (*canRun)(const frmMain&) = nullptr;  // null: it can always run
    bool onSelection = false;                  // it acts on every selected song: with many, the menu says how many
    std::optional<StepLabel> step = {};        // the undo step its change of the list records
    const wchar_t* stepName = nullptr;         // that step as Undo and Redo name it: "Undo Sort by Title"
    StatusText status = {};
};

// The row of a command; null for an id that has none.
constexpr const Command* RowOf(std::span<const Command> commands, UINT id) {
    for (const Command& command : commands) {
        if (command.id == id) return &command;
    }
    return nullptr;
}

// "Delete", "Sort by Title": the name of an undo step, from the row that records it ("Drop", which no
// command records, from its own line).
const wchar_t* StepName(std::span<const Command> commands, StepLabel step);

// The keys of every row as an accelerator table; the caller destroys it.
HACCEL CreateKeys(std::span<const Command> commands);

// The list's context menu, top to bottom (0: a separator line), and its Arrange submenu.
// clang-format off
inline constexpr UINT kListMenu[] = {
    IDM_PLAY, 0,
    IDM_MOVE_UP, IDM_MOVE_DOWN, IDM_DELETE_SELECTED, 0,
    IDM_COPY, IDM_PASTE, IDM_SELECT_ALL, 0,
    IDM_ADD_FILE, IDM_ADD_DIR, 0,
    IDM_UNDO, IDM_REDO, 0,
    IDM_FIND, 0,
    IDM_ARRANGE_MENU,
};
inline constexpr UINT kArrangeMenu[] = {
    IDM_REMOVE_DUPLICATES, IDM_REMOVE_MISSING, 0,
    IDM_SORT_BY_TITLE, IDM_SORT_BY_PATH, 0,
    IDM_REVERSE, IDM_SHUFFLE,
};
// clang-format on

constexpr wchar_t AccessKeyOf(const wchar_t* caption) {
    for (; caption && *caption; ++caption) {
        if (caption[0] == L'&' && caption[1]) return UpperAscii(caption[1]);
    }
    return 0;
}

// A key shared by two items of one menu only moves between them.
constexpr bool AccessKeysOnceEach(std::span<const Command> commands, std::span<const UINT> menu) {
    for (std::size_t i = 0; i < menu.size(); ++i) {
        for (std::size_t j = i + 1; j < menu.size(); ++j) {
            const Command* a = RowOf(commands, menu[i]);
            const Command* b = RowOf(commands, menu[j]);
            if (a && b && AccessKeyOf(a->caption) != 0 && AccessKeyOf(a->caption) == AccessKeyOf(b->caption))
                return false;
        }
    }
    return true;
}

}  // namespace veltra::app
