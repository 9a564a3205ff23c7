#pragma once

// What a screen reader finds in the window: the painted buttons as push buttons with their names, places,
// states and default action (Microsoft Active Accessibility), beside the list, which keeps the list
// view's own accessibility. Answers WM_GETOBJECT for the window's client area.

#include <windows.h>
#include <oleacc.h>

#include <cstddef>

namespace veltra::app {

struct AccessibleButton {
    const wchar_t* name;
    RECT screen;     // where it is on the screen
    bool available;  // takes clicks now
    bool shown;      // on the window now ("< Dock" only while it shows)
};

// The window the buttons belong to. Called on the window's thread only.
class AccessibleButtons {
public:
    virtual std::size_t ButtonCount() const = 0;
    virtual AccessibleButton Button(std::size_t index) const = 0;
    // The button that has the keyboard focus, or -1 when the list (or nothing) has it.
    virtual std::ptrdiff_t FocusedButton() const = 0;
    // The button's click, run later from the message loop: a popup must not open inside a client's call.
    virtual void PressButton(std::size_t index) = 0;

protected:
    ~AccessibleButtons() = default;
};

// The windows of the song list: the list view, the frame it shows in (its place as seen) and its scroll
// bar, which answers for itself as a scroll bar.
struct ListWindows {
    HWND list;
    HWND frame;
    HWND bar;
};

// The window's accessible object. Clients may hold it after the window has gone; Disconnect then makes
// every call fail as a gone object's calls do.
class ZoneAccessible;

class WindowAccessibility {
public:
    WindowAccessibility(HWND window, const ListWindows& list, AccessibleButtons& buttons);
    ~WindowAccessibility();
    WindowAccessibility(const WindowAccessibility&) = delete;
    WindowAccessibility& operator=(const WindowAccessibility&) = delete;

    // WM_GETOBJECT; false when the request is not for the client area (the default answers it then).
    bool Answer(WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Tells assistive technology that the focus moved to the button (the list tells its own).
    void FocusMoved(std::size_t button);
    // Tells assistive technology that a button's state or place changed.
    void StateChanged(std::size_t button);

    // The child id of a button: the list is child 1, the buttons follow, then the list's scroll bar.
    static LONG ChildId(std::size_t button) { return static_cast<LONG>(button) + 2; }

private:
    HWND window_;
    ZoneAccessible* object_ = nullptr;
};

}  // namespace veltra::app
