// The window as a screen reader reads it: the painted buttons as push buttons with names, places, states
// and a default action, and the keyboard going through them with Tab.

#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/Layout.h"
#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

namespace veltra::test {
namespace {

VARIANT Child(LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::wstring NameOf(IAccessible* object, LONG id) {
    BSTR name = nullptr;
    if (object->get_accName(Child(id), &name) != S_OK || !name) return L"";
    std::wstring text(name);
    SysFreeString(name);
    return text;
}

LONG IntOf(IAccessible* object, LONG id, bool state) {
    VARIANT value;
    VariantInit(&value);
    const HRESULT hr = state ? object->get_accState(Child(id), &value) : object->get_accRole(Child(id), &value);
    return hr == S_OK && value.vt == VT_I4 ? value.lVal : -1;
}

RECT PlaceOf(IAccessible* object, LONG id) {
    LONG left = 0, top = 0, width = 0, height = 0;
    object->accLocation(&left, &top, &width, &height, Child(id));
    return {left, top, left + width, top + height};
}

// The child that has the focus: 0 for the window itself, 1 for the list, 2 on for the buttons; -1 for none.
LONG FocusOf(IAccessible* object) {
    VARIANT focus;
    VariantInit(&focus);
    if (object->get_accFocus(&focus) != S_OK || focus.vt != VT_I4) return -1;
    return focus.lVal;
}

void Key(WORD vk, bool shift = false) {
    if (shift) {
        PressChord({VK_SHIFT}, vk);
    } else {
        PressChord({}, vk);
    }
    Sleep(40);
}

// Whether the focused button's outline shows: pixels of the skin's accent colour along the line just above
// the zone, where the skin has none.
bool FocusOutlineShows(const Program& app, Zone zone) {
    HDC screen = GetDC(nullptr);
    int accent = 0;
    for (LONG x = zone.left; x < zone.left + zone.width; ++x) {
        const POINT at = app.Screen({x, zone.top - 1});
        if (GetPixel(screen, at.x, at.y) == RGB(232, 178, 98)) ++accent;
    }
    ReleaseDC(nullptr, screen);
    return accent >= zone.width / 3;
}

struct Expected {
    const wchar_t* name;
    Zone zone;
};
const Expected kButtons[] = {
    {L"File", kFileZone},      {L"Add", kAddZone},   {L"Delete", kDeleteZone}, {L"Move up", kUpZone},
    {L"Move down", kDownZone}, {L"Exit", kExitZone}, {L"About", kAboutZone},   {L"Dock", {16, 294, 49, 17}},
};

// The program started in a folder of its own, and its window's accessible object as a screen reader gets it.
class Accessibility : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        ASSERT_TRUE(app_.Started());
        ASSERT_EQ(AccessibleObjectFromWindow(app_.Window(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&window_)),
                  S_OK);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        if (window_) window_->Release();
        CoUninitialize();
    }

