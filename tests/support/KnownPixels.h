#pragma once

// Where the window's edges fall on the screen at the scales people use, as known values: each layout edge
// (in units of 96 DPI) and the pixel it lies on at each DPI of kKnownDpis, worked out once with the skin
// script's edge() (tools/draw-skin.py, which paints the buttons on those pixels) and checked by hand at the
// halves (2 units at 125 % are 2.5 pixels, drawn on 3). The tests compare the program's window with this
// table, never with a rule of their own.

#include <windows.h>

#include "app/Layout.h"

namespace veltra::test {

inline constexpr int kKnownDpis[] = {96, 120, 132, 144, 168, 192, 240, 480};

// The pixel a layout edge lies on at this DPI; -1 where the table has no row or column for them, which
// no window pixel equals.
LONG KnownEdge(int units, int dpi);
// A box of the layout in pixels, each edge from the table.
RECT KnownRect(const app::Box& box, int dpi);

}  // namespace veltra::test
