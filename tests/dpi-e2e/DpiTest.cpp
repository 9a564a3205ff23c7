// The window at the scales people use, under Wine: the program is started once per DPI (Wine takes it
// from LogPixels under HKCU\Control Panel\Desktop when a process starts) and every hot zone is clicked
// at its centre and on its outermost pixels, where the skin paints the button's edge; one pixel outside
// a button nothing happens.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Input.h"
#include "support/KnownPixels.h"
#include "support/ListPicture.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"
#include "support/TestWindow.h"
#include "support/WindowSearch.h"
#include "Layout.h"
#include "PlNamesView.h"
#include "platform/MonitorDpi.h"
#include "Skin.h"

namespace veltra::test {
namespace {

RECT Pixels(Zone zone, int dpi) { return KnownRect(zone, dpi); }
LONG Edge(LONG units, int dpi) { return KnownEdge(units, dpi); }

// The centre, the middle of each edge on the zone's outermost pixels, and two corners.
std::vector<POINT> InsidePoints(const RECT& r) {
    const LONG cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    return {{cx, cy},           {r.left, cy},    {r.right - 1, cy},          {cx, r.top},
            {cx, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.bottom - 1}};
}

// Pixels of the "< Dock" label's grey on the screen inside the zone (client pixels).
int GreyPixels(const Program& app, const RECT& zone) {
    const POINT topLeft = app.Screen({zone.left, zone.top}), bottomRight = app.Screen({zone.right, zone.bottom});
    return test::GreyPixels(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void Button(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
    Sleep(50);
}

bool TipShown(const Program& app) {
    HWND tip = nullptr;
    while ((tip = FindWindowExW(nullptr, tip, L"tooltips_class32", nullptr)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(tip, &pid);
        if (pid == app.Pid() && IsWindowVisible(tip)) return true;
    }
    return false;
}

// Sets LogPixels for the programs started while it lives, and puts the value back as it was.
class LogPixels {
public:
    explicit LogPixels(DWORD value) {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &key_, nullptr);
        DWORD old = 0, size = sizeof(old), type = 0;
        if (RegQueryValueExW(key_, L"LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&old), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD)
            old_ = old;
        RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }
    ~LogPixels() {
        if (old_)
            RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*old_), sizeof(*old_));
        else
            RegDeleteValueW(key_, L"LogPixels");
        RegCloseKey(key_);
    }
    LogPixels(const LogPixels&) = delete;
    LogPixels& operator=(const LogPixels&) = delete;

private:
    HKEY key_ = nullptr;
    std::optional<DWORD> old_;
};

class DpiTest : public ::testing::TestWithParam<std::pair<DWORD, int>> {
protected:
    static void SetUpTestSuite() {
        // The test reads and clicks the program's window in its pixels: without this, Wine would hand a
        // DPI-unaware test every rectangle scaled back to 96 DPI.
        using SetContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
        const auto set = reinterpret_cast<SetContextFn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
        if (!set || !set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) SetProcessDPIAware();
    }

    void ExpectPopupAt(const Program& app, POINT click, POINT at, const char* zone) {
        Sleep(GetDoubleClickTime() + 50);  // not the second click of a double-click
        app.ClickAt(click);
        HWND popup = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (popup = OpenPopup()) != nullptr; }, 3s))
            << zone << ": no popup for a click at " << click.x << "," << click.y;
        RECT place{};
        GetWindowRect(popup, &place);
        const POINT expected = app.Screen(at);
        EXPECT_EQ(place.left, expected.x) << zone;
        EXPECT_EQ(place.top, expected.y) << zone;
        PressKey(VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([] { return OpenPopup() == nullptr; })) << zone << ": Esc closes the popup";
    }

    void ExpectNothingAt(const Program& app, POINT click, const char* beside) {
        app.ClickAt(click);
        ASSERT_TRUE(app.InputHandled()) << "the click beside " << beside << " was not taken";
        EXPECT_EQ(OpenPopup(), nullptr) << "a click at " << click.x << "," << click.y << " beside " << beside;
        if (HWND popup = OpenPopup()) {
            PressKey(VK_ESCAPE);
            WaitUntil([&] { return !IsWindowVisible(popup); });
        }
    }

