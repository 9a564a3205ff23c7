#include "tracking/Placement.h"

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

void PlaceBesidePlayer(const PlacementInput& in, PlacementDecision& out) {
    out.ops.push_back({WindowOpKind::ShowNormal});
    if (out.Topped) {
        out.ops.push_back({WindowOpKind::NotTopmost});
        out.Topped = false;
    }
    const PixelRect& player = in.normalPosition;
    const std::int32_t width = in.windowWidth;
    std::int32_t left = RoundHalfEven(in.scale.x * player.left - width);
    if (left < 0) {
        // No room on the player's left: sit against its right edge instead.
        left = RoundHalfEven(in.scale.x * player.right);
    }
    const std::int32_t top = RoundHalfEven(in.scale.y * player.top);
    const std::int32_t height = RoundHalfEven(in.scale.y * (static_cast<double>(player.bottom) - player.top));
    out.ops.push_back({WindowOpKind::MoveSize, left, top, width, height});
}

void CentreOnTop(const PlacementInput& in, PlacementDecision& out) {
    if (out.Topped) {
        return;  // already centred for this maximised spell; the user may have moved it since
    }
    out.Topped = true;
    // Integer division drops the remainder toward zero, also for a screen smaller than the window.
    const std::int64_t left = (static_cast<std::int64_t>(in.screenWidth) - in.centreWidth) / 2;
    const std::int64_t top = (static_cast<std::int64_t>(in.screenHeight) - in.centreHeight) / 2;
    out.ops.push_back({WindowOpKind::MoveSize, RoundHalfEven(static_cast<double>(left)),
                       RoundHalfEven(static_cast<double>(top)), in.centreWidth, in.centreHeight});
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
    }
    return false;
}

}  // namespace veltra::tracking
