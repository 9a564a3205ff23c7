#pragma once

// The song list's scroll bar as the drawing rule says it looks, pixel by pixel, beside what the screen
// shows: for the tests that compare the bar on the screen at every scale.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Layout.h"

namespace veltra::test {

// A rectangle of the screen, row by row, read in one copy of the screen (GetPixel per pixel is a call to
// the X server each under Wine).
std::vector<COLORREF> ScreenPixels(const RECT& screen);

// The bar's place in the window's client pixels at a DPI of kKnownDpis, each edge from the table of known
// pixels, for the list's height in pixels.
RECT BarPlace(int dpi, LONG listHeight);

// The scroll bar as it must look, every measure a known value (KnownBar gives them per DPI, worked out by
// hand): arrow buttons of `arrow` pixels at both ends, each with a solid triangle of glyphRows rows one
// pixel high, from a point of one or two pixels (pointLeft..pointRight) growing a pixel on each side per
// row, its point glyphTop pixels below the top of the upper button and as far above the bottom of the
// lower one; the track between; the thumb from thumbTop to thumbBottom, inset from both sides.
struct BarShape {
    int width = 0, height = 0;
    int arrow = 0;
    int glyphTop = 0, glyphRows = 0;
    int pointLeft = 0, pointRight = 0;
    int inset = 0;
    int minThumb = 0;  // the thumb's length whenever the rows far outnumber the page
    int thumbTop = 0, thumbBottom = 0;
};

// The bar's measures at a DPI (96, 120, 144 or 192) for a list of this height, its thumb not yet placed.
BarShape KnownBar(int dpi, int height);
// The bar with its thumb of the least length, its top at thumbTop.
BarShape WithThumbAt(BarShape shape, int thumbTop);

// The bar's picture, row by row as ScreenPixels reads it.
std::vector<COLORREF> BarPicture(const BarShape& shape, const app::ListColours& colours);

// Where the thumb is seen in a picture of the bar: the first and one past the last row whose middle pixel
// is in the thumb's colour, between the arrows; {0, 0} when there is none.
std::pair<int, int> ThumbSeen(const std::vector<COLORREF>& seen, const BarShape& shape, COLORREF thumb);

// Pixels of the grey the "< Dock" label and the status text are drawn in (128, 128, 128, smoothed at its
// edges into the bottom bar's near black) in a rectangle of the screen.
int GreyPixels(const RECT& screen);

// The pixels where two pictures differ, with the first few places named.
int DifferingPixels(const std::vector<COLORREF>& seen, const std::vector<COLORREF>& expected, int width,
                    std::string* firstPlaces = nullptr);

}  // namespace veltra::test
