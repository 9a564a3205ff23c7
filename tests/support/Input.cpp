/*
 * Turns clicks, keys and text into SendInput events, and runs a helper process for file drags.
 * Mouse helpers build on MouseEvent, which places the pointer by absolute coordinates, while
 * chords collect their events in a vector and send them as one batch. The pauses between calls
 * give the receiving window time to react, so changing them alters the timing callers see.
 */
#include "support/Input.h"

#include "support/Process.h"
#include "support/TestWindow.h"

#ifndef VELTRA_DROP_SOURCE
#error VELTRA_DROP_SOURCE names the program that drags files like the shell
#endif

namespace veltra::test {

namespace {

INPUT KeyInput(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void SendKey(WORD vk, bool up) {
    INPUT input = KeyInput(vk, up);
    SendInput(1, &input, sizeof(input));
}

}  // namespace

void MouseEvent(DWORD flags, POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Rounds up so that the system's truncating conversion lands on the same pixel. At width 1920,
    // x = 100 becomes 3414, which maps back to 100; rounding down would give 3413 and pixel 99.
    // The 64-bit product avoids overflow.
    input.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
    input.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

void MoveMouse(POINT screen) {
    MouseEvent(0, screen);
    Sleep(20);
}

void MouseButton(DWORD flag) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    SendInput(1, &input, sizeof(input));
    Sleep(40);
}

void Click(POINT screen, bool right) {
    MoveMouse(screen);
    MouseEvent(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, screen);
    Sleep(10);
    MouseEvent(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, screen);
}

void ClickWithKeys(POINT screen, std::initializer_list<WORD> held) {
    MoveMouse(screen);
    std::vector<INPUT> inputs;
    // Carries no coordinates and no move flag, so the button acts where MoveMouse left the
    // pointer.
    const auto button = [&](DWORD flag) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        inputs.push_back(input);
    };
    for (const WORD vk : held) inputs.push_back(KeyInput(vk, false));
    button(MOUSEEVENTF_LEFTDOWN);
    button(MOUSEEVENTF_LEFTUP);
    for (const WORD vk : held) inputs.push_back(KeyInput(vk, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void DoubleClick(POINT screen) {
    Click(screen);
    Sleep(50);
    Click(screen);
}

void TapKey(WORD vk) {
    SendKey(vk, false);
    SendKey(vk, true);
}

void PressKey(WORD vk, bool alt) {
    if (alt) SendKey(VK_MENU, false);
    SendKey(vk, false);
    SendKey(vk, true);
    if (alt) SendKey(VK_MENU, true);
    Sleep(20);
}

int RunDropSource(POINT screen, const std::vector<std::wstring>& items) {
    std::wstring arguments = std::to_wstring(screen.x) + L" " + std::to_wstring(screen.y);
    // The quotes keep a path with spaces together as one argument.
    for (const auto& item : items) arguments += L" \"" + item + L"\"";
    ChildProcess source;
    if (!source.Start(WindowsPathOf(VELTRA_DROP_SOURCE), arguments)) return -1;
    // The drop target may be a window of this thread: its messages keep flowing while the drag goes on.
    PumpUntil([&] { return !source.Running(); }, std::chrono::seconds(30));
    // The pumping above did the waiting, so this only collects the exit code; having none gives
    // -1.
    const auto code = source.WaitForExit(std::chrono::milliseconds(0));
    return code ? static_cast<int>(*code) : -1;
}

bool DropFiles(POINT screen, const std::vector<std::wstring>& paths) {
    const int code = RunDropSource(screen, paths);
    // A taken drop adds 10 to the base of 100, so a copy (effect 1) gives 111. A refused drop
    // stays below 110, and -1 fails too.
    return code >= 110 && code < 120;
}

}  // namespace veltra::test

namespace veltra::test {

void TapChord(std::initializer_list<WORD> held, WORD vk) {
    std::vector<INPUT> inputs;
    for (WORD key : held) inputs.push_back(KeyInput(key, false));
    inputs.push_back(KeyInput(vk, false));
    inputs.push_back(KeyInput(vk, true));
    // Releases in reverse order: for Ctrl and Shift held, Shift goes up before Ctrl, after vk
    // itself.
    for (auto key = std::rbegin(held); key != std::rend(held); ++key) inputs.push_back(KeyInput(*key, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void PressChord(std::initializer_list<WORD> held, WORD vk) {
    TapChord(held, vk);
    Sleep(20);
}

void TypeText(const std::wstring& text) {
    // Sends each UTF-16 unit as its own down and up pair, so a character outside the basic plane
    // arrives as two surrogate halves. wVk stays 0, as KEYEVENTF_UNICODE requires.
    for (wchar_t c : text) {
        INPUT input[2]{};
        for (int i = 0; i < 2; ++i) {
            input[i].type = INPUT_KEYBOARD;
            input[i].ki.wScan = c;
            input[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, input, sizeof(INPUT));
        Sleep(20);
    }
}

}  // namespace veltra::test
