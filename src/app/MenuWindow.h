#pragma once

// The hidden window "Menu": it owns the three popup menus and is never shown. It is created the first
// time a popup is needed and lives until the program ends.

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "Layout.h"
#include "platform/Handles.h"

namespace veltra::app {

class MenuWindow {
public:
    explicit MenuWindow(HINSTANCE instance) : instance_(instance) {}
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;
    ~MenuWindow();

    // Shows the popup with its top-left corner at `at` (client pixels of `over`, already scaled) and
    // waits until it closes. Returns the command chosen with the left button or its access key, 0 for
    // none. The popup tracks input for `over`, the window the user clicked.
    UINT Track(Popup popup, HWND over, POINT at);

    // One line of the list's context menu as it shows now.
    struct Line {
        UINT command;          // 0: a separator line
        std::wstring caption;  // with its key after a tab
        bool enabled;
        std::vector<Line> submenu;  // when not empty, the line opens these (command unused)
    };
    // Shows the lines as a context menu at a screen point and waits until it closes; the command
    // chosen with either button or its access key, 0 for none.
    UINT TrackContext(const std::vector<Line>& lines, HWND over, POINT screen);

private:
    bool EnsureCreated();

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    std::array<platform::UniqueMenu, std::size(kPopups)> menus_;
};

}  // namespace veltra::app
