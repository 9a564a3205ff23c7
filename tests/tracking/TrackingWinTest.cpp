// The tracking's ticks against real windows of this thread: a window playing the player, and the window the
// tracking places. What the system does to the placed window is read from the window itself: every
// placement call, whatever made it, reaches it as WM_WINDOWPOSCHANGING with the call's flags.

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Scratch.h"
#include "support/TestWindow.h"
#include "tracking/PlayerTracking.h"

namespace veltra::tracking {
namespace {

constexpr wchar_t kPlayerTitle[] = L"Veltra tracking test player";

class TrackingWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.Path().empty());
        test::WriteBytes(scratch_.Path() + L"Playlist.dat", "[Player]\r\nName=Veltra tracking test player\r\n");
        ASSERT_TRUE(player_.Handle());
        ASSERT_TRUE(window_.Handle());
        SetWindowTextW(player_.Handle(), kPlayerTitle);
        SetWindowPos(player_.Handle(), nullptr, 400, 50, 300, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(player_.Handle(), SW_SHOWNORMAL);
        SetForegroundWindow(player_.Handle());
        ASSERT_EQ(GetForegroundWindow(), player_.Handle());
        tracking_ = std::make_unique<PlayerTracking>(window_.Handle(), scratch_.Path() + L"Playlist.dat", [](bool) {});
    }

    // One tick, with the messages it left behind dispatched.
    void Tick() {
        tracking_->Timer1_Timer();
        test::PumpUntil([] { return false; }, std::chrono::milliseconds(0));
    }

    bool Topmost() const { return (GetWindowLongPtrW(window_.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

    test::ScratchFolder scratch_;
    std::vector<UINT> placementFlags_;
    bool activated_ = false;
    test::TestWindow player_{[](UINT, WPARAM, LPARAM) { return false; }};
    test::TestWindow window_{[this](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_WINDOWPOSCHANGING) placementFlags_.push_back(reinterpret_cast<WINDOWPOS*>(lParam)->flags);
        if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) activated_ = true;
        return false;
    }};
    std::unique_ptr<PlayerTracking> tracking_;
};

// A tick moves, shows, minimises, restores, hides and puts the window into and out of the topmost band, and
// never activates it: the player keeps the keyboard, and no call asks for activation but a hide (which
// activates another window, never this one).
TEST_F(TrackingWindows, NoPlacementActivatesTheWindow) {
    const HWND player = player_.Handle();
    const struct {
        const char* name;
        int playerShow;  // what the player does before the tick
        bool playerKeepsFocus;
        // Wine activates a minimised window that ShowWindow restores, SW_SHOWNOACTIVATE or not; Windows does
        // not (docs/wine-notes.md). The call's flags are checked all the same.
        bool wineActivates = false;
    } steps[] = {
        {"shown normally: beside it", SW_SHOWNORMAL, true},
        {"maximised: centred, into the topmost band", SW_MAXIMIZE, true},
        {"restored: out of the topmost band, beside it", SW_RESTORE, true},
        {"minimised: minimised", SW_MINIMIZE, false},
        {"restored again", SW_RESTORE, true, true},
        {"hidden: hidden", SW_HIDE, false},
        {"shown again", SW_SHOW, true},
    };
    bool wasTopmost = false;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ShowWindow(player, step.playerShow);
        if (step.playerKeepsFocus) SetForegroundWindow(player);
        // The system may activate the window when the test hides or minimises the active player; only what
        // the tick does counts.
        activated_ = false;
        Tick();
        if (!step.wineActivates) {
            EXPECT_FALSE(activated_);
            if (step.playerKeepsFocus) {
                EXPECT_EQ(GetForegroundWindow(), player);
            }
            EXPECT_NE(GetActiveWindow(), window_.Handle());
        }
        wasTopmost = wasTopmost || Topmost();
    }
    EXPECT_TRUE(wasTopmost) << "the maximised player put the window into the topmost band";
    EXPECT_FALSE(Topmost());
    ASSERT_FALSE(placementFlags_.empty());
    for (const UINT flags : placementFlags_) {
        EXPECT_TRUE(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) << "a placement call with flags 0x" << std::hex << flags;
    }
}

// The player's window as the window follows it: where it is, and how it shows.
struct Seen {
    RECT rect{};
    bool visible = false;
    bool minimized = false;
    friend bool operator==(const Seen& a, const Seen& b) {
        return EqualRect(&a.rect, &b.rect) && a.visible == b.visible && a.minimized == b.minimized;
    }
};

// The same moves of the player, followed once by ticks and once by the player's WinEvents alone (no tick
// runs between them): the window ends each in the same place and state. The events are handed over as the
// system delivers them, one for each change of the player's window: Wine sets no out-of-context WinEvent
// hook (docs/wine-notes.md). An event of another window, or one while tracking is off, moves nothing.
TEST_F(TrackingWindows, PlayerEventsPlaceTheWindowAsATickDoes) {
    const HWND player = player_.Handle();
    const auto seen = [this] {
        Seen now;
        GetWindowRect(window_.Handle(), &now.rect);
        now.visible = IsWindowVisible(window_.Handle()) != FALSE;
        now.minimized = IsIconic(window_.Handle()) != FALSE;
        return now;
    };
    const std::function<void()> moves[] = {
        [&] { SetWindowPos(player, nullptr, 600, 120, 300, 500, SWP_NOZORDER | SWP_NOACTIVATE); },
        [&] { SetWindowPos(player, nullptr, 500, 80, 350, 380, SWP_NOZORDER | SWP_NOACTIVATE); },
        [&] { ShowWindow(player, SW_MINIMIZE); },
        [&] { ShowWindow(player, SW_RESTORE); },
        [&] { ShowWindow(player, SW_HIDE); },
        [&] { ShowWindow(player, SW_SHOW); },
        [&] { SetWindowPos(player, nullptr, 450, 60, 320, 420, SWP_NOZORDER | SWP_NOACTIVATE); },
    };
    Tick();
    std::vector<Seen> byTicks;
    for (const auto& move : moves) {
        move();
        Tick();
        byTicks.push_back(seen());
    }

    SetWindowPos(player, nullptr, 400, 50, 300, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    Tick();  // follows this player from here on, by its events
    std::vector<Seen> byEvents;
    for (const auto& move : moves) {
        move();
        tracking_->OnPlayerEvent(player);
        byEvents.push_back(seen());
    }
    ASSERT_EQ(byEvents.size(), byTicks.size());
    for (std::size_t i = 0; i < byTicks.size(); ++i) {
        EXPECT_TRUE(byEvents[i] == byTicks[i]) << "move " << i;
    }

    const Seen before = seen();
    SetWindowPos(player, nullptr, 700, 200, 300, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    tracking_->OnPlayerEvent(window_.Handle());
    EXPECT_TRUE(seen() == before) << "an event of another window";
    tracking_->lTitlebar_MouseDown(5, 5);  // tracking off, as after a press on the title bar
    tracking_->lTitlebar_MouseUp();
    tracking_->OnPlayerEvent(player);
    EXPECT_TRUE(seen() == before) << "an event while tracking is off";
}

}  // namespace
}  // namespace veltra::tracking
