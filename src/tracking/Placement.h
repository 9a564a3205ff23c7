#pragma once

// What a tick of Timer1 does to the window for the player's placement. Pure: no window is touched here.
// Window positions and sizes, and the screen's size, are twips; the player's rectangle is pixels.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace veltra::tracking {

// The player's show state as GetWindowPlacement reports it.
enum ShowCmd : std::uint32_t {
    kShowHide = 0,       // SW_HIDE
    kShowNormal = 1,     // SW_SHOWNORMAL
    kShowMinimized = 2,  // SW_SHOWMINIMIZED
    kShowMaximized = 3,  // SW_SHOWMAXIMIZED
};

struct PixelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct TwipsPerPixel {
    double x = 15.0;
    double y = 15.0;
};

struct TwipsPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const TwipsPoint&, const TwipsPoint&) = default;
};

struct TwipsRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// A monitor of the desktop: all of it, and its work area (without the task bar), in twips. The main
// monitor's top-left is 0, 0; a monitor left of or above it has negative coordinates.
struct Monitor {
    TwipsRect area;
    TwipsRect work;
    int dpi = 0;  // its scale (96 = 100 %); 0 where unknown, taken as the window's own
};

// The design size of the window, which it takes while centred for a maximised player.
inline constexpr std::int32_t kCentreWidth = 4395;
inline constexpr std::int32_t kCentreHeight = 4740;

struct PlacementInput {
    bool placementRead = false;  // false also when no player window was found
    std::uint32_t showCmd = kShowNormal;
    // Whether the player is on the screen. A hidden window's placement still reports the state it would be
    // shown in (SW_SHOWNORMAL after ShowWindow(SW_HIDE)), so showCmd alone never tells that it is hidden.
    bool playerVisible = true;
    // Whether the desktop window manager keeps the player off the screen though it is visible (cloaked):
    // on another virtual desktop, or a suspended app's window. Windows keeps its style, rectangle and
    // painting then, so only this says that it does not show.
    bool playerCloaked = false;
    // Whether the player is on a virtual desktop other than the one the user sees, as the system's desktop
    // manager says; false where the system offers none. The window then goes with it, to stay beside it.
    bool playerOnOtherDesktop = false;
    // Whether the window is on another virtual desktop than the player; false where none are offered.
    bool desktopApart = false;
    // The player's restored rectangle, as reported: in workspace coordinates, which differ from the
    // screen's by a task bar at the top or the left, and the rectangle before a snap to half the screen.
    PixelRect normalPosition;
    // The player's visible frame on the screen now (without invisible resize borders), in screen
    // coordinates; what the window docks to. Unset where it could not be read: the restored rectangle then.
    std::optional<PixelRect> screenPosition;
    TwipsPerPixel scale;
    std::int32_t windowWidth = 0;  // the window's width in the normal state, which a placement sets first
    std::int32_t screenWidth = 0;  // the main screen, for centring when no monitors are known
    std::int32_t screenHeight = 0;
    // Every monitor. Empty when unknown: the desktop is then the main screen with its left edge at 0.
    std::span<const Monitor> monitors;
    bool Topped = false;
    std::int32_t centreWidth = kCentreWidth;
    std::int32_t centreHeight = kCentreHeight;
};

enum class WindowOpKind {
    ShowNormal,     // restored and visible
    ShowMinimized,  // minimised and visible (its bar)
    Hide,
    NotTopmost,        // leave the topmost band
    Topmost,           // enter the topmost band
    MoveSize,          // left, top, width, height in twips
    ToPlayersDesktop,  // onto the virtual desktop the player is on
};

struct WindowOp {
    WindowOpKind kind = WindowOpKind::MoveSize;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const WindowOp&, const WindowOp&) = default;
};

struct PlacementDecision {
    std::vector<WindowOp> ops;  // in the order they are applied
    bool Topped = false;
    bool timerOn = false;
    friend bool operator==(const PlacementDecision&, const PlacementDecision&) = default;
};

PlacementDecision DecidePlacement(const PlacementInput& in);

// A placement for a window drawn at the DPI of the monitor it is on, so that a move onto a monitor of another
// scale resizes it (WM_DPICHANGED): the monitor it lands on, and its scale, are chosen before the move, and
// the window is sized for that scale (widthAt: its width in pixels at a DPI). Where the window sized for
// the other scale would land on a monitor of its present scale again, it keeps its scale and is kept on
// the nearest monitor of that scale instead, so it never flips between the two from tick to tick.
struct ScaledPlacement {
    PlacementDecision decision;
    int dpi = 0;  // the scale the window has once the decision is applied
};
ScaledPlacement DecideScaledPlacement(const PlacementInput& in, int windowDpi,
                                      const std::function<std::int32_t(int dpi)>& widthAt);

// The monitor that shows most of the rectangle, or the nearest one when none shows any of it (as
// MonitorFromRect with MONITOR_DEFAULTTONEAREST chooses). Null when there are no monitors.
const Monitor* MonitorOf(const TwipsRect& rect, std::span<const Monitor> monitors);

// Nearest integer, halves to even, saturated to 32 bits.
std::int32_t RoundHalfEven(double value);

// Twips to pixels and back for a window call, with the given factor.
std::int32_t TwipsToPixels(std::int32_t twips, double twipsPerPixel);
std::int32_t PixelsToTwips(std::int32_t pixels, double twipsPerPixel);

// The window as it is right now, for skipping calls whose result it already has.
struct WindowNow {
    bool visible = true;
    bool minimized = false;
    bool maximized = false;
    bool topmost = false;
    std::int32_t left = 0;  // pixels
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// True when applying op (MoveSize already converted to pixels) would leave the window as it is.
bool AlreadyApplied(const WindowOp& pixelOp, const WindowNow& now);

}  // namespace veltra::tracking
