#pragma once

// The painted buttons as the keyboard and screen readers reach them. Tab goes from the list through the
// buttons that take clicks now and back to the list (Shift+Tab the other way); the focused button shows a
// dotted outline and Space or Enter clicks it when let go. A screen reader finds them as push buttons,
// through the window's accessible object, which this owns.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "Layout.h"
#include "ZoneAccessible.h"

namespace veltra::app {

class PaintedButtons final : private AccessibleButtons {
public:
    // Whether the zone's button takes clicks now, and its click.
    using Available = std::function<bool(HotZone)>;
    using Click = std::function<void(HotZone)>;

    PaintedButtons(const Dpi& dpi, Available available, Click click)
        : dpi_(dpi), available_(std::move(available)), click_(std::move(click)) {}
    PaintedButtons(const PaintedButtons&) = delete;
    PaintedButtons& operator=(const PaintedButtons&) = delete;

    // Once the window and its list exist; Disconnect before they go.
    void Connect(HWND window, const ListWindows& list);
    void Disconnect() { accessibility_.reset(); }

    // The window's messages about the keyboard focus, its keys while a button has the focus, a screen
    // reader's requests (WM_GETOBJECT) and its button presses (kPressButtonMessage); false for any other,
    // which the window's default then answers.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The button with the keyboard focus, -1 when the list (or nothing) has it.
    std::ptrdiff_t Focused() const { return focused_; }
    // From the list: Tab and Shift+Tab go on to the buttons; the list took the focus itself.
    void MoveFocus(bool back);
    void ListFocused() { Focus(-1); }
    // What may change whether a button takes clicks (or, for "< Dock", shows) changed: each button's rule
    // is asked again, and a screen reader told of those whose answer changed.
    void AvailabilityMayHaveChanged();
    void Paint(HDC dc) const;

private:
    void OnSetFocus();
    void OnKillFocus();
    // Tab, Space and Enter while a button has the focus; false for any other key.
    bool OnKey(WPARAM key, bool released);
    bool ButtonAvailable(std::size_t button) const { return available_(kButtons[button].zone); }
    void Focus(std::ptrdiff_t button);
    RECT Place(std::size_t button) const;
    RECT FocusPlace(std::size_t button) const;

    // AccessibleButtons
    std::size_t ButtonCount() const override { return std::size(kButtons); }
    AccessibleButton Button(std::size_t index) const override;
    std::ptrdiff_t FocusedButton() const override { return focused_; }
    void PressButton(std::size_t index) override;

    const Dpi& dpi_;
    Available available_;
    Click click_;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
    std::unique_ptr<WindowAccessibility> accessibility_;
    std::ptrdiff_t focused_ = -1;
    std::uint32_t availableTold_ = 0;  // bit i: button i took clicks when last asked
};

}  // namespace veltra::app
