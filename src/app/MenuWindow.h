#pragma once

// The hidden window "Menu": it owns the three popup menus and is never shown. It is created the first
// time a popup is needed and lives until the program ends.

#include <windows.h>

#include <array>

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

private:
    bool EnsureCreated();

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    std::array<platform::UniqueMenu, std::size(kPopups)> menus_;
};

}  // namespace veltra::app