    ScratchFolder folder_;
};

TEST_P(DpiTest, WindowSizeAndEveryZoneAtItsCentreAndEdges) {
    const auto [logPixels, dpi] = GetParam();
    const std::wstring music = folder_.Path() + L"Music\\";
    CreateDirectoryW(music.c_str(), nullptr);
    for (const wchar_t* name : {L"A.mp3", L"B.mp3", L"C.mp3"}) WriteBytes(music + name, "ID3");

    std::optional<Program> started;
    {
        LogPixels setting(logPixels);
        started.emplace(folder_.Path());
    }
    Program& app = *started;
    ASSERT_TRUE(app.Started()) << "LogPixels " << logPixels;

    RECT client{};
    GetClientRect(app.Window(), &client);
    EXPECT_EQ(client.right, Edge(293, dpi)) << "LogPixels " << logPixels;
    EXPECT_EQ(client.bottom, Edge(316, dpi)) << "LogPixels " << logPixels;
    RECT list = app.ListPlace();  // the list as it is seen
    MapWindowPoints(nullptr, app.Window(), reinterpret_cast<POINT*>(&list), 2);
    EXPECT_EQ(list.left, Edge(24, dpi));
    EXPECT_EQ(list.top, Edge(96, dpi));
    EXPECT_EQ(list.right, Edge(24 + 225, dpi));
    EXPECT_LE(list.bottom, Edge(96 + 147, dpi)) << "whole rows within the list's place";
    // As many whole lines as "Small Fonts" 6.75 pt gave at 100 % (11-pixel lines in 147 pixels); at other
    // scales at least as many (a face's cell heights come in steps).
    const LRESULT lines = SendMessageW(app.List(), LVM_GETCOUNTPERPAGE, 0, 0);
    if (dpi == 96) {
        EXPECT_EQ(lines, 13);
    }
    EXPECT_GE(lines, 13) << "LogPixels " << logPixels;

    // Each popup opens at its place, from every point of its zone, and not from just beside it.
    struct PopupCase {
        const char* name;
        Zone zone;
        POINT at;
    };
    const PopupCase popups[] = {
        {"File", kFileZone, {22, 60}}, {"Add", kAddZone, {68, 60}}, {"Delete", kDeleteZone, {109, 60}}};
    for (const PopupCase& c : popups) {
        const RECT r = Pixels(c.zone, dpi);
        const POINT at = {Edge(c.at.x, dpi), Edge(c.at.y, dpi)};
        for (POINT p : InsidePoints(r)) {
            ExpectPopupAt(app, p, at, c.name);
            if (HasFatalFailure()) return;
        }
        const LONG cy = (r.top + r.bottom) / 2;
        ExpectNothingAt(app, {r.left - 1, cy}, c.name);
        ExpectNothingAt(app, {r.right, cy}, c.name);
    }

    // Up and Down move the selected song, from every point of their zones.
    ASSERT_TRUE(DropFiles(app.Screen(app.RowPoint(0)), {music + L"A.mp3", music + L"B.mp3", music + L"C.mp3"}));
    ASSERT_TRUE(app.WaitForTitles({L"A", L"B", L"C"}));
    app.ClickAt(app.RowPoint(1));
    ASSERT_TRUE(WaitUntil([&] { return app.Selected() == 1; }));
    const std::vector<POINT> up = InsidePoints(Pixels(kUpZone, dpi));
    const std::vector<POINT> down = InsidePoints(Pixels(kDownZone, dpi));
    for (std::size_t i = 0; i < up.size(); ++i) {
        app.ClickAt(up[i]);
        ASSERT_TRUE(app.WaitForTitles({L"B", L"A", L"C"})) << "Up at " << up[i].x << "," << up[i].y;
        app.ClickAt(down[i]);
        ASSERT_TRUE(app.WaitForTitles({L"A", L"B", L"C"})) << "Down at " << down[i].x << "," << down[i].y;
        Sleep(GetDoubleClickTime() + 50);  // the next click on Up is not the second of a double-click
    }

    // About shows its box from every point of its zone.
    for (POINT p : InsidePoints(Pixels(kAboutZone, dpi))) {
        app.ClickAt(p);
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = FindDialog(kCaption, app.Pid())) != nullptr; }))
            << "About at " << p.x << "," << p.y;
        SetForegroundWindow(box);
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        Sleep(GetDoubleClickTime() + 50);
    }

    // A drag on the title bar moves the window as far as the pointer went, and shows "< Dock" in its
    // place; resting on the label shows its tip, a click on it docks again and hides it.
    const RECT dock = Pixels({16, 294, 49, 17}, dpi);
    EXPECT_EQ(GreyPixels(app, dock), 0) << "\"< Dock\" is hidden at start";
    RECT before{};
    GetWindowRect(app.Window(), &before);
    const RECT bar = Pixels(kTitlebarZone, dpi);
    const POINT grab = app.Screen({bar.left + 5, (bar.top + bar.bottom) / 2});
    MoveMouse(grab);
    Button(MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 4; ++step) MoveMouse({grab.x + 10 * step, grab.y + 5 * step});
    Button(MOUSEEVENTF_LEFTUP);
    RECT after{};
    EXPECT_TRUE(WaitUntil([&] {
        GetWindowRect(app.Window(), &after);
        return after.left == before.left + 40 && after.top == before.top + 20;
    })) << "moved to "
        << after.left << "," << after.top << " from " << before.left << "," << before.top;
    EXPECT_TRUE(WaitUntil([&] { return GreyPixels(app, dock) > 20; }, 3s)) << "the label shows in its place";
    const POINT label = {(dock.left + dock.right) / 2, (dock.top + dock.bottom) / 2};
    MoveMouse(app.Screen(label));
    MoveMouse(app.Screen({label.x + 1, label.y + 1}));
    EXPECT_TRUE(WaitUntil([&] { return TipShown(app); }, 3s)) << "\"Dock to playlist\" shows over the label";
    Sleep(GetDoubleClickTime() + 50);
    app.ClickAt({dock.right - 1, dock.bottom - 1});
    EXPECT_TRUE(WaitUntil([&] { return GreyPixels(app, dock) == 0; }, 3s)) << "a click on the label docks";

    // Exit, on its bottom-right pixel, ends the program.
    const RECT exit = Pixels(kExitZone, dpi);
    app.ClickAt({exit.right - 1, exit.bottom - 1});
    EXPECT_TRUE(app.WaitForExit(5s).has_value()) << "Exit at its bottom-right pixel";
}

