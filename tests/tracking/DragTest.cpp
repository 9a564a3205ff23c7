#include "tracking/Drag.h"

#include <gtest/gtest.h>

#include <optional>

namespace veltra::tracking {
namespace {

constexpr TwipsPerPixel k15{15.0, 15.0};

// The window as a drag sees it: pressed, moved by the pointer, read back after each move.
struct DraggedWindow {
    TitlebarDrag drag;
    TwipsPoint place{6690, 1875};

    void Press(int x, int y) { drag.Press(x, y, place.x, place.y); }
    // A pointer at screen position (sx, sy) in pixels, seen from the title bar of the window at its
    // current place; the title bar's top-left is at the window's own top-left.
    void MoveTo(int sx, int sy, TwipsPerPixel scale) {
        const int x = sx - static_cast<int>(place.x / scale.x);
        const int y = sy - static_cast<int>(place.y / scale.y);
        if (const std::optional<TwipsPoint> target = drag.MoveTarget(x, y, scale)) {
            place = *target;
            drag.Moved(place.x, place.y);
        }
    }
};

TEST(TitlebarDrag, PointerDisplacementMovesTheWindow) {
    DraggedWindow w;
    w.Press(20, 10);  // screen 466, 135
    EXPECT_EQ(w.drag.DragFlag, 1);
    w.MoveTo(476, 139, k15);  // 10 right, 4 down
    EXPECT_EQ(w.place, (TwipsPoint{6840, 1935}));
    // The grabbed point stays under the pointer: the same pointer position again moves nothing.
    w.MoveTo(476, 139, k15);
    EXPECT_EQ(w.place, (TwipsPoint{6840, 1935}));
    // Many small moves add up to the whole displacement.
    for (int step = 1; step <= 30; ++step) {
        w.MoveTo(476 - step * 3, 139 + step * 2, k15);
    }
    EXPECT_EQ(w.place, (TwipsPoint{6840 - 90 * 15, 1935 + 60 * 15}));
}

TEST(TitlebarDrag, MovesOnlyWhileDragging) {
    TitlebarDrag drag;
    EXPECT_FALSE(drag.MoveTarget(30, 14, k15).has_value()) << "a move without a press";
    drag.Press(20, 10, 6690, 1875);
    drag.Release();
    EXPECT_EQ(drag.DragFlag, 0);
    EXPECT_FALSE(drag.MoveTarget(30, 14, k15).has_value()) << "a move after the release";
    // A plain click (press, release) leaves the window where it is.
    drag.Press(5, 5, 100, 200);
    EXPECT_EQ(drag.MoveTarget(5, 5, k15), (TwipsPoint{100, 200}));
    drag.Release();
    // The next press takes a new grab point and place.
    drag.Press(40, 30, 3000, 4000);
    EXPECT_EQ(drag.MoveTarget(41, 29, k15), (TwipsPoint{3015, 3985}));
}

TEST(TitlebarDrag, SecondButtonKeepsTheGrabPoint) {
    TitlebarDrag drag;
    drag.Press(20, 10, 6690, 1875);
    drag.Press(90, 30, 9990, 9990);  // e.g. the right button while the left is held
    EXPECT_EQ(drag.IX, 20);
    EXPECT_EQ(drag.IY, 10);
    EXPECT_EQ(drag.FX, 6690);
    EXPECT_EQ(drag.FY, 1875);
    EXPECT_EQ(drag.MoveTarget(30, 14, k15), (TwipsPoint{6840, 1935}));
    drag.Release();  // releasing either button ends the drag
    EXPECT_FALSE(drag.MoveTarget(30, 14, k15).has_value());
}

TEST(TitlebarDrag, NextMoveStartsWhereTheWindowReallyIs) {
    TitlebarDrag drag;
    drag.Press(20, 10, 0, 0);
    EXPECT_EQ(drag.MoveTarget(10, 5, k15), (TwipsPoint{-150, -75}));
    drag.Moved(0, 0);  // the window was kept on the screen
    EXPECT_EQ(drag.MoveTarget(30, 10, k15), (TwipsPoint{150, 0}));
}

// Dragged onto a monitor of twice the DPI: the window is drawn twice as large, the grabbed point of its
// title bar lies twice as far from the corner in pixels, and the pointer keeps holding that point.
TEST(TitlebarDrag, GrabPointFollowsADpiChange) {
    constexpr TwipsPerPixel k7_5{7.5, 7.5};
    DraggedWindow w;
    w.Press(20, 10);  // screen 466, 135 at 96 DPI
    w.MoveTo(476, 139, k15);
    ASSERT_EQ(w.place, (TwipsPoint{6840, 1935}));  // window at 456, 129 px
    // At 192 DPI the window's corner stays at 456, 129 px of the screen, now 3420, 967.5 twips; the
    // pointer, still at 476, 139, holds the point 20, 10 px of the old scale: 40, 20 of the new one.
    w.drag.Rescale(k15, k7_5, 3420, 968);
    EXPECT_EQ(w.drag.IX, 40);
    EXPECT_EQ(w.drag.IY, 20);
    w.place = {3420, 968};
    // The next move puts the grabbed point, 40 px into the larger title bar, under the pointer: the corner
    // at 446, 129 px, 3345 and 967.5 twips, the half taken to the even 968.
    w.MoveTo(486, 149, k7_5);
    EXPECT_EQ(w.place, (TwipsPoint{3345, 968}));
    // Not dragging: nothing to rescale.
    TitlebarDrag idle;
    idle.Rescale(k15, k7_5, 0, 0);
    EXPECT_EQ(idle.IX, 0);
    EXPECT_FALSE(idle.Dragging());
}

TEST(TitlebarDrag, FactorsRoundingAndWideDesktops) {
    const struct {
        const char* name;
        TwipsPoint start;
        int dx, dy;
        TwipsPerPixel scale;
        TwipsPoint target;
    } cases[] = {
        {"different factors", {6690, 1875}, 10, 4, {12.0, 10.0}, {6810, 1915}},
        {"half rounds up to even", {0, 0}, 1, 1, {7.5, 7.5}, {8, 8}},
        {"half rounds down to even", {0, 0}, 3, -3, {7.5, 7.5}, {22, -22}},
        {"beyond 16 bits right", {40000, 33000}, 10, 4, k15, {40150, 33060}},
        {"beyond 16 bits left", {-40000, -33000}, -10, -4, k15, {-40150, -33060}},
        {"crossing 32767", {32760, 0}, 1, 0, k15, {32775, 0}},
    };
    for (const auto& c : cases) {
        TitlebarDrag drag;
        drag.Press(50, 20, c.start.x, c.start.y);
        EXPECT_EQ(drag.MoveTarget(50 + c.dx, 20 + c.dy, c.scale), c.target) << c.name;
    }
}

}  // namespace
}  // namespace veltra::tracking
