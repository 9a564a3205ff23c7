/*
 * Turns lists of command ids into lines for MenuWindow::TrackContext and finds where a
 * keyboard-opened menu goes. LinesOf builds one flat level; ListMenuLines runs it for the menu,
 * then again for the submenu. Nothing is kept between calls, so the lines show the state as it was
 * when built.
 */
#include "ListMenu.h"

#include <commctrl.h>

#include <string>

namespace veltra::app {

namespace {

std::vector<MenuWindow::Line> LinesOf(std::span<const UINT> ids, std::span<const Command> commands,
                                      const ListMenuState& state) {
    std::vector<MenuWindow::Line> lines;
    for (const UINT id : ids) {
        const Command* command = RowOf(commands, id);
        // An id with no row or no caption becomes a separator, which AppendLines knows by command
        // 0.
        if (!command || !command->caption) {
            lines.push_back({0, {}, false, {}});
            continue;
        }
        std::wstring caption = command->caption;
        const std::optional<StepLabel> step = id == IDM_UNDO ? state.undo : id == IDM_REDO ? state.redo : std::nullopt;
        if (step) caption += std::wstring(L" ") + StepName(commands, *step);
        if (state.selected > 1 && command->onSelection) caption += L" (" + SongsText(state.selected) + L")";
        if (const std::wstring key = KeyText(command->keys[0]); !key.empty()) caption += L"\t" + key;
        // canRun must hold a function: calling an empty std::function throws.
        lines.push_back({id, std::move(caption), state.canRun(*command), {}});
    }
    return lines;
}

}  // namespace

std::vector<MenuWindow::Line> ListMenuLines(std::span<const Command> commands, const ListMenuState& state) {
    std::vector<MenuWindow::Line> lines = LinesOf(kListMenu, commands, state);
    for (MenuWindow::Line& line : lines) {
        // AppendLines tests submenu before command, so this line opens its submenu instead of
        // returning its id.
        if (line.command == IDM_ARRANGE_MENU) line.submenu = LinesOf(kArrangeMenu, commands, state);
    }
    return lines;
}

POINT KeyboardMenuPoint(HWND list, std::ptrdiff_t selected) {
    RECT row{};
    POINT at{0, 0};
    // Testing for a negative index first keeps -1, no selection, from the list view; at then stays
    // the client origin.
    if (selected >= 0 && ListView_IsItemVisible(list, static_cast<int>(selected)) &&
        ListView_GetItemRect(list, static_cast<int>(selected), &row, LVIR_BOUNDS)) {
        at = {row.left + 8, row.bottom};
    }
    ClientToScreen(list, &at);
    return at;
}

}  // namespace veltra::app