    ScratchFolder folder_;
    Program app_{folder_.Path()};
    IAccessible* window_ = nullptr;
};

TEST_F(Accessibility, ButtonsAsAScreenReaderFindsThem) {
    IAccessible* window = window_;
    const Program& app = app_;

    EXPECT_EQ(NameOf(window, CHILDID_SELF), L"VELTRA Mp3 Playlist");
    LONG children = 0;
    EXPECT_EQ(window->get_accChildCount(&children), S_OK);
    EXPECT_EQ(children, 10);  // the list, eight buttons and the list's scroll bar
    EXPECT_EQ(IntOf(window, 1, false), ROLE_SYSTEM_LIST);
    for (LONG i = 0; i < 8; ++i) {
        const Expected& button = kButtons[i];
        SCOPED_TRACE(testing::PrintToString(std::wstring(button.name)));
        EXPECT_EQ(NameOf(window, i + 2), button.name);
        EXPECT_EQ(IntOf(window, i + 2, false), ROLE_SYSTEM_PUSHBUTTON);
        const POINT topLeft = app.Screen({button.zone.left, button.zone.top});
        const RECT place = PlaceOf(window, i + 2);
        EXPECT_EQ(place.left, topLeft.x);
        EXPECT_EQ(place.top, topLeft.y);
        EXPECT_EQ(place.right - place.left, button.zone.width);
        EXPECT_EQ(place.bottom - place.top, button.zone.height);
        // "< Dock" shows only once the window was taken off the player; Up and Down have nothing to move in
        // the empty list.
        const bool dock = i == 7, upDown = i == 3 || i == 4;
        EXPECT_EQ((IntOf(window, i + 2, true) & STATE_SYSTEM_INVISIBLE) != 0, dock);
        EXPECT_EQ((IntOf(window, i + 2, true) & STATE_SYSTEM_UNAVAILABLE) != 0, dock || upDown);
    }

    // The default action on "Add" opens the Add popup, as a click does.
    EXPECT_EQ(window->accDoDefaultAction(Child(3)), S_OK);
    ASSERT_TRUE(WaitUntil([] { return OpenPopup() != nullptr; }, 3s)) << "the Add popup did not open";
    Key(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([] { return OpenPopup() == nullptr; }));
    // "< Dock" is hidden: its action is refused.
    EXPECT_NE(window->accDoDefaultAction(Child(9)), S_OK);

    // A press on the title bar shows "< Dock"; it is then a button like the others.
    app.ClickZone(kTitlebarZone);
    EXPECT_TRUE(WaitUntil([&] { return (IntOf(window, 9, true) & STATE_SYSTEM_INVISIBLE) == 0; }));
    EXPECT_EQ(IntOf(window, 9, true) & STATE_SYSTEM_UNAVAILABLE, 0);
}

TEST_F(Accessibility, TabGoesThroughTheListAndTheButtons) {
    IAccessible* window = window_;
    const Program& app = app_;
    app.ClickAt({100, 150});  // into the list
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window) == 1; })) << "the list does not have the focus";

    // Forward from the list through every button that takes clicks ("< Dock" is hidden, Up and Down have
    // nothing to move in the empty list) and back to the list.
    for (LONG expected : {2, 3, 4, 7, 8, 1}) {
        Key(VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(window) == expected; }, 2s))
            << "Tab should reach child " << expected << ", focus is on " << FocusOf(window);
    }
    // Backward from the list: About first.
    Key(VK_TAB, true);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(window) == 8; }, 2s)) << "Shift+Tab from the list reaches About";
    EXPECT_NE(IntOf(window, 8, true) & STATE_SYSTEM_FOCUSED, 0);

    // Space on File and Enter on Delete open their popups, as clicks do.
    app.ClickAt({100, 150});
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window) == 1; }));
    EXPECT_FALSE(FocusOutlineShows(app, kFileZone));
    Key(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window) == 2; }));
    EXPECT_TRUE(WaitUntil([&] { return FocusOutlineShows(app, kFileZone); }, 2s)) << "File shows no focus outline";
    Key(VK_SPACE);
    EXPECT_TRUE(WaitUntil([] { return OpenPopup() != nullptr; }, 3s)) << "Space on File opens its popup";
    Key(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([] { return OpenPopup() == nullptr; }));
    Key(VK_TAB);
    Key(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window) == 4; })) << "the focus stays on the buttons after a popup";
    Key(VK_RETURN);
    EXPECT_TRUE(WaitUntil([] { return OpenPopup() != nullptr; }, 3s)) << "Enter on Delete opens its popup";
    Key(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([] { return OpenPopup() == nullptr; }));
}

// Up and Down report themselves unavailable exactly where a click on them does nothing: with nothing
// selected, Up at the top of the list and Down at its bottom. A click that should do nothing is followed by
// one that acts, and the list is read once that one is seen.
TEST(AccessibleUpDown, UnavailableExactlyWhereAClickDoesNothing) {
    CoInitialize(nullptr);
    ScratchFolder folder;
    const std::wstring playlist = folder.Path() + L"songs.m3u";
    WriteBytes(playlist, "Alpha.mp3\r\nBravo.mp3\r\nCharlie.mp3\r\n");
    {
        Program app(folder.Path(), L"", L"\"" + playlist + L"\"");
        ASSERT_TRUE(app.Started());
        ASSERT_TRUE(app.WaitForTitles({L"Alpha", L"Bravo", L"Charlie"}));
        IAccessible* window = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(app.Window(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&window)),
                  S_OK);
        constexpr LONG kUp = 5, kDown = 6;
        ASSERT_EQ(NameOf(window, kUp), L"Move up");
        ASSERT_EQ(NameOf(window, kDown), L"Move down");
        const auto unavailable = [&](LONG child) {
            return (IntOf(window, child, true) & STATE_SYSTEM_UNAVAILABLE) != 0;
        };
        const auto select = [&](int row) {
            app.ClickAt(app.RowPoint(row));
            return WaitUntil([&] { return app.Selected() == row; });
        };

        // Nothing selected: the only selected song let go with Ctrl.
        ASSERT_TRUE(select(1));
        ClickWithKeys(app.Screen(app.RowPoint(1)), {VK_CONTROL});
        ASSERT_TRUE(WaitUntil([&] { return app.Selected() == -1; }));
        EXPECT_TRUE(unavailable(kUp));
        EXPECT_TRUE(unavailable(kDown));
        app.ClickZone(kUpZone);
        app.ClickZone(kDownZone);
        ASSERT_TRUE(select(1));
        EXPECT_EQ(app.Titles(), (std::vector<std::wstring>{L"Alpha", L"Bravo", L"Charlie"}));
        EXPECT_FALSE(unavailable(kUp));
        EXPECT_FALSE(unavailable(kDown));

        // The top song: Up does nothing, Down moves it.
        ASSERT_TRUE(select(0));
        EXPECT_TRUE(unavailable(kUp));
        EXPECT_FALSE(unavailable(kDown));
        app.ClickZone(kUpZone);
        app.ClickZone(kDownZone);
        EXPECT_TRUE(app.WaitForTitles({L"Bravo", L"Alpha", L"Charlie"}));

        // The bottom song: Down does nothing, Up moves it.
        ASSERT_TRUE(select(2));
        EXPECT_FALSE(unavailable(kUp));
        EXPECT_TRUE(unavailable(kDown));
        app.ClickZone(kDownZone);
        app.ClickZone(kUpZone);
        EXPECT_TRUE(app.WaitForTitles({L"Bravo", L"Charlie", L"Alpha"}));
        window->Release();
    }
    CoUninitialize();
}

