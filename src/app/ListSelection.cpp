#include "ListSelection.h"

#include <windowsx.h>
#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "playlist/Navigation.h"

namespace veltra::app {

bool ListSelection::TakeMouse(const MSG& msg) {
    if (msg.hwnd != names_.Handle()) return false;
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        break;
    case WM_RBUTTONUP:
        actions_.contextMenu(msg.pt);
        return true;
    default:
        return false;
    }
    names_.Tip().Hide();
    if (GetFocus() != names_.Handle()) SetFocus(names_.Handle());
    const std::ptrdiff_t row = names_.RowAt({GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
    Press(msg, row);
    return true;
}

void ListSelection::Press(const MSG& msg, std::ptrdiff_t row) {
    // The keys held with the click: the message's flags, and the thread's key state as the messages before
    // it left it.
    const bool ctrl = (msg.wParam & MK_CONTROL) != 0 || GetKeyState(VK_CONTROL) < 0;
    const bool shift = (msg.wParam & MK_SHIFT) != 0 || GetKeyState(VK_SHIFT) < 0;
    const bool right = msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONDBLCLK;
    if (row < 0) {
        // Below the last song: a plain click lets go of the selection, as a list does.
        if (!ctrl && !shift && !right) list_.Select(-1);
        return;
    }
    const auto at = static_cast<std::size_t>(row);
    if (right) {
        // The menu speaks of the selection the song is in, or of the song alone.
        if (list_.IsSelected(at)) {
            list_.FocusOn(at);
        } else {
            list_.Select(row);
        }
        return;
    }
    if (msg.message == WM_LBUTTONDBLCLK) {
        if (!ctrl && !shift) list_.Select(row);
        list_.FocusOn(at);
        actions_.play();
        return;
    }
    if (shift) {
        list_.SelectRange(at, ctrl);
        return;
    }
    if (ctrl) {
        list_.ToggleSelected(at);
        return;
    }
    if (!list_.IsSelected(at)) list_.Select(row);
    list_.FocusOn(at);
    // The press is a drag when the pointer leaves the system's drag rectangle with the button held
    // (DragDetect holds the pointer meanwhile); otherwise the click picks this one song.
    if (DragDetect(names_.Handle(), msg.pt)) {
        actions_.dragFrom(at);
    } else {
        list_.Select(row);
    }
}

bool ListSelection::TakeKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.hwnd != names_.Handle()) return false;
    if (GetKeyState(VK_MENU) < 0) return false;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if (msg.wParam == VK_SPACE) {
        if (ctrl) return false;  // Ctrl+Space is a command of the window
        const std::ptrdiff_t focus = list_.Focused();
        if (focus >= 0) {
            if (shift) {
                list_.SelectRange(static_cast<std::size_t>(focus), false);
            } else {
                list_.Select(focus);
            }
        }
        return true;
    }
    constexpr struct {
        WPARAM vk;
        NavigationKey key;
    } kListKeys[] = {{VK_UP, NavigationKey::Up},        {VK_DOWN, NavigationKey::Down},
                     {VK_HOME, NavigationKey::Home},    {VK_END, NavigationKey::End},
                     {VK_PRIOR, NavigationKey::PageUp}, {VK_NEXT, NavigationKey::PageDown}};
    const auto listKey = std::find_if(std::begin(kListKeys), std::end(kListKeys),
                                      [&](const auto& entry) { return entry.vk == msg.wParam; });
    if (listKey == std::end(kListKeys)) return false;
    const HWND view = names_.Handle();
    const PageInView shown{static_cast<std::size_t>(std::max(0, ListView_GetTopIndex(view))),
                           static_cast<std::size_t>(std::max(1, ListView_GetCountPerPage(view)))};
    const std::ptrdiff_t row = RowAfterKey(listKey->key, list_.Focused(), list_.Count(), shown);
    if (row < 0) return true;
    const auto at = static_cast<std::size_t>(row);
    if (shift) {
        list_.SelectRange(at, ctrl);
    } else if (ctrl) {
        list_.FocusOn(at);
    } else {
        list_.Select(row);
    }
    return true;
}

}  // namespace veltra::app
