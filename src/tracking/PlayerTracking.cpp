#include "tracking/PlayerTracking.h"

#include <string>
#include <utility>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/WindowPlacement.h"
#include "tracking/IniText.h"

namespace veltra::tracking {

PlayerTracking::PlayerTracking(WindowHandle window, std::wstring settingsPath, std::function<void(bool)> showDock)
    : window_(window), settingsPath_(std::move(settingsPath)), showDock_(std::move(showDock)) {
    OnDisplayChanged();
}

void PlayerTracking::SetTwipsPerPixel(double twipsPerPixel) {
    if (scale_.x == twipsPerPixel && scale_.y == twipsPerPixel) return;
    const TwipsPerPixel old = scale_;
    scale_ = {twipsPerPixel, twipsPerPixel};
    OnDisplayChanged();  // the monitors are kept in twips
    // A drag goes on from where the window is now, in twips of the new scale, with the grabbed point of
    // the title bar, which scaled with the window, in pixels of the new scale.
    if (drag_.Dragging()) {
        const TwipsPoint place = WindowTopLeft();
        drag_.Rescale(old, scale_, place.x, place.y);
    }
}

void PlayerTracking::OnDisplayChanged() {
    monitors_.clear();
    const auto twips = [this](const platform::ScreenRect& r) {
        return TwipsRect{PixelsToTwips(r.left, scale_.x), PixelsToTwips(r.top, scale_.y),
                         PixelsToTwips(r.right, scale_.x), PixelsToTwips(r.bottom, scale_.y)};
    };
    for (const platform::MonitorAreas& monitor : platform::ReadMonitors()) {
        monitors_.push_back({twips(monitor.area), twips(monitor.work), monitor.dpi});
    }
}

void PlayerTracking::Start() { SetTimer1(true); }

void PlayerTracking::SetTimer1(bool on) {
    if (on == timer1On_) {
        return;  // a running timer keeps its rhythm; switching it costs two calls into wineserver
    }
    timer1On_ = on;
    if (on) {
        platform::StartWindowTimer(window_, kTimer1Id, kTimer1Interval);
    } else {
        platform::StopWindowTimer(window_, kTimer1Id);
    }
}

void PlayerTracking::Timer1_Timer() {
    const std::wstring title = PlayerName();
    // Timer1 counts as off from here to the end of the tick: nothing in a tick lets messages through, so
    // no tick starts inside another, and the running timer is stopped only when the tick leaves it off.
    // An empty title names no player: looking it up would find some untitled window and follow that.
    const WindowHandle player = title.empty() ? nullptr : FindPlayer(title);
    WatchPlayer(player);
    Follow(player);
}

// The player's window moved, was shown, hidden, cloaked, uncloaked, minimised or restored: the window
// follows at once, in the same frame, as a tick would. Only while tracking runs (Timer1 on), and only for the
// window the last tick found; the tick still finds a player that comes and goes.
void PlayerTracking::OnPlayerEvent(WindowHandle window) {
    if (!timer1On_ || window == nullptr || window != watched_) return;
    Follow(window);
}

void PlayerTracking::WatchPlayer(WindowHandle player) {
    if (player == watched_) return;
    watched_ = player;
    playerEvents_.reset();
    if (player) playerEvents_ = platform::WatchWindowEvents(player, [this](WindowHandle w) { OnPlayerEvent(w); });
}

void PlayerTracking::Follow(WindowHandle player) {
    PlacementInput in;
    in.scale = scale_;
    in.Topped = Topped_;
    in.monitors = monitors_;
    // The show state comes from the player's style and the place from its frame on the screen, where the
    // placement record would cost three calls into wineserver a tick under Wine and give the restored
    // rectangle in workspace coordinates, which the window does not dock to. The record is read only
    // where the frame cannot be.
    platform::ShowFacts shown;
    in.placementRead = platform::ReadShowFacts(player, shown);
    if (in.placementRead) {
        in.showCmd = shown.showCmd;
        in.playerVisible = shown.visible;
        // A player on another virtual desktop keeps WS_VISIBLE and its rectangle; only its cloak says it
        // is not on the screen. Where the system says which desktop it is on, the window goes along.
        in.playerCloaked = in.playerVisible && platform::IsCloaked(player);
        in.playerOnOtherDesktop = in.playerCloaked && desktops_.Elsewhere(player);
        in.desktopApart = (!in.playerCloaked || in.playerOnOtherDesktop) && desktops_.Apart(window_, player);
        // The frame is read only where a placement is made from it: not for a hidden or minimised player,
        // nor while the window stays centred over a maximised one.
        const bool placing = in.showCmd == kShowNormal || (in.showCmd == kShowMaximized && !Topped_);
        platform::ScreenRect frame;
        platform::WindowPlacementInfo placement;
        if (in.playerVisible && (!in.playerCloaked || in.playerOnOtherDesktop) && placing) {
            if (platform::ReadVisibleFrame(player, frame)) {
                in.screenPosition = PixelRect{frame.left, frame.top, frame.right, frame.bottom};
            } else if (platform::ReadWindowPlacement(player, placement)) {
                in.normalPosition = {placement.left, placement.top, placement.right, placement.bottom};
            } else {
                in.placementRead = false;
            }
        }
    }
    // The width the window has once it is set to the normal state, which comes first in a placement.
    in.windowWidth = PixelsToTwips(platform::ReadWindowFacts(window_).restoredWidth, scale_.x);
    if (in.placementRead && in.showCmd == kShowMaximized && monitors_.empty()) {
        // Only the centring needs the screen's size, and under Wine asking for it costs a registry look-up.
        const platform::ScreenSize screen = platform::ReadScreenSize();
        in.screenWidth = PixelsToTwips(screen.width, scale_.x);
        in.screenHeight = PixelsToTwips(screen.height, scale_.y);
    }

    // The monitor the window lands on, and its scale, are chosen before the move: a move onto a monitor of
    // another scale brings WM_DPICHANGED inside the call, and the window is already sized for it then.
    const int windowDpi = RoundHalfEven(1440.0 / scale_.x);
    const PlacementDecision decision =
        widthAt_ ? DecideScaledPlacement(in, windowDpi, widthAt_).decision : DecidePlacement(in);
    Topped_ = decision.Topped;
    following_ = player;
    // Every op in the pixels of the scale the tick decided in, which a DPI change inside a move changes.
    const TwipsPerPixel tickScale = scale_;
    for (const WindowOp& op : decision.ops) {
        Apply(op, tickScale);
    }
    SetTimer1(decision.timerOn);
}

// Playlist.dat is read anew on every tick, so editing it switches players at the next tick without a
// restart. One open, read and close, parsed here as GetPrivateProfileStringW would parse it; under Wine that
// call also looks the file up in the registry's INI mapping and reads the file's time.
std::wstring PlayerTracking::PlayerName() const {
    std::string bytes;
    if (!platform::ReadWholeFile(settingsPath_, bytes)) {
        return {};
    }
    return IniValue(bytes, L"Player", L"Name", platform::FromAnsi, platform::FromUtf8);
}

// FindWindowW walks the top-level windows from the top and, under Wine, asks wineserver for the title of
// each window of another process until it meets the player: two calls or more per tick. The window found
// before is taken again while it still exists and still has exactly the title read this tick (one call);
// a window that FindWindowW finds has that title in some case, so it is one FindWindowW could return. With
// two windows of the same title FindWindowW gives the upper one; the full look-up every kPlayerLookUpTicks
// ticks brings the playlist to that one within a second.
WindowHandle PlayerTracking::FindPlayer(const std::wstring& title) {
    if (playerReuses_ > 0 && platform::HasTitle(player_, title)) {
        --playerReuses_;
        return player_;
    }
    player_ = platform::FindTopLevelWindow(title);
    playerReuses_ = player_ != nullptr ? kPlayerLookUpTicks - 1 : 0;
    return player_;
}

// Each call is made only when the window, as it is right now, differs from its result: a tick beside a
// still player then costs a few reads, while a window moved by other means still goes back at once.
void PlayerTracking::Apply(const WindowOp& op, TwipsPerPixel scale) {
    WindowOp pixelOp = op;
    if (op.kind == WindowOpKind::MoveSize) {
        pixelOp.left = TwipsToPixels(op.left, scale.x);
        pixelOp.top = TwipsToPixels(op.top, scale.y);
        pixelOp.width = TwipsToPixels(op.width, scale.x);
        pixelOp.height = TwipsToPixels(op.height, scale.y);
    }
    const platform::WindowFacts facts = platform::ReadWindowFacts(window_);
    const WindowNow now{facts.visible, facts.minimized, facts.maximized, facts.topmost,
                        facts.left,    facts.top,       facts.width,     facts.height};
    if (AlreadyApplied(pixelOp, now)) {
        return;
    }
    switch (op.kind) {
    case WindowOpKind::ShowNormal:
        platform::ShowWindowState(window_, platform::ShowState::Normal);
        break;
    case WindowOpKind::ShowMinimized:
        platform::ShowWindowState(window_, platform::ShowState::Minimized);
        break;
    case WindowOpKind::Hide:
        platform::ShowWindowState(window_, platform::ShowState::Hidden);
        break;
    case WindowOpKind::NotTopmost:
        platform::SetTopmost(window_, false);
        break;
    case WindowOpKind::Topmost:
        platform::SetTopmost(window_, true);
        break;
    case WindowOpKind::MoveSize:
        movingTo_ = PixelRect{pixelOp.left, pixelOp.top, pixelOp.left + pixelOp.width, pixelOp.top + pixelOp.height};
        platform::MoveSizeWindow(window_, pixelOp.left, pixelOp.top, pixelOp.width, pixelOp.height);
        movingTo_.reset();
        break;
    case WindowOpKind::ToPlayersDesktop:
        desktops_.MoveToDesktopOf(window_, following_);
        break;
    }
}

TwipsPoint PlayerTracking::WindowTopLeft() const {
    const platform::WindowFacts facts = platform::ReadWindowFacts(window_);
    return {PixelsToTwips(facts.left, scale_.x), PixelsToTwips(facts.top, scale_.y)};
}

void PlayerTracking::lTitlebar_MouseDown(int x, int y) {
    SetTimer1(false);
    showDock_(true);
    const TwipsPoint place = WindowTopLeft();
    drag_.Press(x, y, place.x, place.y);
}

void PlayerTracking::lTitlebar_MouseMove(int x, int y) {
    const std::optional<TwipsPoint> target = drag_.MoveTarget(x, y, scale_);
    if (!target) {
        return;
    }
    platform::MoveWindowTo(window_, TwipsToPixels(target->x, scale_.x), TwipsToPixels(target->y, scale_.y));
    // The next move starts from where the window really is, not from where it was asked to go.
    const TwipsPoint place = WindowTopLeft();
    drag_.Moved(place.x, place.y);
}

void PlayerTracking::lTitlebar_MouseUp() { drag_.Release(); }

void PlayerTracking::Dock_Click() {
    SetTimer1(true);
    showDock_(false);
}

}  // namespace veltra::tracking
