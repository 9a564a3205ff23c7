/*
 * Reads DPI, fonts, scroll bar width, high contrast and keyboard repeat from Windows. Functions
 * that take a DPI are looked up in user32.dll on first use and kept in static locals, so a missing
 * one costs a single lookup. Without them the system-wide values are used, and StatusFont and
 * SystemScrollBarWidth scale these by the ratio of the wanted DPI to SystemDpi.
 */
#include "platform/MonitorDpi.h"

namespace veltra::platform {

namespace {

template <typename Function>
Function User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

int SystemDpi() {
    WindowDc screen(nullptr);
    // 96 is the DPI of 100% scaling, taken when there is no screen DC to ask.
    return screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 96;
}

}  // namespace

int WindowDpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        // GetDpiForWindow gives 0 for an invalid window, which then falls through to the system's
        // DPI.
        if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    return SystemDpi();
}

namespace {

bool ReadNonClientMetrics(int dpi, NONCLIENTMETRICSW& metrics) {
    using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto forDpi = User32Function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    metrics = {};
    // The system checks cbSize to tell which layout it is filling, so it must be set before the
    // call.
    metrics.cbSize = sizeof(metrics);
    if (forDpi) return forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, static_cast<UINT>(dpi)) != FALSE;
    return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) != FALSE;
}

}  // namespace

UniqueFont MessageFontFace(int dpi, int height) {
    NONCLIENTMETRICSW metrics{};
    LOGFONTW font{};
    if (ReadNonClientMetrics(dpi, metrics)) {
        font = metrics.lfMessageFont;
    } else {
        font.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(font.lfFaceName, L"Segoe UI", LF_FACESIZE);
    }
    // The caller's height replaces the one read, so metrics read without a DPI need no scaling
    // here.
    font.lfHeight = height;
    font.lfWidth = 0;
    font.lfWeight = FW_NORMAL;
    font.lfItalic = FALSE;
    font.lfUnderline = FALSE;
    font.lfStrikeOut = FALSE;
    // A bitmap face of the same name must not be taken: it has one code page and no fallback.
    font.lfOutPrecision = OUT_TT_PRECIS;
    return UniqueFont(CreateFontIndirectW(&font));
}

UniqueFont StatusFont(int dpi) {
    using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto forDpi = User32Function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (forDpi) {
        if (!forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, static_cast<UINT>(dpi))) return {};
    } else {
        // Only the system's DPI is known here: scale its metrics to the one asked for.
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return {};
        // MulDiv keeps the sign that marks a character height: -12 at a system DPI of 96 becomes
        // -18 for 144.
        metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, dpi, SystemDpi());
    }
    return UniqueFont(CreateFontIndirectW(&metrics.lfStatusFont));
}

int SystemScrollBarWidth(int dpi) {
    using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
    static const auto forDpi = User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    if (forDpi) return forDpi(SM_CXVSCROLL, static_cast<UINT>(dpi));
    // MulDiv rounds to nearest: 17 pixels at 96 DPI become 26 at 144.
    return MulDiv(GetSystemMetrics(SM_CXVSCROLL), dpi, SystemDpi());
}

namespace {

BOOL SystemHighContrast(HIGHCONTRASTW& contrast) {
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0);
}

// Never null, as SetHighContrastReader turns nullptr into SystemHighContrast; HighContrastOn calls
// it unchecked.
HighContrastReader highContrastReader = SystemHighContrast;

}  // namespace

void SetHighContrastReader(HighContrastReader reader) { highContrastReader = reader ? reader : SystemHighContrast; }

bool HighContrastOn() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    return highContrastReader(contrast) && (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

RepeatTiming KeyboardRepeat() {
    // SPI_GETKEYBOARDDELAY: 0 (about 250 ms) to 3 (about 1 s); SPI_GETKEYBOARDSPEED: 0 (about 2.5 repeats a
    // second) to 31 (about 30).
    int delay = 1;
    DWORD speed = 31;
    // A failed call leaves the starting value: delay 1 gives 500 ms, speed 31 gives 33 ms.
    SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
    SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
    delay = delay < 0 ? 0 : (delay > 3 ? 3 : delay);
    if (speed > 31) speed = 31;
    // Speed maps linearly to repeats per second: 0 gives 2.5, a period of 400 ms; 31 gives 30, a
    // period of 33 ms.
    const double perSecond = 2.5 + static_cast<double>(speed) * (30.0 - 2.5) / 31.0;
    return {static_cast<unsigned>((delay + 1) * 250), static_cast<unsigned>(1000.0 / perSecond + 0.5)};
}

}  // namespace veltra::platform
