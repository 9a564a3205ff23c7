#include "tracking/Drag.h"

namespace veltra::tracking {

void TitlebarDrag::Press(int x, int y, std::int32_t windowLeft, std::int32_t windowTop) {
    if (DragFlag != 0) {
        return;  // a second button during a drag keeps the grab point
    }
    IX = x;
    IY = y;
    FX = windowLeft;
    FY = windowTop;
    DragFlag = 1;
}

std::optional<TwipsPoint> TitlebarDrag::MoveTarget(int x, int y, TwipsPerPixel scale) const {
    if (DragFlag != 1) {
        return std::nullopt;
    }
    // The title bar moves with the window, so x - IX is the pointer's displacement since the last move.
    return TwipsPoint{RoundHalfEven(FX + (static_cast<double>(x) - IX) * scale.x),
                      RoundHalfEven(FY + (static_cast<double>(y) - IY) * scale.y)};
}

void TitlebarDrag::Rescale(TwipsPerPixel from, TwipsPerPixel to, std::int32_t windowLeft, std::int32_t windowTop) {
    if (DragFlag != 1) return;
    // A point of the title bar lies at the same twips from its corner at every scale.
    IX = RoundHalfEven(IX * from.x / to.x);
    IY = RoundHalfEven(IY * from.y / to.y);
    Moved(windowLeft, windowTop);
}

void TitlebarDrag::Moved(std::int32_t windowLeft, std::int32_t windowTop) {
    FX = windowLeft;
    FY = windowTop;
}

}  // namespace veltra::tracking
