#pragma once

// Input the way a person gives it: mouse and keys through the system's input queue (SendInput), so that
// hit-testing, capture, focus and menus are the real ones; and files dragged from a second process.

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace veltra::test {

// One mouse event at a screen point (the pointer moves there with it, and the buttons in flags change),
// sent with no pause after.
void MouseEvent(DWORD flags, POINT screen);
// Moves the pointer to a screen point.
void MoveMouse(POINT screen);
// Presses or releases a mouse button where the pointer is (MOUSEEVENTF_LEFTDOWN and the like).
void MouseButton(DWORD flag);
void Click(POINT screen, bool right = false);
void DoubleClick(POINT screen);
// A left click at a screen point with the keys held (Shift, Ctrl): the pointer moves there first, then the
// keys go down and up around the button in one SendInput call, so that no pointer move comes between them
// (Wine's X11 driver answers one with the X server's own modifier keys, none held). No pause after.
void ClickWithKeys(POINT screen, std::initializer_list<WORD> held);
// A key pressed and released, with Alt held around it when asked, and a short pause for it to arrive.
void PressKey(WORD vk, bool alt = false);
// A key pressed and released with no pause after, for timing what follows it.
void TapKey(WORD vk);
// vk pressed and released while the modifier keys are held down, in one SendInput call, so no other input
// comes between its keys; TapChord makes no pause after, for timing what follows it.
void PressChord(std::initializer_list<WORD> held, WORD vk);
void TapChord(std::initializer_list<WORD> held, WORD vk);
// The text typed as characters (KEYEVENTF_UNICODE), whatever the keyboard layout.
void TypeText(const std::wstring& text);

// Runs the drop-source helper (built beside the tests) to drag items (file paths, or "--text" and a text)
// onto a screen point the way the shell does, dispatching this thread's messages meanwhile. Its exit code:
// 100, plus 10 when the target took the drop, plus the effect it showed; -1 when it did not run.
int RunDropSource(POINT screen, const std::vector<std::wstring>& items);
// Files dropped from a second process; true when the target took them.
bool DropFiles(POINT screen, const std::vector<std::wstring>& paths);

}  // namespace veltra::test
