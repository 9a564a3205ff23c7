#pragma once

// Following the player's main window (Timer1) and moving the window by its painted title bar.
// The window owns one PlayerTracking and forwards to it:
//   - WM_TIMER with id kTimer1Id            -> Timer1_Timer()
//   - press / move / release on lTitlebar   -> lTitlebar_MouseDown / _MouseMove / _MouseUp
//     (any button; the window holds pointer capture while a button is down; x and y are pixels from the
//     zone's top-left corner, negative or beyond the zone while captured)
//   - a click on the "< Dock" label          -> Dock_Click()
// and gives it a callback that shows (true) or hides (false) that label.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/WindowIds.h"
#include "platform/WindowPlacement.h"
#include "tracking/Drag.h"
#include "tracking/Placement.h"
#include "platform/WindowHandle.h"

namespace veltra::tracking {

class PlayerTracking {
public:
    // window: the HWND of frmMain. settingsPath: ProgramFolder() + L"Playlist.dat".
    PlayerTracking(WindowHandle window, std::wstring settingsPath, std::function<void(bool)> showDock);
    PlayerTracking(const PlayerTracking&) = delete;
    PlayerTracking& operator=(const PlayerTracking&) = delete;

    // Switches Timer1 on (100 ms); called once the window exists.
    void Start();

    void Timer1_Timer();
    // An event of the player's window (out-of-context WinEvents): placed at once, as by a tick.
    void OnPlayerEvent(WindowHandle window);

    void lTitlebar_MouseDown(int x, int y);
    void lTitlebar_MouseMove(int x, int y);
    void lTitlebar_MouseUp();

    void Dock_Click();

    // 1440 / the DPI of the monitor the window is on: the window's own scale, given at start and on every
    // DPI change. 15 (96 DPI) until then.
    void SetTwipsPerPixel(double twipsPerPixel);

    // The window's width in pixels at a DPI (its design size at that scale, with its frame), so that a tick
    // that puts it onto a monitor of another scale sizes it for that scale before the move.
    void SetWidthAt(std::function<std::int32_t(int dpi)> widthAt) { widthAt_ = std::move(widthAt); }
    // The place (screen pixels) a tick is moving the window to, while the move runs: a WM_DPICHANGED that
    // comes inside it keeps this place and size rather than the one the system suggests.
    const std::optional<PixelRect>& MovingTo() const { return movingTo_; }

    // The monitors were added, removed, moved or their work areas changed (WM_DISPLAYCHANGE,
    // WM_SETTINGCHANGE with SPI_SETWORKAREA): read anew, where a tick would only read them again unchanged.
    void OnDisplayChanged();

    static constexpr unsigned kTimer1Id = veltra::kTimer1Id;
    static constexpr unsigned kTimer1Interval = 100;  // milliseconds
    // Ticks between full look-ups of the player's window while the one found before still has its title.
    static constexpr unsigned kPlayerLookUpTicks = 10;

private:
    void SetTimer1(bool on);
    // One placement for this player (null when none was found), as a tick makes it.
    void Follow(WindowHandle player);
    // Listens to the events of this player's window (none for null), as long as it is the one followed.
    void WatchPlayer(WindowHandle player);
    std::wstring PlayerName() const;
    WindowHandle FindPlayer(const std::wstring& title);
    void Apply(const WindowOp& op, TwipsPerPixel scale);
    TwipsPoint WindowTopLeft() const;

    WindowHandle window_;
    std::wstring settingsPath_;
    std::function<void(bool)> showDock_;
    TwipsPerPixel scale_;
    std::vector<Monitor> monitors_;
    bool timer1On_ = false;
    // Set by a centring for a maximised player, cleared by the next normal placement.
    bool Topped_ = false;
    // The player's window as last looked up, and how many more ticks may take it without a look-up.
    WindowHandle player_ = nullptr;
    unsigned playerReuses_ = 0;
    // The player this tick follows, whose desktop the window may go to.
    WindowHandle following_ = nullptr;
    platform::VirtualDesktops desktops_;
    std::function<std::int32_t(int dpi)> widthAt_;
    std::optional<PixelRect> movingTo_;
    WindowHandle watched_ = nullptr;
    std::unique_ptr<platform::WindowEvents> playerEvents_;
    TitlebarDrag drag_;
};

}  // namespace veltra::tracking
