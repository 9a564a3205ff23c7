#include "tracking/Placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veltra::tracking {

std::int32_t RoundHalfEven(double value) {
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value)) {
        return 0;
    }
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const double rounded = std::nearbyint(value);
    if (rounded <= kMin) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (rounded >= kMax) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(rounded);
}

std::int32_t TwipsToPixels(std::int32_t twips, double twipsPerPixel) { return RoundHalfEven(twips / twipsPerPixel); }

std::int32_t PixelsToTwips(std::int32_t pixels, double twipsPerPixel) { return RoundHalfEven(pixels * twipsPerPixel); }

namespace {

std::int64_t Overlap(std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1) {
    const std::int64_t overlap = static_cast<std::int64_t>(std::min(a1, b1)) - std::max(a0, b0);
    return overlap > 0 ? overlap : 0;
}

// How far apart two spans are along one axis, 0 when they meet or overlap.
std::int64_t Gap(std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1) {
    if (a1 < b0) return static_cast<std::int64_t>(b0) - a1;
    if (b1 < a0) return static_cast<std::int64_t>(a0) - b1;
    return 0;
}

// Where the player is on the screen: its visible frame where known, else its restored rectangle (the same
// on one monitor with the task bar at the bottom, for a window neither snapped nor with invisible borders).
const PixelRect& PlayerOnScreen(const PlacementInput& in) {
    return in.screenPosition ? *in.screenPosition : in.normalPosition;
}

TwipsRect PlayerRect(const PlacementInput& in) {
    const PixelRect& p = PlayerOnScreen(in);
    return {RoundHalfEven(in.scale.x * p.left), RoundHalfEven(in.scale.y * p.top), RoundHalfEven(in.scale.x * p.right),
            RoundHalfEven(in.scale.y * p.bottom)};
}

// A window that no monitor would show any of (a monitor was unplugged, the player sits off every screen)
// is brought onto the work area nearest to where it would have gone.
void KeepOnScreen(std::span<const Monitor> monitors, WindowOp& move) {
    if (monitors.empty()) return;
    const TwipsRect rect = {move.left, move.top, move.left + move.width, move.top + move.height};
    for (const Monitor& monitor : monitors) {
        if (Overlap(rect.left, rect.right, monitor.area.left, monitor.area.right) > 0 &&
            Overlap(rect.top, rect.bottom, monitor.area.top, monitor.area.bottom) > 0) {
            return;
        }
    }
    const TwipsRect& work = MonitorOf(rect, monitors)->work;
    // Left and top edges win where the window is larger than the work area.
    move.left = std::max(work.left, std::min(move.left, work.right - move.width));
    move.top = std::max(work.top, std::min(move.top, work.bottom - move.height));
}

void PlaceBesidePlayer(const PlacementInput& in, PlacementDecision& out) {
    out.ops.push_back({WindowOpKind::ShowNormal});
    if (out.Topped) {
        out.ops.push_back({WindowOpKind::NotTopmost});
        out.Topped = false;
    }
    const PixelRect& player = PlayerOnScreen(in);
    const std::int32_t width = in.windowWidth;
    // No room on the player's left means crossing the left edge of the work area of the player's monitor
    // (0 on the main screen when the monitors are not known); a monitor left of the main one has negative
    // coordinates and room enough.
    const Monitor* monitor = MonitorOf(PlayerRect(in), in.monitors);
    const std::int32_t roomFrom = monitor ? monitor->work.left : 0;
    std::int32_t left = RoundHalfEven(in.scale.x * player.left - width);
    if (left < roomFrom) {
        // No room on the player's left: sit against its right edge instead.
        left = RoundHalfEven(in.scale.x * player.right);
    }
    const std::int32_t top = RoundHalfEven(in.scale.y * player.top);
    const std::int32_t height = RoundHalfEven(in.scale.y * (static_cast<double>(player.bottom) - player.top));
    WindowOp move = {WindowOpKind::MoveSize, left, top, width, height};
    KeepOnScreen(in.monitors, move);
    out.ops.push_back(move);
}

void CentreOnTop(const PlacementInput& in, PlacementDecision& out) {
    if (out.Topped) {
        return;  // already centred for this maximised spell; the user may have moved it since
    }
    out.Topped = true;
    // Centred on the monitor the player is maximised on; the main screen when the monitors are not known.
    TwipsRect screen = {0, 0, in.screenWidth, in.screenHeight};
    if (const Monitor* monitor = MonitorOf(PlayerRect(in), in.monitors)) screen = monitor->area;
    // Integer division drops the remainder toward zero, also for a screen smaller than the window.
    const std::int64_t left =
        screen.left + (static_cast<std::int64_t>(screen.right) - screen.left - in.centreWidth) / 2;
    const std::int64_t top = screen.top + (static_cast<std::int64_t>(screen.bottom) - screen.top - in.centreHeight) / 2;
    WindowOp move = {WindowOpKind::MoveSize, RoundHalfEven(static_cast<double>(left)),
                     RoundHalfEven(static_cast<double>(top)), in.centreWidth, in.centreHeight};
    KeepOnScreen(in.monitors, move);
    out.ops.push_back(move);
    out.ops.push_back({WindowOpKind::Topmost});
}

}  // namespace

