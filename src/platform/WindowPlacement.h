#pragma once

// The Windows calls behind player tracking and title-bar dragging, with plain types. A window handle
// crosses as the HWND it is (WindowHandle); positions and sizes are pixels.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/WindowHandle.h"

namespace veltra::platform {

// A top-level window with this title (FindWindowW: any case, the first in z-order), or null.
WindowHandle FindTopLevelWindow(const std::wstring& title);

// True when the window exists and its title is exactly this one (same case). Reads the title the system
// keeps for the window, as FindWindowW does, without sending it a message.
bool HasTitle(WindowHandle window, const std::wstring& title);

struct WindowPlacementInfo {
    std::uint32_t showCmd = 0;
    // The restored rectangle, as reported.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// False when the placement cannot be read (always so for a null handle).
bool ReadWindowPlacement(WindowHandle window, WindowPlacementInfo& placement);

// How a top-level window is shown, from its style alone: whether it is visible (IsWindowVisible), and the
// show state GetWindowPlacement reports for it (SW_SHOWMINIMIZED for WS_MINIMIZE, as IsIconic;
// SW_SHOWMAXIMIZED for WS_MAXIMIZE, as IsZoomed; SW_SHOWNORMAL otherwise). One call into wineserver for
// another program's window under Wine, where the placement record costs three. False when the window
// does not exist.
struct ShowFacts {
    std::uint32_t showCmd = 0;
    bool visible = false;
};
bool ReadShowFacts(WindowHandle window, ShowFacts& facts);

// Whether the desktop window manager keeps the window off the screen though it is visible
// (DWMWA_CLOAKED): on another virtual desktop, or a suspended app's window. False where it cannot say.
bool IsCloaked(WindowHandle window);

// The virtual desktops of Windows 10 and 11 (IVirtualDesktopManager), where the system offers them. The
// thread must have initialised COM.
class VirtualDesktops {
public:
    VirtualDesktops();
    ~VirtualDesktops();
    VirtualDesktops(const VirtualDesktops&) = delete;
    VirtualDesktops& operator=(const VirtualDesktops&) = delete;

    bool Offered() const { return manager_ != nullptr; }
    // Whether the window is on a desktop other than the one the user sees. False where it cannot say.
    bool Elsewhere(WindowHandle window) const;
    // Whether the two windows are on different desktops. False where either cannot say.
    bool Apart(WindowHandle a, WindowHandle b) const;
    // Moves a window of this process onto the desktop of the other window.
    void MoveToDesktopOf(WindowHandle window, WindowHandle other) const;

private:
    struct Manager;
    std::unique_ptr<Manager> manager_;
};

// Out-of-context WinEvents of one top-level window of another thread: moved or sized, shown, hidden,
// cloaked, uncloaked, minimised or restored. onEvent runs on the thread that asked, from its message loop.
// Nothing where the system delivers none (the hooks could not be set).
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
};
std::unique_ptr<WindowEvents> WatchWindowEvents(WindowHandle window, std::function<void(WindowHandle)> onEvent);

struct ScreenSize {
    std::int32_t width = 0;  // pixels, primary screen
    std::int32_t height = 0;
};
ScreenSize ReadScreenSize();

struct ScreenRect {
    std::int32_t left = 0;  // pixels of the virtual screen: the main monitor's top-left is 0, 0
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};
struct MonitorAreas {
    ScreenRect area;
    ScreenRect work;  // without the task bar
    int dpi = 0;      // its effective DPI (GetDpiForMonitor); 0 where the system cannot say
};
// Every monitor of the desktop, the main one first.
std::vector<MonitorAreas> ReadMonitors();

// The window's frame as the user sees it on the screen now, in screen pixels: without the invisible resize
// borders of Windows 10 and 11 (DWMWA_EXTENDED_FRAME_BOUNDS), or its whole rectangle where the desktop
// window manager cannot say (GetWindowRect). False when neither can be read.
bool ReadVisibleFrame(WindowHandle window, ScreenRect& frame);

struct WindowFacts {
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool topmost = false;
    std::int32_t left = 0;  // screen pixels
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The width it has, or will have again, in the normal state (a minimised window's bar is narrower).
    std::int32_t restoredWidth = 0;
};
WindowFacts ReadWindowFacts(WindowHandle window);

enum class ShowState { Normal, Minimized, Hidden };
// Neither the normal nor the minimised state activates the window; both make it visible.
void ShowWindowState(WindowHandle window, ShowState state);

// Enters or leaves the topmost band; position and size stay, and the window is not activated.
void SetTopmost(WindowHandle window, bool topmost);

// Moves and sizes in one step, without changing the z-order or activating.
void MoveSizeWindow(WindowHandle window, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
// Moves only; size stays.
void MoveWindowTo(WindowHandle window, std::int32_t left, std::int32_t top);

void StartWindowTimer(WindowHandle window, unsigned id, unsigned milliseconds);
void StopWindowTimer(WindowHandle window, unsigned id);

}  // namespace veltra::platform
