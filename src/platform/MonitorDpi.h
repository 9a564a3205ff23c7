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

// What HighContrastOn reads the setting with: fills the structure as SystemParametersInfoW does for
// SPI_GETHIGHCONTRAST, FALSE when it cannot. The system's call unless a test has put another in its
// place (nullptr puts the system's back): a system that keeps no high contrast switched on, as Wine, is
// then tested as one that does.
using HighContrastReader = BOOL (*)(HIGHCONTRASTW& contrast);
void SetHighContrastReader(HighContrastReader reader);

// The keyboard's repeat, which a held scroll-bar arrow follows too: the delay before the first repeat
// and the time between repeats, in milliseconds.
struct RepeatTiming {
    unsigned delay, period;
};
RepeatTiming KeyboardRepeat();

// The face of the system's message font (Segoe UI on Windows 10 and 11) at a height given as LOGFONT's
// lfHeight: a cell height in pixels when positive, a character height when negative. A TrueType face to
// which the system links fallback fonts, so that text in any script draws, and crisply at every scale.
UniqueFont MessageFontFace(int dpi, int height);

}  // namespace veltra::platform
