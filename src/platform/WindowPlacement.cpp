#include "platform/WindowPlacement.h"

#include <windows.h>

#include <dwmapi.h>
#include <shobjidl.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/Handles.h"

namespace veltra::platform {

WindowHandle FindTopLevelWindow(const std::wstring& title) { return FindWindowW(nullptr, title.c_str()); }

bool HasTitle(WindowHandle window, const std::wstring& title) {
    if (window == nullptr) {
        return false;
    }
    // Room for one character more than the title, so that a longer title cannot pass for it.
    std::wstring text(title.size() + 2, L'\0');
    const int length = InternalGetWindowText(window, text.data(), static_cast<int>(text.size()));
    return length >= 0 && static_cast<std::size_t>(length) == title.size() &&
           std::wmemcmp(text.data(), title.data(), title.size()) == 0;
}

bool ReadWindowPlacement(WindowHandle window, WindowPlacementInfo& placement) {
    WINDOWPLACEMENT record = {};
    record.length = sizeof(record);
    if (window == nullptr || !GetWindowPlacement(window, &record)) {
        return false;
    }
    placement.showCmd = record.showCmd;
    placement.left = record.rcNormalPosition.left;
    placement.top = record.rcNormalPosition.top;
    placement.right = record.rcNormalPosition.right;
    placement.bottom = record.rcNormalPosition.bottom;
    return true;
}

// IsWindowVisible also looks at the window's parents; a top-level window has none but the desktop, so its
// WS_VISIBLE style is the whole answer, and under Wine reading it is one call into wineserver, not two.
bool ReadShowFacts(WindowHandle window, ShowFacts& facts) {
    if (window == nullptr) return false;
    SetLastError(ERROR_SUCCESS);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if (style == 0 && GetLastError() != ERROR_SUCCESS) return false;
    facts.visible = (style & WS_VISIBLE) != 0;
    facts.showCmd = (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    return true;
}

bool ReadVisibleFrame(WindowHandle window, ScreenRect& frame) {
    if (window == nullptr) return false;
    RECT rect{};
    if (FAILED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &rect, sizeof(rect))) &&
        !GetWindowRect(window, &rect)) {
        return false;
    }
    frame = {rect.left, rect.top, rect.right, rect.bottom};
    return true;
}

bool IsCloaked(WindowHandle window) {
    DWORD cloaked = 0;
    return window != nullptr && SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof(cloaked))) &&
           cloaked != 0;
}

struct VirtualDesktops::Manager {
    ComPtr<IVirtualDesktopManager> com;
};

VirtualDesktops::VirtualDesktops() {
    auto manager = std::make_unique<Manager>();
    if (SUCCEEDED(CoCreateInstance(__uuidof(VirtualDesktopManager), nullptr, CLSCTX_ALL,
                                   __uuidof(IVirtualDesktopManager), manager->com.put_void())) &&
        manager->com) {
        manager_ = std::move(manager);
    }
}

VirtualDesktops::~VirtualDesktops() = default;

bool VirtualDesktops::Elsewhere(WindowHandle window) const {
    BOOL onCurrent = TRUE;
    return manager_ && window && SUCCEEDED(manager_->com->IsWindowOnCurrentVirtualDesktop(window, &onCurrent)) &&
           !onCurrent;
}

bool VirtualDesktops::Apart(WindowHandle a, WindowHandle b) const {
    GUID first{};
    GUID second{};
    return manager_ && a && b && SUCCEEDED(manager_->com->GetWindowDesktopId(a, &first)) &&
           SUCCEEDED(manager_->com->GetWindowDesktopId(b, &second)) && first != GUID{} && second != GUID{} &&
           first != second;
}

void VirtualDesktops::MoveToDesktopOf(WindowHandle window, WindowHandle other) const {
    GUID desktop{};
    if (manager_ && SUCCEEDED(manager_->com->GetWindowDesktopId(other, &desktop)) && desktop != GUID{}) {
        manager_->com->MoveWindowToDesktop(window, desktop);
    }
}