// The list's scroll bar as a screen reader reads it: a child of the window with the scroll-bar role; its
// own object names itself, gives its position in per cent and has the five parts of the system's scroll
// bars, the thumb where the drawing rule puts it; "Page down" and "Page up" page the list view itself.
TEST(AccessibleScrollBar, RoleValuePartsAndPageActions) {
    CoInitialize(nullptr);
    ScratchFolder folder;
    std::string m3u;
    for (int i = 0; i < 40; ++i) m3u += "Song " + std::to_string(i) + ".mp3\r\n";
    const std::wstring playlist = folder.Path() + L"songs.m3u";
    WriteBytes(playlist, m3u);
    {
        Program app(folder.Path(), L"", L"\"" + playlist + L"\"");
        ASSERT_TRUE(app.Started());
        ASSERT_TRUE(WaitUntil([&] { return app.Count() == 40 && IsWindowVisible(app.ScrollBar()); }, 10s));
        const auto top = [&] { return static_cast<int>(SendMessageW(app.List(), LVM_GETTOPINDEX, 0, 0)); };
        const int page = static_cast<int>(SendMessageW(app.List(), LVM_GETCOUNTPERPAGE, 0, 0));

        IAccessible* window = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(app.Window(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&window)),
                  S_OK);
        EXPECT_EQ(IntOf(window, 10, false), ROLE_SYSTEM_SCROLLBAR);
        EXPECT_EQ(IntOf(window, 10, true) & STATE_SYSTEM_INVISIBLE, 0);
        IDispatch* child = nullptr;
        ASSERT_EQ(window->get_accChild(Child(10), &child), S_OK);
        IAccessible* bar = nullptr;
        ASSERT_EQ(child->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&bar)), S_OK);
        child->Release();

        const auto value = [&] {
            BSTR text = nullptr;
            std::wstring out;
            if (bar->get_accValue(Child(CHILDID_SELF), &text) == S_OK && text) out = text;
            SysFreeString(text);
            return out;
        };
        EXPECT_EQ(NameOf(bar, CHILDID_SELF), L"Vertical");
        EXPECT_EQ(IntOf(bar, CHILDID_SELF, false), ROLE_SYSTEM_SCROLLBAR);
        EXPECT_EQ(value(), L"0");
        const struct {
            LONG id;
            const wchar_t* name;
            LONG role;
        } parts[] = {{1, L"Line up", ROLE_SYSTEM_PUSHBUTTON},
                     {2, L"Page up", ROLE_SYSTEM_PUSHBUTTON},
                     {3, L"Position", ROLE_SYSTEM_INDICATOR},
                     {4, L"Page down", ROLE_SYSTEM_PUSHBUTTON},
                     {5, L"Line down", ROLE_SYSTEM_PUSHBUTTON}};
        LONG count = 0;
        EXPECT_EQ(bar->get_accChildCount(&count), S_OK);
        EXPECT_EQ(count, 5);
        for (const auto& part : parts) {
            EXPECT_EQ(NameOf(bar, part.id), part.name);
            EXPECT_EQ(IntOf(bar, part.id, false), part.role) << part.id;
        }
        // The thumb where it is drawn for the top row, worked out by hand: the bar 143 pixels high, 13 of
        // the 40 rows shown, so of the 119-pixel track between the 12-pixel arrows the thumb takes 13/40,
        // 38.7 pixels, cut to 38; at the top of the track.
        RECT place{};
        GetWindowRect(app.ScrollBar(), &place);
        ASSERT_EQ(place.bottom - place.top, 143);
        ASSERT_EQ(page, 13);
        const RECT position = PlaceOf(bar, 3);
        EXPECT_EQ(position.top, place.top + 12);
        EXPECT_EQ(position.bottom, place.top + 12 + 38);
        EXPECT_EQ(position.left, place.left);
        EXPECT_EQ(position.right, place.right);

        // The page actions page the list view, and the value follows.
        EXPECT_EQ(bar->accDoDefaultAction(Child(4)), S_OK);
        EXPECT_TRUE(WaitUntil([&] { return top() == page; })) << "Page down: top row " << top();
        const int last = 40 - page;
        EXPECT_TRUE(WaitUntil([&] { return value() == std::to_wstring((page * 100 + last / 2) / last); }))
            << "value " << testing::PrintToString(value());
        EXPECT_EQ(bar->accDoDefaultAction(Child(2)), S_OK);
        EXPECT_TRUE(WaitUntil([&] { return top() == 0; })) << "Page up: top row " << top();
        EXPECT_NE(bar->accDoDefaultAction(Child(3)), S_OK) << "the thumb has no action";
        bar->Release();
        window->Release();
    }
    CoUninitialize();
}

}  // namespace
}  // namespace veltra::test
