/*
 * Searches the desktop by passing callbacks to the system's window enumeration. The LPARAM carries
 * a pointer to a local Search or vector, which is valid because the enumeration finishes before
 * the call returns. Windows may close in the meantime, so a returned handle is a snapshot.
 */
#include "support/WindowSearch.h"

#include <iterator>

namespace veltra::test {

namespace {

struct Search {
    const wchar_t* className;
    const wchar_t* caption;
    DWORD pid;
    HWND found;
};

// TRUE moves on to the next window and FALSE ends the enumeration, so the first match in the
// system's order is kept.
BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto& want = *reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(window) || (want.className && ClassOf(window) != want.className)) return TRUE;
    if (want.caption && WindowText(window) != want.caption) return TRUE;
    if (want.pid) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid != want.pid) return TRUE;
    }
    want.found = window;
    return FALSE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

}  // namespace

HWND FindTopLevel(const wchar_t* className, const wchar_t* caption, DWORD pid) {
    Search search{className, caption, pid, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND OpenPopup() { return FindTopLevel(L"#32768"); }

HWND FindDialog(const std::wstring& caption, DWORD pid) { return FindTopLevel(L"#32770", caption.c_str(), pid); }

std::wstring WindowText(HWND window) {
    // Holds 511 characters and the terminator. A longer caption is cut, and a failed call leaves
    // an empty string.
    wchar_t text[512] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

// EnumChildWindows also visits the children of children, so the result holds all descendants.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

}  // namespace veltra::test