// The list of 300 songs at each scale, as known values: the list's height in pixels and its page (whole
// rows of the list's font), and the thumb's top after one step down, worked out by hand: the thumb has its
// least length (the page is a tiny share of 300 rows), its travel is the height less both arrows and the
// thumb, and one row of the 300 - page that can be at the top moves it travel / (300 - page) pixels,
// rounded (at 96 DPI 95 / 287: none).
struct ScrolledBar {
    int dpi, height, page, steppedTop;
};
constexpr ScrolledBar kScrolledBars[] = {
    {.dpi = 96, .height = 143, .page = 13, .steppedTop = 12},   // 95 / 287: none
    {.dpi = 120, .height = 182, .page = 14, .steppedTop = 15},  // 122 / 286: none
    {.dpi = 144, .height = 221, .page = 13, .steppedTop = 19},  // 149 / 287: 0.52, one pixel
    {.dpi = 192, .height = 286, .page = 13, .steppedTop = 25},  // 190 / 287: 0.66, one pixel
};

// The list's scroll bar at this scale: on the known pixels, right of the rows, every pixel of its arrows,
// track and thumb in the skin's colours where the known bar has them; after a click on the lower arrow the
// thumb is where the step puts it, and after End at the bottom of the track.
TEST_P(DpiTest, TheListsScrollBarOnTheKnownPixels) {
    const auto [logPixels, dpi] = GetParam();
    const ScrolledBar* known = nullptr;
    for (const ScrolledBar& c : kScrolledBars) known = c.dpi == dpi ? &c : known;
    ASSERT_NE(known, nullptr) << "no known bar at " << dpi << " DPI";
    std::string m3u;
    for (int i = 0; i < 300; ++i) m3u += "Song " + std::to_string(i) + ".mp3\r\n";
    const std::wstring playlist = folder_.Path() + L"songs.m3u";
    WriteBytes(playlist, m3u);
    std::optional<Program> started;
    {
        LogPixels setting(logPixels);
        started.emplace(folder_.Path(), L"", L"\"" + playlist + L"\"");
    }
    Program& app = *started;
    ASSERT_TRUE(app.Started());
    ASSERT_TRUE(WaitUntil([&] { return app.Count() == 300; }, 10s));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(app.ScrollBar()) != FALSE; }));

    RECT frame{}, bar{};
    GetWindowRect(app.ListFrame(), &frame);
    GetWindowRect(app.ScrollBar(), &bar);
    const POINT origin = app.Screen({0, 0});
    ASSERT_EQ(frame.bottom - frame.top, known->height) << "dpi " << dpi << ": the list's height";
    ASSERT_EQ(SendMessageW(app.List(), LVM_GETCOUNTPERPAGE, 0, 0), known->page) << "dpi " << dpi;
    const RECT expected = BarPlace(dpi, known->height);
    EXPECT_EQ(bar.left - origin.x, expected.left) << "dpi " << dpi;
    EXPECT_EQ(bar.right - origin.x, expected.right) << "dpi " << dpi;
    EXPECT_EQ(bar.top - origin.y, expected.top) << "dpi " << dpi;
    EXPECT_EQ(bar.bottom, frame.bottom) << "dpi " << dpi;
    EXPECT_EQ(bar.right, frame.right) << "dpi " << dpi;

    const BarShape shape = KnownBar(dpi, known->height);
    ASSERT_EQ(bar.right - bar.left, shape.width) << "dpi " << dpi;
    std::string where;
    const auto differs = [&](const BarShape& want, std::string* places) {
        return DifferingPixels(ScreenPixels(bar), BarPicture(want, app::kSkinListColours), want.width, places);
    };
    const auto expectBar = [&](const BarShape& want, const char* when) {
        where.clear();
        EXPECT_TRUE(WaitUntil([&] { return differs(want, nullptr) == 0; }, 3s))
            << "dpi " << dpi << " " << when << ": " << differs(want, &where) << " of " << want.width * want.height
            << " pixels differ:" << where;
    };
    expectBar(WithThumbAt(shape, shape.arrow), "at the top");

    app.ClickAt({(bar.left + bar.right) / 2 - origin.x, bar.bottom - 2 - origin.y});
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(app.List(), LVM_GETTOPINDEX, 0, 0) == 1; }));
    expectBar(WithThumbAt(shape, known->steppedTop), "after a step");

    // End, in the list (a click on a row gives it the keyboard): the last page, the thumb at the track's end.
    Sleep(GetDoubleClickTime() + 50);
    app.ClickAt(app.RowPoint(1));
    PressKey(VK_END);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(app.List(), LVM_GETTOPINDEX, 0, 0) == 300 - known->page; }));
    expectBar(WithThumbAt(shape, known->height - shape.arrow - shape.minThumb), "at the end");
}

