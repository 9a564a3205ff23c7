// The tracking's ticks against real windows of this thread: a window playing the player, and the window the
// tracking places. What the system does to the placed window is read from the window itself: every
// placement call, whatever made it, reaches it as WM_WINDOWPOSCHANGING with the call's flags.

#include <gtest/gtest.h>

#include <windows.h>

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

}  // namespace
}  // namespace veltra::tracking