namespace {

// The hooks of this thread and where their events go: a WinEventProc is told its hook, nothing of ours.
class HookedWindowEvents;
thread_local std::vector<HookedWindowEvents*> hookedOnThisThread;

class HookedWindowEvents final : public WindowEvents {
public:
    HookedWindowEvents(HWND window, std::function<void(WindowHandle)> onEvent)
        : window_(window), onEvent_(std::move(onEvent)) {
        DWORD process = 0;
        const DWORD thread = GetWindowThreadProcessId(window, &process);
        // Two ranges: minimise start and end, and the object events from shown to uncloaked (the events
        // between are filtered out below by what they name).
        minimize_ = SetWinEventHook(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND, nullptr, Proc, process,
                                    thread, WINEVENT_OUTOFCONTEXT);
        objects_ = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_UNCLOAKED, nullptr, Proc, process, thread,
                                   WINEVENT_OUTOFCONTEXT);
        hookedOnThisThread.push_back(this);
    }
    ~HookedWindowEvents() override {
        if (minimize_) UnhookWinEvent(minimize_);
        if (objects_) UnhookWinEvent(objects_);
        std::erase(hookedOnThisThread, this);
    }
    bool Hooked() const { return minimize_ && objects_; }

private:
    static void CALLBACK Proc(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
        if (object != OBJID_WINDOW || child != CHILDID_SELF) return;
        switch (event) {
        case EVENT_OBJECT_SHOW:
        case EVENT_OBJECT_HIDE:
        case EVENT_OBJECT_LOCATIONCHANGE:
        case EVENT_OBJECT_CLOAKED:
        case EVENT_OBJECT_UNCLOAKED:
        case EVENT_SYSTEM_MINIMIZESTART:
        case EVENT_SYSTEM_MINIMIZEEND:
            break;
        default:
            return;
        }
        for (HookedWindowEvents* hooked : hookedOnThisThread) {
            if ((hook == hooked->minimize_ || hook == hooked->objects_) && window == hooked->window_) {
                hooked->onEvent_(window);
                return;
            }
        }
    }

    HWND window_;
    std::function<void(WindowHandle)> onEvent_;
    HWINEVENTHOOK minimize_ = nullptr;
    HWINEVENTHOOK objects_ = nullptr;
};

}  // namespace

std::unique_ptr<WindowEvents> WatchWindowEvents(WindowHandle window, std::function<void(WindowHandle)> onEvent) {
    auto events = std::make_unique<HookedWindowEvents>(window, std::move(onEvent));
    if (!events->Hooked()) return nullptr;
    return events;
}

ScreenSize ReadScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

namespace {

// GetDpiForMonitor (shcore.dll, Windows 8.1 on), found at run time; 0 where it is missing or fails.
int MonitorDpi(HMONITOR monitor) {
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor = [] {
        HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    UINT x = 0;
    UINT y = 0;
    if (!getDpiForMonitor || FAILED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y))) return 0;
    return static_cast<int>(x);
}

}  // namespace

std::vector<MonitorAreas> ReadMonitors() {
    std::vector<MonitorAreas> monitors;
    const auto add = [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL {
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        if (!GetMonitorInfoW(monitor, &info)) return TRUE;
        const auto rect = [](const RECT& r) { return ScreenRect{r.left, r.top, r.right, r.bottom}; };
        auto& found = *reinterpret_cast<std::vector<MonitorAreas>*>(list);
        const MonitorAreas areas = {rect(info.rcMonitor), rect(info.rcWork), MonitorDpi(monitor)};
        if (info.dwFlags & MONITORINFOF_PRIMARY) {
            found.insert(found.begin(), areas);
        } else {
            found.push_back(areas);
        }
        return TRUE;
    };
    EnumDisplayMonitors(nullptr, nullptr, add, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

WindowFacts ReadWindowFacts(WindowHandle window) {
    const HWND hwnd = window;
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

void ShowWindowState(WindowHandle window, ShowState state) {
    switch (state) {
    case ShowState::Normal:
        ShowWindow(window, SW_SHOWNOACTIVATE);
        break;
    case ShowState::Minimized:
        ShowWindow(window, SW_SHOWMINNOACTIVE);
        break;
    case ShowState::Hidden:
        ShowWindow(window, SW_HIDE);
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

void SetTopmost(WindowHandle window, bool topmost) {
    const HWND hwnd = window;
    const HWND band = topmost ? HWND_TOPMOST : HWND_NOTOPMOST;
    // Called from the tracking's tick: without SWP_NOACTIVATE the call would activate the window, taking the
    // keyboard from the player (or, under the foreground lock, flashing the task bar button).
    constexpr UINT kFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    SetWindowPos(hwnd, band, 0, 0, 0, 0, kFlags);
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
    SetWindowPos(hwnd, band, 0, 0, 0, 0, kFlags);
    for (HWND popup : owned) {
        SetWindowLongPtrW(popup, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hwnd));
    }
}

void MoveSizeWindow(WindowHandle window, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveWindowTo(WindowHandle window, std::int32_t left, std::int32_t top) {
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StartWindowTimer(WindowHandle window, unsigned id, unsigned milliseconds) {
    SetTimer(window, id, milliseconds, nullptr);
}

void StopWindowTimer(WindowHandle window, unsigned id) { KillTimer(window, id); }

}  // namespace veltra::platform
