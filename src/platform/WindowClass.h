#pragma once

// The program's own window classes: registered once per process however many windows are made of them,
// and a window procedure that hands each window's messages to the object it belongs to.

#include <windows.h>

namespace veltra::platform {

// Registers a class with only a procedure (no icon, cursor or background: its windows draw themselves),
// unless this module has it already. False when it is neither registered nor can be.
inline bool RegisterPlainClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    if (GetClassInfoExW(instance, name, &wc)) return true;
    wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0;
}

// The window procedure of a window that belongs to an Owner, passed as CreateWindowEx's last argument:
// from WM_NCCREATE on, the owner's Handle member holds the window and its Handler takes every message;
// before it, the system's default answers. Named inside the owner's own members, it may reach private ones.
template <typename Owner, HWND Owner::*Handle, LRESULT (Owner::*Handler)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK OwnedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        owner->*Handle = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!owner) return DefWindowProcW(hwnd, message, wParam, lParam);
    return (owner->*Handler)(message, wParam, lParam);
}

}  // namespace veltra::platform