// The pixels a text leaves on a white bitmap when drawn in black with the font, as the list's DC draws it
// (ExtTextOutW, with the fonts the system links to the face for letters it lacks).
std::vector<COLORREF> Drawn(HDC like, HFONT font, const std::wstring& text) {
    constexpr int kWidth = 200, kHeight = 40;
    HDC dc = CreateCompatibleDC(like);
    HBITMAP bitmap = CreateCompatibleBitmap(like, kWidth, kHeight);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    const RECT all = {0, 0, kWidth, kHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    ExtTextOutW(dc, 2, 2, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

bool FamilyInstalled(HDC dc, const std::wstring& family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, family.c_str(), LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The fonts the system links to a face for the letters it lacks (the SystemLink list, "file,family" each)
// that are installed here.
std::vector<std::wstring> LinkedFamilies(HDC dc, const std::wstring& face) {
    std::vector<wchar_t> list(8192, L'\0');
    DWORD size = static_cast<DWORD>(list.size() * sizeof(wchar_t));
    std::vector<std::wstring> families;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink",
                     face.c_str(), RRF_RT_REG_MULTI_SZ, nullptr, list.data(), &size) != ERROR_SUCCESS) {
        return families;
    }
    for (const wchar_t* entry = list.data(); *entry; entry += wcslen(entry) + 1) {
        const std::wstring link = entry;
        const std::size_t comma = link.find(L',');
        const std::wstring family = comma == std::wstring::npos ? link : link.substr(comma + 1);
        if (FamilyInstalled(dc, family)) families.push_back(family);
    }
    return families;
}

// The song list's font, read from a real list made by the program's own code: a TrueType face (no bitmap
// face with one code page) with the letters of Cyrillic and Greek titles, and CJK titles drawn as letters,
// not as boxes, where the system has a font for them.
TEST(ListFont, TrueTypeAndTitlesInEveryScriptDrawn) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    TestWindow parent([](UINT, WPARAM, LPARAM) { return false; });
    Playlist songs;
    app::PlNamesView view(songs);
    ASSERT_TRUE(view.Create(parent.Handle(), GetModuleHandleW(nullptr), app::Dpi(96)));
    const auto font = reinterpret_cast<HFONT>(SendMessageW(view.Handle(), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(SendMessageW(view.Handle(), LVM_GETCOUNTPERPAGE, 0, 0), 13);

    HDC dc = GetDC(view.Handle());
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_TRUETYPE) << "a TrueType face";
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    for (const std::wstring title : {L"\u0416\u0451\u043b\u0442\u0430\u044f \u043f\u0435\u0441\u043d\u044f",
                                     L"\u03a4\u03c1\u03b1\u03b3\u03bf\u03cd\u03b4\u03b9 \u03c9"}) {
        std::vector<WORD> glyphs(title.size());
        ASSERT_EQ(GetGlyphIndicesW(dc, title.c_str(), static_cast<int>(title.size()), glyphs.data(),
                                   GGI_MARK_NONEXISTING_GLYPHS),
                  static_cast<DWORD>(title.size()));
        for (std::size_t i = 0; i < title.size(); ++i) {
            EXPECT_NE(glyphs[i], 0xFFFF) << "no letter U+" << std::hex << static_cast<unsigned>(title[i]) << " in "
                                         << testing::PrintToString(std::wstring(face));
        }
    }
    SelectObject(dc, old);
    // Where the system links an installed font to the face (as Windows links its CJK fonts to Segoe UI), a
    // CJK title draws with it: otherwise than two letters no font has, which draw as missing-glyph boxes.
    if (!LinkedFamilies(dc, face).empty()) {
        EXPECT_NE(Drawn(dc, font, L"\u65e5\u672c"), Drawn(dc, font, L"\uE000\uE001")) << "CJK drawn as boxes";
    } else {
        std::printf("[ skipped  ] CJK: no font linked to %ls is installed here\n", face);
    }
    ReleaseDC(view.Handle(), dc);
}

// High contrast as Windows reports it once the user switches it on: the list and its bar drawn in the
// system's colours, and the skin's again once it is off. Wine keeps no high contrast switched on
// (SPI_SETHIGHCONTRAST does not stay), so the program's reader of the setting answers with the structure
// as the system fills it, HCF_HIGHCONTRASTON set or not; the list is the program's own, on the screen.
TEST(HighContrast, TheListAndItsBarInTheSystemsColoursWhileItIsOn) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    static bool on = false;
    platform::SetHighContrastReader([](HIGHCONTRASTW& contrast) -> BOOL {
        contrast.dwFlags = HCF_AVAILABLE | (on ? HCF_HIGHCONTRASTON : 0);
        return TRUE;
    });
    struct Restore {
        ~Restore() { platform::SetHighContrastReader(nullptr); }
    } restore;
    TestWindow parent([](UINT, WPARAM, LPARAM) { return false; });
    SetWindowPos(parent.Handle(), HWND_TOPMOST, 0, 0, 320, 360, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Playlist songs;
    for (int i = 0; i < 40; ++i)
        songs.Append(L"Song " + std::to_wstring(i), L"C:\\Music\\" + std::to_wstring(i) + L".mp3");
    app::PlNamesView view(songs);
    ASSERT_TRUE(view.Create(parent.Handle(), GetModuleHandleW(nullptr), app::Dpi(96)));
    view.SetCount(40);

    RECT bar{}, frame{};
    GetWindowRect(view.ScrollBar(), &bar);
    GetWindowRect(view.Frame(), &frame);
    ASSERT_EQ(frame.bottom - frame.top, 143);
    // 40 rows, 13 in view: the thumb 38 pixels at the top of the track (as the accessibility test works out).
    BarShape shape = KnownBar(96, 143);
    shape.thumbTop = 12;
    shape.thumbBottom = 12 + 38;
    const app::ListColours system = {
        GetSysColor(COLOR_WINDOW),        GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHT),
        GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_BTNFACE),    GetSysColor(COLOR_BTNTEXT),
        GetSysColor(COLOR_SCROLLBAR),     GetSysColor(COLOR_BTNFACE),    GetSysColor(COLOR_BTNTEXT),
        GetSysColor(COLOR_BTNTEXT),       GetSysColor(COLOR_HIGHLIGHT)};
    ASSERT_NE(system.track, app::kSkinListColours.track) << "the system's colours differ from the skin's here";
    const auto differs = [&](const app::ListColours& colours, std::string* where = nullptr) {
        return DifferingPixels(ScreenPixels(bar), BarPicture(shape, colours), shape.width, where);
    };
    const auto drawnIn = [&](const app::ListColours& colours) {
        return PumpUntil([&] { return IsWindowVisible(view.ScrollBar()) && differs(colours) == 0; }, 3s);
    };
    std::string where;
    EXPECT_TRUE(drawnIn(app::kSkinListColours)) << "off: " << differs(app::kSkinListColours, &where) << ":" << where;

    on = true;
    view.UpdateColours();  // as the window does on WM_SETTINGCHANGE
    EXPECT_TRUE(drawnIn(system)) << "on: " << differs(system, &where) << " pixels differ:" << where;
    EXPECT_EQ(ListView_GetBkColor(view.Handle()), system.background) << "the rows on the system's window colour";
    EXPECT_EQ(ListView_GetTextColor(view.Handle()), system.text);

    on = false;
    view.UpdateColours();
    where.clear();
    EXPECT_TRUE(drawnIn(app::kSkinListColours))
        << "off again: " << differs(app::kSkinListColours, &where) << ":" << where;
    EXPECT_EQ(ListView_GetBkColor(view.Handle()), app::kSkinListColours.background);
}

