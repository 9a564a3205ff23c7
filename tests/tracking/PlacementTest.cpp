/*
 * Checks, mostly as tables, which window operations follow from the state of a player's window:
 * docking beside it, centring over it, hiding or minimising with it, or moving to its desktop. A
 * row fills a PlacementInput, the decision function turns it into an ordered list of operations,
 * and Describe makes text of both lists so that order and numbers are compared at once. Topped
 * goes in with the input and comes out with the decision, and the sequence test hands it from tick
 * to tick. Player rectangles are in pixels, while decided places are in twips, so rounding between
 * the two has its own test.
 */
#include "tracking/Placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace veltra::tracking {
namespace {

using Op = WindowOp;
using K = WindowOpKind;

// These operations need nothing but their kind. The rectangle fields keep their defaults, and
// Describe does not print them.
constexpr Op kShowNormalOp{K::ShowNormal};
constexpr Op kMinimizeOp{K::ShowMinimized};
constexpr Op kHideOp{K::Hide};
constexpr Op kTopmostOp{K::Topmost};
constexpr Op kNotTopmostOp{K::NotTopmost};

// Takes width and height, whereas a PixelRect holds right and bottom edges. The numbers are twips
// in the DecidePlacement tables, and pixels in the tests of two scales and of AlreadyApplied.
constexpr Op Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return {K::MoveSize, left, top, width, height};
}

// Comparing text instead of the operations themselves makes a failure readable, for example
// "ShowNormal MoveSize(1605,750,4395,6000) " on either side. An empty list gives an empty string.
std::string Describe(const std::vector<Op>& ops) {
    // Indexed by the numeric value of WindowOpKind, so the names must stand in the order of its
    // enumerators. A new kind needs its name at the same position, or the lookup reads the wrong
    // entry or runs past the end.
    static constexpr const char* kNames[] = {"ShowNormal", "ShowMinimized",   "Hide", "NotTopmost", "Topmost",
                                             "MoveSize",   "ToPlayersDesktop"};
    std::ostringstream text;
    for (const Op& op : ops) {
        text << kNames[static_cast<int>(op.kind)];
        if (op.kind == K::MoveSize) {
            text << '(' << op.left << ',' << op.top << ',' << op.width << ',' << op.height << ')';
        }
        text << ' ';
    }
    return text.str();
}

// A readable player on a single screen, given by one rectangle in pixels; tests then change the
// fields they are about. No monitors are listed, so the screen size below stands for the desktop.
// The centred size is not set either, and the tables expect its defaults, 4395 by 4740 twips.
PlacementInput Input(std::uint32_t showCmd, PixelRect player, bool topped = false) {
    PlacementInput in;
    in.placementRead = true;
    in.showCmd = showCmd;
    in.normalPosition = player;
    // Both rectangles start out equal. A test that changes the player's place later has to change
    // both, because docking follows the one on the screen.
    in.screenPosition = player;  // one monitor, task bar at the bottom, no snap, no invisible borders
    in.scale = {15.0, 15.0};
    // 293 pixels at 15 twips each. A test that changes the scale has to set this again to suit it.
    in.windowWidth = 4395;
    in.screenWidth = 15360;  // 1024 x 768 pixels
    in.screenHeight = 11520;
    in.Topped = topped;
    return in;
}

// The two flags are expected results. The Topped a row starts from is part of its input, so a row
// such as "hidden keeps topped" states it in both places.
struct Case {
    const char* name;
    PlacementInput in;
    std::vector<Op> ops;
    bool topped;
    bool timerOn;
};

// Takes a span so that tables of any length fit. The checks are not fatal, so one wrong row does
// not hide the ones after it, and the trace names the row that failed.
void ExpectDecisions(std::span<const Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlacementDecision decision = DecidePlacement(c.in);
        EXPECT_EQ(Describe(decision.ops), Describe(c.ops));
        EXPECT_EQ(decision.Topped, c.topped);
        EXPECT_EQ(decision.timerOn, c.timerOn);
    }
}

