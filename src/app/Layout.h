#pragma once

// The window's layout at 96 DPI: the skin, the hot zones over its painted buttons, the list and the
// popup menus. Everything is in pixels of the client area; Dpi scales it for other screens.

#include <windows.h>

#include <span>

#include "Commands.h"

namespace veltra::app {

inline constexpr wchar_t kMainCaption[] = L"VELTRA Mp3 Playlist";
inline constexpr wchar_t kAboutText[] = L"VELTRA Mp3 Playlist 1.0, made by the VELTRA team.";
inline constexpr wchar_t kDockCaption[] = L"< Dock";
inline constexpr wchar_t kDockTip[] = L"Dock to playlist";

inline constexpr int kClientWidth = 293;
inline constexpr int kClientHeight = 316;
inline constexpr int kSkinWidth = 291;  // the skin at 100 %, from the top-left corner
inline constexpr int kSkinHeight = 315;
inline constexpr POINT kStartPosition = {446, 125};
inline constexpr COLORREF kBackground = RGB(57, 49, 57);
inline constexpr COLORREF kDockColour = RGB(128, 128, 128);

struct Box {
    int left, top, width, height;
    constexpr bool Contains(POINT p) const {
        return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
    }
};

inline constexpr Box kPlNames = {24, 96, 225, 147};
inline constexpr Box kDock = {16, 294, 49, 17};
inline constexpr Box kTitlebar = {64, 0, 148, 37};
// What an Arrange command did, for a few seconds: in the bottom bar right of the "?" button, in the
// "< Dock" label's font and colour.
inline constexpr Box kStatus = {142, 294, 140, 17};
inline constexpr unsigned kStatusMilliseconds = 4000;

enum class HotZone { None, lTitlebar, File, Add, Delete, Up, Down, Exit, About, Dock };

struct ZonePlace {
    HotZone zone;
    Box box;
    UINT command;  // what a click on it does; 0 for the title bar, which is dragged
};

// Transparent click areas laid over the painted buttons. The "< Dock" label is one too while it shows.
// clang-format off
inline constexpr ZonePlace kHotZones[] = {
    {HotZone::lTitlebar, kTitlebar, 0},
    {HotZone::File, {8, 48, 33, 20}, IDM_FILE_POPUP},
    {HotZone::Add, {52, 48, 33, 20}, IDM_ADD_POPUP},
    {HotZone::Delete, {96, 48, 33, 20}, IDM_DEL_POPUP},
    {HotZone::Up, {180, 50, 28, 17}, IDM_MOVE_UP},
    {HotZone::Down, {216, 50, 28, 17}, IDM_MOVE_DOWN},
    {HotZone::Exit, {249, 50, 28, 17}, IDM_EXIT},
    {HotZone::About, {120, 296, 17, 17}, IDM_ABOUT},
    {HotZone::Dock, kDock, IDM_DOCK},
};
// clang-format on

constexpr bool OverlapsNoZone(const Box& box) {
    for (const ZonePlace& place : kHotZones) {
        const Box& z = place.box;
        if (box.left < z.left + z.width && z.left < box.left + box.width && box.top < z.top + z.height &&
            z.top < box.top + box.height)
            return false;
    }
    return true;
}
static_assert(OverlapsNoZone(kStatus), "the status text covers no button");

// The painted buttons as the keyboard and assistive technology reach them: Tab goes from the list through
// them in this order, and a screen reader reads them by these names.
struct ButtonName {
    HotZone zone;
    const wchar_t* name;
};
// clang-format off
inline constexpr ButtonName kButtons[] = {
    {HotZone::File, L"File"},
    {HotZone::Add, L"Add"},
    {HotZone::Delete, L"Delete"},
    {HotZone::Up, L"Move up"},
    {HotZone::Down, L"Move down"},
    {HotZone::Exit, L"Exit"},
    {HotZone::About, L"About"},
    {HotZone::Dock, L"Dock"},
};
// clang-format on
inline constexpr COLORREF kFocusColour = RGB(232, 178, 98);

// The list's scroll bar, drawn in the skin's colours along the right edge of the list's place while the
// songs outgrow the list (the rows then end at its left edge). Layout units: its width, each arrow
// button's height, the thumb's least height (about 6 mm, a fingertip) and the thumb's inset from the
// bar's sides.
inline constexpr int kBarWidth = 12;
inline constexpr int kBarArrowHeight = 12;
inline constexpr int kBarMinThumb = 24;
inline constexpr int kBarThumbInset = 2;

// What the list and its bar are drawn in: the skin's, or the system's while high contrast is on.
struct ListColours {
    COLORREF background, text;
    COLORREF selection, selectionText;                     // a selected row while the list has the keyboard
    COLORREF inactiveSelection, inactiveSelectionText;     // a selected row while it has not
    COLORREF track, arrowButton, arrowGlyph, thumb, held;  // the bar; held: a part pressed down
};

// The skin's: the panel's dark tones, the buttons' face for the thumb, their label colour for the arrows,
// and the amber accent for the selection and for a part held down.
inline constexpr ListColours kSkinListColours = {
    RGB(0, 0, 0),    RGB(255, 255, 255), kFocusColour,       RGB(0, 0, 0),      RGB(140, 100, 60), RGB(255, 255, 255),
    RGB(36, 30, 37), RGB(68, 58, 70),    RGB(238, 232, 240), RGB(112, 99, 114), kFocusColour,
};

struct MenuItem {
    UINT command;
    const wchar_t* caption;  // null: a separator line
};

inline constexpr MenuItem kAddItems[] = {{IDM_ADD_FILE, L"&Add file"}, {IDM_ADD_DIR, L"&Add Dir"}};
inline constexpr MenuItem kDelItems[] = {{IDM_DELETE_SELECTED, L"&Selected song"}, {IDM_DELETE_ALL, L"&All songs"}};
inline constexpr MenuItem kFileOptsItems[] = {{IDM_OPEN, L"&Open"}, {IDM_OPEN, nullptr}, {IDM_SAVE, L"&Save"}};

enum class Popup { Add, Del, FileOpts };

struct PopupPlace {
    Popup popup;
    std::span<const MenuItem> items;
    POINT at;  // the popup's top-left corner
};

inline constexpr PopupPlace kPopups[] = {
    {Popup::Add, kAddItems, {68, 60}},
    {Popup::Del, kDelItems, {109, 60}},
    {Popup::FileOpts, kFileOptsItems, {22, 60}},
};

// Layout units to pixels for the DPI of the monitor the window is on: the one source of scale for the
// window, its skin, zones, list, font, label, popups and the tracking's twips.
//
// The rule, shared with tools/draw-skin.py which paints the buttons on the same pixels: every edge is
// scaled on its own, pixel = floor(unit * dpi / 96 + 1/2) (MulDiv rounds halves up; every value scaled is
// positive). A zone's right edge and its neighbour's left edge are the same unit, so they land on the same
// pixel: zones that touch at 96 DPI touch at every scale, none overlaps another.
class Dpi {
public:
    // Windows offers 100 % to 500 %; a DPI outside that (a hand-edited LogPixels of 0, 1 or 100000) is
    // taken as the nearest end, so the window stays whole and its zones usable.
    static constexpr int kMin = 96;
    static constexpr int kMax = 480;

    explicit Dpi(int dpi) : dpi_(dpi < kMin ? kMin : (dpi > kMax ? kMax : dpi)) {}
    int Scale(int px) const { return MulDiv(px, dpi_, 96); }
    RECT Scale(const Box& b) const {
        return {Scale(b.left), Scale(b.top), Scale(b.left + b.width), Scale(b.top + b.height)};
    }
    // Font heights in points (1/100 pt) to a logical height in pixels.
    int FontHeight(int centiPoints) const { return -MulDiv(centiPoints, dpi_, 7200); }
    // For the tracking's placement arithmetic: an inch is 1440 twips.
    double TwipsPerPixel() const { return 1440.0 / dpi_; }
    int Value() const { return dpi_; }

private:
    int dpi_;
};

}  // namespace veltra::app
