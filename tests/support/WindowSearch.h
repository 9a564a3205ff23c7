#pragma once

// Finding the windows of other processes and reading them, as any program can.

#include <windows.h>

#include <string>
#include <vector>

namespace veltra::test {

// The first visible top-level window of this class, of this caption and of process pid; a null class or
// caption, or a pid of 0, takes any.
HWND FindTopLevel(const wchar_t* className, const wchar_t* caption = nullptr, DWORD pid = 0);
// The popup menu that is open now, if any (a visible window of class #32768).
HWND OpenPopup();
// A visible dialog (#32770) with this caption, owned by process pid.
HWND FindDialog(const std::wstring& caption, DWORD pid);
std::wstring WindowText(HWND window);
std::wstring ClassOf(HWND window);
std::vector<HWND> Children(HWND parent);

}  // namespace veltra::test