TEST(DecidePlacement, Table) {
    // Unequal factors show which one each number uses: left is 400 x 12 - 3516 = 1284, while top
    // is 50 x 10 = 500 and height 400 x 10 = 4000.
    PlacementInput differentFactors = Input(kShowNormal, {400, 50, 700, 450});
    differentFactors.scale = {12.0, 10.0};
    differentFactors.windowWidth = 3516;
    PlacementInput differentFactorsNoRoom = differentFactors;
    // With the player's left edge at 100 x 12 = 1200 twips there is no room for 3516, so the
    // window goes to the right edge, 400 x 12 = 4800. The vertical factor would have given 4000.
    differentFactorsNoRoom.normalPosition = {100, 50, 400, 450};
    differentFactorsNoRoom.screenPosition = differentFactorsNoRoom.normalPosition;

    // 7.5 twips per pixel (192 DPI) gives halves: 2007.5 -> 2008, 2022.5 -> 2022, 7.5 -> 8, 22.5 -> 22.
    PlacementInput halvesUp = Input(kShowNormal, {401, 1, 500, 6});
    // The heights end in halves as well: 5 x 7.5 = 37.5 goes up to 38 here, and 7 x 7.5 = 52.5
    // goes down to 52 in the next input.
    halvesUp.scale = {7.5, 7.5};
    halvesUp.windowWidth = 1000;
    PlacementInput halvesDown = Input(kShowNormal, {403, 3, 500, 10});
    halvesDown.scale = {7.5, 7.5};
    halvesDown.windowWidth = 1000;
    PlacementInput halvesFallback = Input(kShowNormal, {10, 0, 133, 10});  // 75 - 1000 < 0; right 997.5
    halvesFallback.scale = {7.5, 7.5};
    halvesFallback.windowWidth = 1000;

    // The leftover width of -395 halves to -197.5 and has to become -197; rounding downward would
    // give -198.
    PlacementInput smallScreen = Input(kShowMaximized, {0, 0, 200, 200});
    smallScreen.screenWidth = 4000;   // narrower than the window: -395 / 2 drops toward zero
    smallScreen.screenHeight = 4741;  // 1 / 2 = 0
    PlacementInput oddCentre = Input(kShowMaximized, {0, 0, 200, 200});
    // Both leftovers are odd: 15360 - 3001 = 12359 halves to 6179, and 11520 - 2999 = 8521 halves
    // to 4260.
    oddCentre.centreWidth = 3001;
    oddCentre.centreHeight = 2999;

    // The rectangle and show command are filled in although the read failed, so the row proves
    // that they are ignored. Topped starts as true and has to come back unchanged while the timer
    // goes off.
    PlacementInput notRead = Input(kShowNormal, {400, 50, 700, 450}, true);
    notRead.placementRead = false;
    PlacementInput notReadMax = Input(kShowMaximized, {400, 50, 700, 450});
    notReadMax.placementRead = false;

    // The left edge is 3000 x 15 - 4395 = 40605, which a 16-bit number could not hold. It also
    // lies beyond the 15360 twips of the screen: with no monitors listed, nothing pulls the window
    // back.
    PlacementInput wideDesktop = Input(kShowNormal, {3000, 1400, 3300, 1800});

    // clang-format off
    const Case cases[] = {
        {"beside on the left", Input(kShowNormal, {400, 50, 700, 450}),
         {kShowNormalOp, Move(1605, 750, 4395, 6000)}, false, true},
        {"no room on the left: on the right", Input(kShowNormal, {100, 50, 400, 450}),
         {kShowNormalOp, Move(6000, 750, 4395, 6000)}, false, true},
        {"left exactly 0 stays on the left", Input(kShowNormal, {293, 50, 593, 450}),
         {kShowNormalOp, Move(0, 750, 4395, 6000)}, false, true},
        {"one pixel short goes right", Input(kShowNormal, {292, 50, 593, 450}),
         {kShowNormalOp, Move(8895, 750, 4395, 6000)}, false, true},
        {"horizontal and vertical factors differ", differentFactors,
         {kShowNormalOp, Move(1284, 500, 3516, 4000)}, false, true},
        {"fallback uses the horizontal factor", differentFactorsNoRoom,
         {kShowNormalOp, Move(4800, 500, 3516, 4000)}, false, true},
        {"halves round to the even neighbour above", halvesUp,
         {kShowNormalOp, Move(2008, 8, 1000, 38)}, false, true},
        {"halves round to the even neighbour below", halvesDown,
         {kShowNormalOp, Move(2022, 22, 1000, 52)}, false, true},
        {"fallback rounds halves to even", halvesFallback,
         {kShowNormalOp, Move(998, 0, 1000, 75)}, false, true},
        {"positions beyond 16 bits", wideDesktop,
         {kShowNormalOp, Move(40605, 21000, 4395, 6000)}, false, true},
        {"normal after centring leaves the topmost band", Input(kShowNormal, {400, 50, 700, 450}, true),
         {kShowNormalOp, kNotTopmostOp, Move(1605, 750, 4395, 6000)}, false, true},
        {"maximised: centred and topmost", Input(kShowMaximized, {0, 0, 1024, 768}),
         {Move(5482, 3390, 4395, 4740), kTopmostOp}, true, true},
        {"maximised while topped: nothing", Input(kShowMaximized, {0, 0, 1024, 768}, true), {}, true, true},
        {"centring on a screen smaller than the window", smallScreen,
         {Move(-197, 0, 4395, 4740), kTopmostOp}, true, true},
        {"centring drops odd remainders", oddCentre,
         {Move(6179, 4260, 3001, 2999), kTopmostOp}, true, true},
        {"hidden", Input(kShowHide, {400, 50, 700, 450}), {kHideOp}, false, true},
        {"hidden keeps topped", Input(kShowHide, {400, 50, 700, 450}, true), {kHideOp}, true, true},
        {"minimised", Input(kShowMinimized, {400, 50, 700, 450}), {kMinimizeOp}, false, true},
        {"minimised keeps topped", Input(kShowMinimized, {400, 50, 700, 450}, true), {kMinimizeOp}, true, true},
        {"showCmd 5: nothing, timer on", Input(5, {400, 50, 700, 450}, true), {}, true, true},
        {"showCmd 4: nothing, timer on", Input(4, {400, 50, 700, 450}), {}, false, true},
        {"placement not read: nothing, timer off", notRead, {}, true, false},
        {"not read while maximised: no centring", notReadMax, {}, false, false},
    };
    // clang-format on
    ExpectDecisions(cases);
}

