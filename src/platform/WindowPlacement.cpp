#include "platform/WindowPlacement.h"

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace veltra::platform {

namespace {

HWND Hwnd(void* window) { return static_cast<HWND>(window); }

}  // namespace

void* FindTopLevelWindow(const std::wstring& title) { return FindWindowW(nullptr, title.c_str()); }

bool HasTitle(void* window, const std::wstring& title) {
    if (window == nullptr) {
        return false;
    }
    // Room for one character more than the title, so that a longer title cannot pass for it.
    std::wstring text(title.size() + 2, L'\0');
    const int length = InternalGetWindowText(Hwnd(window), text.data(), static_cast<int>(text.size()));
    return length >= 0 && static_cast<std::size_t>(length) == title.size() &&
           std::wmemcmp(text.data(), title.data(), title.size()) == 0;
}

bool ReadWindowPlacement(void* window, WindowPlacementInfo& placement) {
    WINDOWPLACEMENT record = {};
    record.length = sizeof(record);
    if (window == nullptr || !GetWindowPlacement(Hwnd(window), &record)) {
        return false;
    }
    placement.showCmd = record.showCmd;
    placement.left = record.rcNormalPosition.left;
    placement.top = record.rcNormalPosition.top;
    placement.right = record.rcNormalPosition.right;
    placement.bottom = record.rcNormalPosition.bottom;
    return true;
}

TwipsPerPixel ReadTwipsPerPixel() {
    TwipsPerPixel metrics;
    if (HDC screen = GetDC(nullptr)) {
        const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
        const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        if (dpiX > 0 && dpiY > 0) {
            metrics.twipsPerPixelX = 1440.0 / dpiX;
            metrics.twipsPerPixelY = 1440.0 / dpiY;
        }
    }
    return metrics;
}

ScreenSize ReadScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

WindowFacts ReadWindowFacts(void* window) {
    const HWND hwnd = Hwnd(window);
    WindowFacts facts;
    facts.visible = IsWindowVisible(hwnd) != FALSE;
    facts.minimized = IsIconic(hwnd) != FALSE;
    facts.maximized = IsZoomed(hwnd) != FALSE;
    facts.topmost = (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    facts.left = rect.left;
    facts.top = rect.top;
    facts.width = rect.right - rect.left;
    facts.height = rect.bottom - rect.top;
    facts.restoredWidth = facts.width;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if ((facts.minimized || facts.maximized) && GetWindowPlacement(hwnd, &placement)) {
        facts.restoredWidth = placement.rcNormalPosition.right - placement.rcNormalPosition.left;
    }
    return facts;
}

void ShowWindowState(void* window, ShowState state) {
    switch (state) {
    case ShowState::Normal:
        ShowWindow(Hwnd(window), SW_SHOWNOACTIVATE);
        break;
    case ShowState::Minimized:
        ShowWindow(Hwnd(window), SW_SHOWMINNOACTIVE);
        break;
    case ShowState::Hidden:
        ShowWindow(Hwnd(window), SW_HIDE);
        break;
    }
}

namespace {

bool IsTopmost(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The top-level windows of the window's thread that it owns (a tooltip, for instance).
std::vector<HWND> OwnedWindows(HWND owner) {
    struct Search {
        HWND owner;
        std::vector<HWND> found;
    } search{owner, {}};
    EnumThreadWindows(
        GetWindowThreadProcessId(owner, nullptr),
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (GetWindow(hwnd, GW_OWNER) == s->owner) {
                s->found.push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

void SetTopmost(void* window, bool topmost) {
    const HWND hwnd = Hwnd(window);
    const HWND band = topmost ? HWND_TOPMOST : HWND_NOTOPMOST;
    SetWindowPos(hwnd, band, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    if (IsTopmost(hwnd) == topmost) {
        return;
    }
    // Wine links a window that owns popups (our tooltip) right below the last of them and takes the band
    // of the window under it, so it may stay out of the topmost band. Without owned windows for the
    // moment of the call it goes to the top of the band, and the popups, owned again, follow it there.
    const std::vector<HWND> owned = OwnedWindows(hwnd);
    for (HWND popup : owned) {
        SetWindowLongPtrW(popup, GWLP_HWNDPARENT, 0);
    }
    SetWindowPos(hwnd, band, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    for (HWND popup : owned) {
        SetWindowLongPtrW(popup, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hwnd));
    }
}

void MoveSizeWindow(void* window, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    SetWindowPos(Hwnd(window), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveWindowTo(void* window, std::int32_t left, std::int32_t top) {
    SetWindowPos(Hwnd(window), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StartWindowTimer(void* window, unsigned id, unsigned milliseconds) {
    SetTimer(Hwnd(window), id, milliseconds, nullptr);
}

void StopWindowTimer(void* window, unsigned id) { KillTimer(Hwnd(window), id); }

}  // namespace veltra::platform