// The program's scale on every zone, the list and the window, against the known pixels at each DPI of the
// table (the skin script paints the buttons on the same pixels), and what it makes of DPI values outside
// its range.
TEST(DpiScale, EveryZoneOnTheKnownPixels) {
    std::vector<app::Box> boxes = {app::kPlNames, app::kDock, {0, 0, app::kClientWidth, app::kClientHeight}};
    for (const app::ZonePlace& place : app::kHotZones) boxes.push_back(place.box);
    for (const int dpi : kKnownDpis) {
        const app::Dpi scale(dpi);
        for (const app::Box& box : boxes) {
            const RECT got = scale.Scale(box), want = KnownRect(box, dpi);
            EXPECT_TRUE(EqualRect(&got, &want)) << "box at " << box.left << "," << box.top << ", dpi " << dpi << ": "
                                                << got.left << "," << got.top << "-" << got.right << "," << got.bottom;
        }
    }
    struct Case {
        int given, taken;
    };
    for (const Case c : {Case{0, 96}, Case{1, 96}, Case{95, 96}, Case{96, 96}, Case{480, 480}, Case{100000, 480}}) {
        EXPECT_EQ(app::Dpi(c.given).Value(), c.taken) << c.given;
    }
}

// The picture drawn for the DPI, else the next larger one (scaled down), else the largest (scaled up).
TEST(DpiScale, SkinForADpiIsTheOneDrawnForItOrTheNextLarger) {
    struct Case {
        int dpi, drawnFor;
    };
    const Case cases[] = {{96, 96},   {97, 120},  {120, 120}, {121, 144}, {132, 144},
                          {168, 168}, {169, 192}, {200, 240}, {240, 240}, {480, 240}};
    for (const Case& c : cases) EXPECT_EQ(app::SkinScaleFor(app::Dpi(c.dpi)).dpi, c.drawnFor) << c.dpi;
}

// LogPixels as set, and the DPI the window is drawn at: 0, 1 and absurdly large values are taken as the
// nearest end of 96..480.
INSTANTIATE_TEST_SUITE_P(Scales, DpiTest,
                         ::testing::Values(std::pair<DWORD, int>{96, 96}, std::pair<DWORD, int>{120, 120},
                                           std::pair<DWORD, int>{144, 144}, std::pair<DWORD, int>{192, 192},
                                           std::pair<DWORD, int>{1, 96}));

}  // namespace
}  // namespace veltra::test