// A desktop of two monitors: the main one (1280 x 1024, task bar along its bottom) and one to its left, whose
// coordinates are negative. Twips at 15 per pixel.
TEST(DecidePlacement, Monitors) {
    // A monitor is given as its whole area, then its work area, here equal because this one has no
    // task bar.
    const Monitor left = {{-19200, 0, 0, 15360}, {-19200, 0, 0, 15360}};
    // The task bar takes 450 twips off the work area. Centring uses the whole area, (15360 - 4740)
    // / 2 = 5310, while a window below every screen is pulled up to the work area, 14910 - 6000 =
    // 8910.
    const Monitor main = {{0, 0, 19200, 15360}, {0, 0, 19200, 14910}};
    // With the work area starting at 600, a player at 300 pixels leaves the window at 4500 - 4395
    // = 105. That is on the monitor but under the task bar, so it counts as no room.
    const Monitor mainBarOnLeft = {{0, 0, 19200, 15360}, {600, 0, 19200, 15360}};
    const std::vector<Monitor> twoMonitors = {main, left};
    const std::vector<Monitor> barOnLeft = {mainBarOnLeft};
    // With monitors listed, room on the left is measured from the edge of the player's own monitor
    // instead of from 0. At -987 pixels the window lands at -14805 - 4395 = -19200, exactly on
    // that edge, and stays on the left.
    const auto on = [](const std::vector<Monitor>& monitors, std::uint32_t showCmd, PixelRect player) {
        PlacementInput in = Input(showCmd, player);
        in.monitors = monitors;
        return in;
    };
    // clang-format off
    const Case cases[] = {
        {"player on the left monitor: docked on its left", on(twoMonitors, kShowNormal, {-900, 100, -400, 500}),
         {kShowNormalOp, Move(-17895, 1500, 4395, 6000)}, false, true},
        {"player meeting its monitor's left edge: docked on its right", on(twoMonitors, kShowNormal, {-1280, 100, -780, 500}),
         {kShowNormalOp, Move(-11700, 1500, 4395, 6000)}, false, true},
        {"exactly the window's width of room stays on the left", on(twoMonitors, kShowNormal, {-987, 100, -500, 500}),
         {kShowNormalOp, Move(-19200, 1500, 4395, 6000)}, false, true},
        {"player mostly on the main monitor: that monitor's edge counts", on(twoMonitors, kShowNormal, {-100, 100, 900, 500}),
         {kShowNormalOp, Move(13500, 1500, 4395, 6000)}, false, true},
        {"task bar on the left: crossing it is no room", on(barOnLeft, kShowNormal, {300, 50, 600, 450}),
         {kShowNormalOp, Move(9000, 750, 4395, 6000)}, false, true},
        {"maximised on the left monitor: centred on it", on(twoMonitors, kShowMaximized, {-1280, 0, 0, 1024}),
         {Move(-11798, 5310, 4395, 4740), kTopmostOp}, true, true},
        {"maximised on the main monitor: centred on it", on(twoMonitors, kShowMaximized, {0, 0, 1280, 1024}),
         {Move(7402, 5310, 4395, 4740), kTopmostOp}, true, true},
        {"player right of every screen: onto the nearest work area", on(twoMonitors, kShowNormal, {3000, 100, 3300, 500}),
         {kShowNormalOp, Move(14805, 1500, 4395, 6000)}, false, true},
        {"player below every screen: onto the nearest work area", on(twoMonitors, kShowNormal, {100, 2000, 400, 2400}),
         {kShowNormalOp, Move(6000, 8910, 4395, 6000)}, false, true},
        {"partly on a screen: left where it is", on(twoMonitors, kShowNormal, {1500, 100, 1800, 500}),
         {kShowNormalOp, Move(18105, 1500, 4395, 6000)}, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlacementDecision decision = DecidePlacement(c.in);
        EXPECT_EQ(Describe(decision.ops), Describe(c.ops));
        EXPECT_EQ(decision.Topped, c.topped);
    }
}

// The player's restored rectangle is in workspace coordinates and is the one from before a snap; the window
// docks to the frame the player shows on the screen now. A 1280 x 1024 monitor, 15 twips per pixel.
TEST(DecidePlacement, DocksToTheFrameOnTheScreen) {
    // Each list holds one screen with the bar on a different side. At the top or left the work
    // area does not start at 0, and the restored rectangle is off by that amount: 600 twips, or 40
    // pixels.
    const std::vector<Monitor> barAtTop = {{{0, 0, 19200, 15360}, {0, 600, 19200, 15360}}};
    const std::vector<Monitor> barOnLeft = {{{0, 0, 19200, 15360}, {600, 0, 19200, 15360}}};
    const std::vector<Monitor> barAtBottom = {{{0, 0, 19200, 15360}, {0, 0, 19200, 14760}}};
    const Monitor leftMonitor = {{-19200, 0, 0, 15360}, {-19200, 0, 0, 15360}};
    const std::vector<Monitor> twoMonitors = {barAtBottom[0], leftMonitor};
    // Input sets both rectangles to the restored one, and the frame then replaces the one on the
    // screen. An empty frame stands for one that could not be read, in which case docking falls
    // back on the restored rectangle.
    const auto on = [](const std::vector<Monitor>& monitors, std::uint32_t showCmd, PixelRect restored,
                       std::optional<PixelRect> frame, bool visible = true, bool topped = false) {
        PlacementInput in = Input(showCmd, restored, topped);
        in.screenPosition = frame;
        in.playerVisible = visible;
        in.monitors = monitors;
        return in;
    };
    const PixelRect frame{400, 50, 700, 450};
    // Several rows share this result although their restored rectangles differ. With the invisible
    // borders, for example, docking to 393 instead of 400 would give 1500 and leave a gap of 7
    // pixels.
    const Op beside = Move(1605, 750, 4395, 6000);  // the frame's left edge, top and height
    // clang-format off
    const Case cases[] = {
        {"task bar at the top: restored rectangle 40 px higher", on(barAtTop, kShowNormal, {400, 10, 700, 410}, frame),
         {kShowNormalOp, beside}, false, true},
        {"task bar on the left: restored rectangle 40 px further left", on(barOnLeft, kShowNormal, {360, 50, 660, 450}, frame),
         {kShowNormalOp, beside}, false, true},
        {"task bar on the left, player against it: no room, on its right", on(barOnLeft, kShowNormal, {0, 50, 300, 450}, PixelRect{40, 50, 340, 450}),
         {kShowNormalOp, Move(5100, 750, 4395, 6000)}, false, true},
        {"snapped to the right half: its restored rectangle elsewhere", on(barAtBottom, kShowNormal, {100, 100, 500, 500}, PixelRect{640, 0, 1280, 984}),
         {kShowNormalOp, Move(5205, 0, 4395, 14760)}, false, true},
        {"invisible resize borders: against the visible frame", on(barAtBottom, kShowNormal, {393, 50, 707, 457}, frame),
         {kShowNormalOp, beside}, false, true},
        {"frame not read: the restored rectangle", on(barAtBottom, kShowNormal, {400, 50, 700, 450}, std::nullopt),
         {kShowNormalOp, beside}, false, true},
        {"maximised on the left monitor, restored on the main one: centred where it is", on(twoMonitors, kShowMaximized, {100, 100, 500, 500}, PixelRect{-1280, 0, 0, 1024}),
         {Move(-11798, 5310, 4395, 4740), kTopmostOp}, true, true},
        {"hidden player shown normally: hidden", on(barAtBottom, kShowNormal, frame, frame, false),
         {kHideOp}, false, true},
        {"hidden minimised player: hidden", on(barAtBottom, kShowMinimized, frame, frame, false),
         {kHideOp}, false, true},
        {"hidden maximised player: hidden, still topped", on(barAtBottom, kShowMaximized, frame, frame, false, true),
         {kHideOp}, true, true},
    };
    // clang-format on
    ExpectDecisions(cases);
}

// A player hidden and shown again: the window hides with it and comes back beside it at the next tick.
TEST(DecidePlacement, HiddenThenShownAgain) {
    const PixelRect player{400, 50, 700, 450};
    // Only the visibility flag differs from the second call below; the show command still says
    // normal, so it cannot be what hides the window.
    PlacementInput hidden = Input(kShowNormal, player);
    hidden.playerVisible = false;
    EXPECT_EQ(Describe(DecidePlacement(hidden).ops), Describe({kHideOp}));
    // The return needs no special step: an ordinary tick with a visible player already shows the
    // window before moving it.
    EXPECT_EQ(Describe(DecidePlacement(Input(kShowNormal, player)).ops),
              Describe({kShowNormalOp, Move(1605, 750, 4395, 6000)}));
}

// Windows 10 and 11 keep a player on another virtual desktop, or a suspended app's window, visible with its
// rectangle; only its cloak says it is not on the screen. Where the system's desktop manager says which
// desktop it is on, the window goes there and stays docked beside it; elsewhere it hides as for a hidden
// player, and comes back when the player is uncloaked.
TEST(DecidePlacement, CloakedPlayer) {
    const PixelRect player{400, 50, 700, 450};
    const Op beside = Move(1605, 750, 4395, 6000);
    // The three flags act in turn. Cloaked alone hides the window, cloaked on a known other
    // desktop docks it as usual, and a desktop apart from the player's puts the change of desktop
    // in front of the other operations, even when the player is not cloaked.
    const auto in = [&](std::uint32_t showCmd, bool cloaked, bool otherDesktop, bool apart, bool topped = false) {
        PlacementInput input = Input(showCmd, player, topped);
        input.playerCloaked = cloaked;
        input.playerOnOtherDesktop = otherDesktop;
        input.desktopApart = apart;
        return input;
    };
    // Expected first in each list that has it, so the window is on the player's desktop before it
    // is shown, moved or raised.
    const Op toDesktop{K::ToPlayersDesktop};
    // clang-format off
    const Case cases[] = {
        {"cloaked, no desktop manager: hidden", in(kShowNormal, true, false, false), {kHideOp}, false, true},
        {"cloaked maximised player: hidden, not centred on top", in(kShowMaximized, true, false, false),
         {kHideOp}, false, true},
        {"cloaked while topped: hidden, still topped", in(kShowMaximized, true, false, false, true),
         {kHideOp}, true, true},
        {"uncloaked again: beside it", in(kShowNormal, false, false, false), {kShowNormalOp, beside}, false, true},
        {"on another desktop: onto it, beside the player", in(kShowNormal, true, true, true),
         {toDesktop, kShowNormalOp, beside}, false, true},
        {"on another desktop, already there: beside it", in(kShowNormal, true, true, false),
         {kShowNormalOp, beside}, false, true},
        {"maximised on another desktop: onto it, centred on top", in(kShowMaximized, true, true, true),
         {toDesktop, Move(5482, 3390, 4395, 4740), kTopmostOp}, true, true},
        {"player brought to the user's desktop, window left on the other: back to it",
         in(kShowNormal, false, false, true), {toDesktop, kShowNormalOp, beside}, false, true},
        {"hidden on another desktop: hidden", [&] { PlacementInput i = in(kShowNormal, true, true, true);
                                                     // Being hidden outranks the desktop: although the
                                                     // window is on another one, the list holds the hide
                                                     // alone and no move between desktops.
                                                     i.playerVisible = false; return i; }(),
         {kHideOp}, false, true},
    };
    // clang-format on
    ExpectDecisions(cases);
}

// Two monitors side by side, 1920 x 1080 pixels each (task bar 40 pixels high), one at 100 % (96 DPI) and one
// at 150 % (144 DPI), the 100 % one on the left unless a case says otherwise. The window is 293 pixels wide at
// 100 % and 440 at 150 % (293 x 1.5 rounded). Each tick is given in the twips of the window's scale (15 per
// pixel at 96 DPI, 10 at 144), as the tracking keeps them; the expected places are in pixels.
TEST(DecideScaledPlacement, TwoMonitorsOfTwoScales) {
    // The width in pixels at a given DPI, halves rounded up: 293 x 144 / 96 = 439.5 becomes 440.
    // It is also handed to the decision, which needs the width at a scale the window does not have
    // yet.
    const auto widthAt = [](int dpi) { return static_cast<std::int32_t>(std::floor(293.0 * dpi / 96 + 0.5)); };
    // Runs one tick from pixel coordinates and returns its operations in pixels with the DPI
    // decided on, so that rows starting from different scales can be compared directly.
    const auto tick = [&](int windowDpi, PixelRect player, std::uint32_t showCmd, bool largerOnTheLeft) {
        // An inch has 1440 twips, which gives 15 per pixel at 96 DPI and 10 at 144.
        const double s = 1440.0 / windowDpi;
        const auto twips = [s](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
            return TwipsRect{PixelsToTwips(l, s), PixelsToTwips(t, s), PixelsToTwips(r, s), PixelsToTwips(b, s)};
        };
        // Both monitors are expressed in the twips of the window's scale, whatever their own DPI.
        // The seam at 1920 pixels is therefore 28800 for a window at 96 DPI and 19200 for one at
        // 144; mixing the two would leave a gap or an overlap.
        const std::vector<Monitor> monitors = {
            {twips(0, 0, 1920, 1080), twips(0, 0, 1920, 1040), largerOnTheLeft ? 144 : 96},
            {twips(1920, 0, 3840, 1080), twips(1920, 0, 3840, 1040), largerOnTheLeft ? 96 : 144}};
        PlacementInput in = Input(showCmd, player);
        in.scale = {s, s};
        in.monitors = monitors;
        // The size the window has at the start of the tick: 293 x 15 = 4395 twips, or 440 x 10 =
        // 4400. The centred height goes the same way, 316 pixels becoming 474 at 144 DPI.
        in.windowWidth = PixelsToTwips(widthAt(windowDpi), s);
        in.centreWidth = PixelsToTwips(widthAt(windowDpi), s);
        in.centreHeight = PixelsToTwips(static_cast<std::int32_t>(std::floor(316.0 * windowDpi / 96 + 0.5)), s);
        const ScaledPlacement placed = DecideScaledPlacement(in, windowDpi, widthAt);
        std::vector<Op> pixels = placed.decision.ops;
        for (Op& op : pixels) {
            if (op.kind != K::MoveSize) continue;
            // The decision stays in the twips of the scale the tick began with, so s converts it
            // back even when the chosen DPI is another one. Dividing by the new scale would
            // misplace each row that changes monitors.
            op = Move(TwipsToPixels(op.left, s), TwipsToPixels(op.top, s), TwipsToPixels(op.width, s),
                      TwipsToPixels(op.height, s));
        }
        return std::pair{Describe(pixels), placed.dpi};
    };
    const auto expect = [](const std::vector<Op>& ops, int dpi) { return std::pair{Describe(ops), dpi}; };
    // The last two members have defaults, so only rows that differ name them. Designated
    // initializers must follow the order of declaration, which fixes where showCmd and
    // largerOnTheLeft go.
    const struct {
        const char* name;
        int windowDpi;
        PixelRect player;
        std::vector<Op> ops;
        int dpi;
        std::uint32_t showCmd = kShowNormal;
        bool largerOnTheLeft = false;
    } cases[] = {
        {.name = "on the 100 % monitor: as it is",
         .windowDpi = 96,
         .player = {900, 100, 1500, 700},
         .ops = {kShowNormalOp, Move(607, 100, 293, 600)},
         .dpi = 96},
        // Across the seam, mostly on the 100 % monitor, no room on its left: on its right, on the 150 % one.
        {.name = "across the seam: sized for 150 % before the move",
         .windowDpi = 96,
         .player = {200, 100, 2000, 700},
         .ops = {kShowNormalOp, Move(2000, 100, 440, 600)},
         .dpi = 144},
        {.name = "across the seam at 150 %: stays",
         .windowDpi = 144,
         .player = {200, 100, 2000, 700},
         .ops = {kShowNormalOp, Move(2000, 100, 440, 600)},
         .dpi = 144},
        {.name = "across the seam, mostly on the 150 % monitor: on its right there",
         .windowDpi = 96,
         .player = {1800, 100, 2900, 700},
         .ops = {kShowNormalOp, Move(2900, 100, 440, 600)},
         .dpi = 144},
        {.name = "back onto the 100 % monitor: sized for it",
         .windowDpi = 144,
         .player = {900, 100, 1500, 700},
         .ops = {kShowNormalOp, Move(607, 100, 293, 600)},
         .dpi = 96},
        // 150 % on the left, the player on it with its right edge 180 pixels left of the seam: the window on
        // its right lies mostly on the 150 % monitor at 100 % size and mostly on the 100 % one at 150 % size.
        // From either scale it goes wholly onto the 100 % monitor, clear of the player, and stays there.
        {.name = "the size flips the monitor, from 100 %",
         .windowDpi = 96,
         .player = {100, 100, 1740, 700},
         .ops = {kShowNormalOp, Move(1920, 100, 293, 600)},
         .dpi = 96,
         .largerOnTheLeft = true},
        {.name = "the size flips the monitor, from 150 %",
         .windowDpi = 144,
         .player = {100, 100, 1740, 700},
         .ops = {kShowNormalOp, Move(1920, 100, 293, 600)},
         .dpi = 96,
         .largerOnTheLeft = true},
        {.name = "maximised on the 150 % monitor: centred there at its size",
         .windowDpi = 96,
         .player = {1920, 0, 3840, 1040},
         .ops = {Move(2660, 303, 440, 474), kTopmostOp},
         .dpi = 144,
         .showCmd = kShowMaximized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the flip rows the window starts at 1740. At 293 pixels wide it has 180 left of the
        // seam and 113 right of it, which asks for 150 %; at 440 it has 180 and 260, which asks
        // for 100 %. Only the place at 1920 settles this, and both starting scales must reach it.
        EXPECT_EQ(tick(c.windowDpi, c.player, c.showCmd, c.largerOnTheLeft), expect(c.ops, c.dpi));
    }
}

// Maximised, minimised, maximised again, then normal, ticking in between, with Topped carried over.
TEST(DecidePlacement, MaximisedMinimisedMaximisedNormal) {
    const PixelRect player{400, 50, 700, 450};
    // The order of the rows is the test: minimising keeps Topped, so the fifth tick finds the
    // window still topped and does nothing. The sixth clears it, which is why the seventh has no
    // NotTopmost and the last one centres again.
    const struct {
        std::uint32_t showCmd;
        std::vector<Op> ops;
        bool topped;
    } ticks[] = {
        {kShowMaximized, {Move(5482, 3390, 4395, 4740), kTopmostOp}, true},
        {kShowMaximized, {}, true},
        {kShowMaximized, {}, true},
        {kShowMinimized, {kMinimizeOp}, true},
        {kShowMaximized, {}, true},  // stays minimised while the player is maximised again
        {kShowNormal, {kShowNormalOp, kNotTopmostOp, Move(1605, 750, 4395, 6000)}, false},
        {kShowNormal, {kShowNormalOp, Move(1605, 750, 4395, 6000)}, false},
        {kShowMaximized, {Move(5482, 3390, 4395, 4740), kTopmostOp}, true},
    };
    bool topped = false;
    int tick = 0;
    for (const auto& t : ticks) {
        SCOPED_TRACE(++tick);
        const PlacementDecision decision = DecidePlacement(Input(t.showCmd, player, topped));
        EXPECT_EQ(Describe(decision.ops), Describe(t.ops));
        EXPECT_EQ(decision.Topped, t.topped);
        EXPECT_TRUE(decision.timerOn);
        // Carries on with the decided value, not the expected one, as a running program would. One
        // wrong Topped therefore shows up in the ticks after it too.
        topped = decision.Topped;
    }
}

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2, and negative values mirror this.
// Results outside 32 bits stop at the limits, because converting such a double to an integer
// directly is undefined in C++.
TEST(Rounding, HalvesToEvenAndSaturation) {
    const struct {
        double value;
        std::int32_t rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {1e12, std::numeric_limits<std::int32_t>::max()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    }
    // A few conversions the other tests rest on: 4395 by 4740 twips is 293 by 316 pixels at 15 per
    // pixel. The last one shows a negative place beyond 16 bits surviving.
    EXPECT_EQ(TwipsToPixels(4395, 15.0), 293);
    EXPECT_EQ(TwipsToPixels(4740, 15.0), 316);
    EXPECT_EQ(TwipsToPixels(5482, 15.0), 365);  // 365.47
    EXPECT_EQ(TwipsToPixels(1284, 12.0), 107);
    EXPECT_EQ(PixelsToTwips(293, 15.0), 4395);
    EXPECT_EQ(PixelsToTwips(-3000, 15.0), -45000);
}

TEST(AlreadyApplied, ComparesWithTheWindowAsItIs) {
    // Sets only the rectangle. The rows rely on the default flags, which make this window visible,
    // neither minimised nor topmost.
    WindowNow normal;
    normal.left = 107;
    normal.top = 50;
    normal.width = 293;
    normal.height = 400;
    // Copied once the rectangle is filled in, so each variant differs from its source by a single
    // flag and a wrong answer points to that flag.
    WindowNow hidden = normal;
    hidden.visible = false;
    WindowNow minimized = normal;
    minimized.minimized = true;
    // Minimised and hidden at once: for this window a minimise is not yet applied, because it also
    // has to be visible, in the task bar.
    WindowNow hiddenMinimized = minimized;
    hiddenMinimized.visible = false;
    WindowNow topmost = normal;
    topmost.topmost = true;

    const struct {
        const char* name;
        Op op;
        WindowNow now;
        bool applied;
    } cases[] = {
        {"same rectangle", Move(107, 50, 293, 400), normal, true},
        {"moved one pixel left", Move(106, 50, 293, 400), normal, false},
        {"moved one pixel down", Move(107, 51, 293, 400), normal, false},
        {"other width", Move(107, 50, 294, 400), normal, false},
        {"other height", Move(107, 50, 293, 401), normal, false},
        {"normal and visible", kShowNormalOp, normal, true},
        {"normal but hidden", kShowNormalOp, hidden, false},
        {"normal but minimised", kShowNormalOp, minimized, false},
        {"minimise a normal window", kMinimizeOp, normal, false},
        {"minimise a minimised window", kMinimizeOp, minimized, true},
        {"minimise a hidden minimised window", kMinimizeOp, hiddenMinimized, false},
        {"hide a visible window", kHideOp, normal, false},
        {"hide a hidden window", kHideOp, hidden, true},
        {"topmost when not", kTopmostOp, normal, false},
        {"topmost when already", kTopmostOp, topmost, true},
        {"leave topmost when in it", kNotTopmostOp, topmost, false},
        {"leave topmost when not in it", kNotTopmostOp, normal, true},
    };
    for (const auto& c : cases) {
        // The answer is true only if the window is already as the operation would leave it. For a
        // move all four numbers must match exactly; being one pixel off in any of them counts as
        // not applied.
        EXPECT_EQ(AlreadyApplied(c.op, c.now), c.applied) << c.name;
    }
}

}  // namespace
}  // namespace veltra::tracking