PlacementDecision DecidePlacement(const PlacementInput& in) {
    PlacementDecision out;
    out.Topped = in.Topped;
    if (!in.placementRead) {
        // Tracking stays off until the user docks the window again.
        out.timerOn = false;
        return out;
    }
    // Hidden, whatever state it would be shown in, or cloaked where the window cannot go along to its
    // desktop; the next tick that sees it again places the window.
    if (!in.playerVisible || (in.playerCloaked && !in.playerOnOtherDesktop)) {
        out.ops.push_back({WindowOpKind::Hide});
        out.timerOn = true;
        return out;
    }
    if (in.desktopApart) out.ops.push_back({WindowOpKind::ToPlayersDesktop});
    switch (in.showCmd) {
    case kShowHide:
        out.ops.push_back({WindowOpKind::Hide});
        break;
    case kShowNormal:
        PlaceBesidePlayer(in, out);
        break;
    case kShowMinimized:
        out.ops.push_back({WindowOpKind::ShowMinimized});
        break;
    case kShowMaximized:
        CentreOnTop(in, out);
        break;
    default:
        break;
    }
    out.timerOn = true;
    return out;
}

namespace {

const WindowOp* MoveOf(const PlacementDecision& decision) {
    for (const WindowOp& op : decision.ops) {
        if (op.kind == WindowOpKind::MoveSize) return &op;
    }
    return nullptr;
}

int DpiOf(const Monitor* monitor, int windowDpi) { return monitor && monitor->dpi > 0 ? monitor->dpi : windowDpi; }

int DpiWhere(const WindowOp& move, std::span<const Monitor> monitors, int windowDpi) {
    return DpiOf(MonitorOf({move.left, move.top, move.left + move.width, move.top + move.height}, monitors), windowDpi);
}

}  // namespace

ScaledPlacement DecideScaledPlacement(const PlacementInput& in, int windowDpi,
                                      const std::function<std::int32_t(int dpi)>& widthAt) {
    ScaledPlacement here{DecidePlacement(in), windowDpi};
    const WindowOp* move = MoveOf(here.decision);
    if (!move) return here;
    const int landsAt = DpiWhere(*move, in.monitors, windowDpi);
    if (landsAt == windowDpi) return here;

    // Sized for the scale of the monitor it lands on; positions stay in this scale's twips.
    PlacementInput scaled = in;
    scaled.windowWidth = RoundHalfEven(widthAt(landsAt) * in.scale.x);
    // The design size at that scale: the width as the window's, the height by the scales' ratio.
    scaled.centreWidth = RoundHalfEven(in.centreWidth * (static_cast<double>(widthAt(landsAt)) / widthAt(windowDpi)));
    scaled.centreHeight = RoundHalfEven(in.centreHeight * (static_cast<double>(landsAt) / windowDpi));
    ScaledPlacement there{DecidePlacement(scaled), landsAt};
    if (DpiWhere(*MoveOf(there.decision), in.monitors, windowDpi) == landsAt) return there;

    // Either size lands on a monitor of the other's scale. Each is put wholly onto the nearest monitor of its
    // own scale, where the system leaves that scale as it is; the one that covers less of the player wins,
    // the present scale on a tie. Both ticks, from either scale, choose the same.
    const TwipsRect player = PlayerRect(in);
    const auto settle = [&](ScaledPlacement& candidate) {
        std::vector<Monitor> sameScale;
        for (const Monitor& monitor : in.monitors) {
            if (DpiOf(&monitor, windowDpi) == candidate.dpi) sameScale.push_back(monitor);
        }
        std::int64_t covered = 0;
        for (WindowOp& op : candidate.decision.ops) {
            if (op.kind != WindowOpKind::MoveSize) continue;
            if (const Monitor* keep = MonitorOf({op.left, op.top, op.left + op.width, op.top + op.height}, sameScale)) {
                op.left = std::max(keep->work.left, std::min(op.left, keep->work.right - op.width));
                op.top = std::max(keep->work.top, std::min(op.top, keep->work.bottom - op.height));
            }
            covered = Overlap(op.left, op.left + op.width, player.left, player.right) *
                      Overlap(op.top, op.top + op.height, player.top, player.bottom);
        }
        return covered;
    };
    const std::int64_t hereCovers = settle(here);
    const std::int64_t thereCovers = settle(there);
    return thereCovers < hereCovers ? there : here;
}

const Monitor* MonitorOf(const TwipsRect& rect, std::span<const Monitor> monitors) {
    const Monitor* best = nullptr;
    std::int64_t bestArea = 0;
    for (const Monitor& monitor : monitors) {
        const std::int64_t area = Overlap(rect.left, rect.right, monitor.area.left, monitor.area.right) *
                                  Overlap(rect.top, rect.bottom, monitor.area.top, monitor.area.bottom);
        if (area > bestArea) {
            best = &monitor;
            bestArea = area;
        }
    }
    if (best) return best;
    std::int64_t bestDistance = 0;
    for (const Monitor& monitor : monitors) {
        const std::int64_t dx = Gap(rect.left, rect.right, monitor.area.left, monitor.area.right);
        const std::int64_t dy = Gap(rect.top, rect.bottom, monitor.area.top, monitor.area.bottom);
        const std::int64_t distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = &monitor;
            bestDistance = distance;
        }
    }
    return best;
}

bool AlreadyApplied(const WindowOp& pixelOp, const WindowNow& now) {
    switch (pixelOp.kind) {
    case WindowOpKind::ShowNormal:
        return now.visible && !now.minimized && !now.maximized;
    case WindowOpKind::ShowMinimized:
        return now.visible && now.minimized;
    case WindowOpKind::Hide:
        return !now.visible;
    case WindowOpKind::NotTopmost:
        return !now.topmost;
    case WindowOpKind::Topmost:
        return now.topmost;
    case WindowOpKind::MoveSize:
        return pixelOp.left == now.left && pixelOp.top == now.top && pixelOp.width == now.width &&
               pixelOp.height == now.height;
    case WindowOpKind::ToPlayersDesktop:
        return false;  // decided only when the desktops differ
    }
    return false;
}

}  // namespace veltra::tracking
