#pragma once

// The song list's scroll bar as the drawing rule says it looks, pixel by pixel, beside what the screen
// shows: for the tests that compare the bar on the screen at every scale.

#include <windows.h>

#include <string>
#include <vector>

#include "app/Layout.h"
#include "playlist/ScrollPlace.h"

namespace veltra::test {

// A rectangle of the screen, row by row, read in one copy of the screen (GetPixel per pixel is a call to
// the X server each under Wine).
std::vector<COLORREF> ScreenPixels(const RECT& screen);

// Layout units to pixels, the program's rule: every edge on its own, floor(units * dpi / 96 + 1/2).
LONG EdgeAt(LONG units, int dpi);

// The bar's place in the window's client pixels for this DPI and the list's height in pixels.
RECT BarPlace(int dpi, LONG listHeight);

// The bar of width x height pixels for these rows, drawn by the rule: arrow buttons of kBarArrowHeight at
// both ends with a triangle of rows one pixel high, a third of the width tall, from a point one or two
// pixels wide; the track between; the thumb (ThumbFor, at least kBarMinThumb) inset kBarThumbInset from
// both sides. Row by row, as ScreenPixels reads it.
std::vector<COLORREF> BarPicture(int width, int height, int dpi, const ScrollRows& rows,
                                 const app::ListColours& colours);

// The pixels where two pictures differ, with the first few places named.
int DifferingPixels(const std::vector<COLORREF>& seen, const std::vector<COLORREF>& expected, int width,
                    std::string* firstPlaces = nullptr);

}  // namespace veltra::test
