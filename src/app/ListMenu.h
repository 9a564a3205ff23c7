#pragma once

// The list's context menu (a right-click on the list, the Apps key or Shift+F10), made from the command
// table each time it opens: a command's caption with its key, greyed when it cannot run now, and Undo
// and Redo with the name of the step they would undo or redo.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "Commands.h"
#include "MenuWindow.h"

namespace veltra::app {

struct ListMenuState {
    std::function<bool(const Command&)> canRun;
    std::optional<StepLabel> undo;  // the step Undo would undo; none when nothing can be undone
    std::optional<StepLabel> redo;
    std::size_t selected = 0;  // songs selected: with more than one, the commands on them say how many
};

std::vector<MenuWindow::Line> ListMenuLines(std::span<const Command> commands, const ListMenuState& state);

// Where a menu opened from the keyboard shows: under the selected song while it is in view, else at the
// list's top-left corner; in screen pixels.
POINT KeyboardMenuPoint(HWND list, std::ptrdiff_t selected);

}  // namespace veltra::app
