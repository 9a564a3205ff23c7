#pragma once

// The DPI a window is drawn at. Found at run time: GetDpiForWindow and SystemParametersInfoForDpi exist
// from Windows 10 1607 on; before that, and wherever they are missing, the system's DPI stands for every
// monitor.

#include <windows.h>

#include "platform/Handles.h"

namespace veltra::platform {

// The DPI of the monitor the window is on (per-monitor aware), else the system's. Unchecked: the caller
// clamps it to the range it can draw.
int WindowDpi(HWND window);

// The font the system uses for tooltips and status text, at this DPI. Empty when it cannot be read.
UniqueFont StatusFont(int dpi);

// The width of the system's vertical scroll bar at this DPI.
int SystemScrollBarWidth(int dpi);

// Whether the user has switched high contrast on (SPI_GETHIGHCONTRAST, HCF_HIGHCONTRASTON).
bool HighContrastOn();

// The keyboard's repeat, which a held scroll-bar arrow follows too: the delay before the first repeat
// and the time between repeats, in milliseconds.
struct RepeatTiming {
    unsigned delay, period;
};
RepeatTiming KeyboardRepeat();

}  // namespace veltra::platform
