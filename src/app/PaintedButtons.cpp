/*
 * Keeps a keyboard focus for buttons that are only painted areas of one window: focused_ is an
 * index into kButtons, or -1 for the list. Tab leads through MoveFocus to Focus, which alone sets
 * that index, invalidates both outlines and tells the accessibility object. Clicks from keys and
 * from screen readers end in click_, once the button is found to be available. Connect must come
 * first, as it supplies the windows used here.
 */
#include "PaintedButtons.h"

#include "platform/Handles.h"
#include "platform/WindowIds.h"

namespace veltra::app {

void PaintedButtons::Connect(HWND window, const ListWindows& list) {
    window_ = window;
    list_ = list.list;
    accessibility_ = std::make_unique<WindowAccessibility>(window, list, static_cast<AccessibleButtons&>(*this));
    // The starting answers are recorded untold, so later only real changes are reported.
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        if (ButtonAvailable(i)) availableTold_ |= std::uint32_t{1} << i;
    }
}

bool PaintedButtons::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_SETFOCUS:
        OnSetFocus();
        return true;
    case WM_KILLFOCUS:
        OnKillFocus();
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
        return OnKey(wParam, message == WM_KEYUP);
    case WM_GETOBJECT:
        return accessibility_ && accessibility_->Answer(wParam, lParam, result);
    case kPressButtonMessage:
        // A screen reader's default action, run from the message loop.
        if (wParam < std::size(kButtons) && ButtonAvailable(wParam)) click_(kButtons[wParam].zone);
        return true;
    default:
        return false;
    }
}

// The keyboard moves the selection in the list, unless a button has the focus.
void PaintedButtons::OnSetFocus() {
    if (focused_ < 0) {
        SetFocus(list_);
    } else {
        Focus(focused_);
    }
}

void PaintedButtons::OnKillFocus() {
    // focused_ is kept, so the same button regains its outline when the window gets the keyboard
    // back.
    if (focused_ < 0) return;
    const RECT place = FocusPlace(static_cast<std::size_t>(focused_));
    InvalidateRect(window_, &place, FALSE);
}

RECT PaintedButtons::Place(std::size_t button) const {
    for (const ZonePlace& place : kHotZones) {
        if (place.zone == kButtons[button].zone) return dpi_.Scale(place.box);
    }
    return {};
}

// The outline around a focused button: one pixel outside its zone.
RECT PaintedButtons::FocusPlace(std::size_t button) const {
    RECT place = Place(button);
    InflateRect(&place, 1, 1);
    return place;
}

AccessibleButton PaintedButtons::Button(std::size_t index) const {
    RECT place = Place(index);
    // A RECT is converted as two points, from client to screen coordinates.
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&place), 2);
    const bool shown = kButtons[index].zone != HotZone::Dock || available_(HotZone::Dock);
    return {kButtons[index].name, place, ButtonAvailable(index), shown};
}

void PaintedButtons::PressButton(std::size_t index) { PostMessageW(window_, kPressButtonMessage, index, 0); }

void PaintedButtons::AvailabilityMayHaveChanged() {
    static_assert(std::size(kButtons) <= 32);
    if (!accessibility_) return;
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const std::uint32_t bit = std::uint32_t{1} << i;
        if (ButtonAvailable(i) == ((availableTold_ & bit) != 0)) continue;
        // With told bits 101, button 1 becoming available flips bit 010 and leaves 111.
        availableTold_ ^= bit;
        accessibility_->StateChanged(i);
    }
}

void PaintedButtons::MoveFocus(bool back) {
    const auto count = static_cast<std::ptrdiff_t>(std::size(kButtons));
    std::ptrdiff_t at = focused_;
    // The list is one more stop in the ring: with three buttons, forward goes -1, 0, 1, 2, -1.
    // Thus count + 1 steps reach the list from anywhere, even when no button is available.
    for (std::ptrdiff_t step = 0; step <= count; ++step) {
        at = back ? (at < 0 ? count - 1 : at - 1) : (at + 1 >= count ? -1 : at + 1);
        if (at < 0 || ButtonAvailable(static_cast<std::size_t>(at))) break;
    }
    Focus(at);
    if (at < 0) SetFocus(list_);
}

void PaintedButtons::Focus(std::ptrdiff_t button) {
    if (focused_ >= 0) {
        const RECT old = FocusPlace(static_cast<std::size_t>(focused_));
        InvalidateRect(window_, &old, FALSE);
    }
    // Set before SetFocus, which sends WM_SETFOCUS at once: OnSetFocus would hand the keyboard
    // back to the list if it still read -1.
    focused_ = button;
    if (button < 0) return;
    if (GetFocus() != window_) SetFocus(window_);
    const RECT place = FocusPlace(static_cast<std::size_t>(button));
    InvalidateRect(window_, &place, FALSE);
    if (accessibility_) accessibility_->FocusMoved(static_cast<std::size_t>(button));
}

// Space and Enter click when let go: a popup opened on the press would take the key's own release and
// characters as its input and close at once.
bool PaintedButtons::OnKey(WPARAM key, bool released) {
    if (focused_ < 0) return false;
    switch (key) {
    case VK_TAB:
        if (!released) MoveFocus(GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_SPACE:
    case VK_RETURN:
        if (released && ButtonAvailable(static_cast<std::size_t>(focused_))) click_(kButtons[focused_].zone);
        return true;
    default:
        return false;
    }
}

// A dotted outline in the skin's accent colour around the focused button, only while the window has
// the keyboard.
void PaintedButtons::Paint(HDC dc) const {
    if (focused_ < 0 || GetFocus() != window_) return;
    const RECT place = FocusPlace(static_cast<std::size_t>(focused_));
    LOGBRUSH colour = {BS_SOLID, kFocusColour, 0};
    platform::UniqueGdiObject pen(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &colour, 0, nullptr));
    platform::SelectedObject usePen(dc, pen.get());
    // Rectangle also fills its inside; the null brush leaves the button's picture visible.
    platform::SelectedObject noFill(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, place.left, place.top, place.right, place.bottom);
}

}  // namespace veltra::app
