#pragma once

// Drives the real program under Wine the way a person would, for the end-to-end tests and the benchmarks:
// real clicks and keys through the input system, the real popup menus and dialogs, and the window and the
// list read the way any other program can.

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/Layout.h"
#include "support/Dialogs.h"
#include "support/ListView.h"
#include "support/Process.h"

namespace veltra::test {

using namespace std::chrono_literals;

// A place on the window in client pixels at 96 DPI, as the program lays it out.
using Zone = app::Box;

constexpr Zone ZoneOf(app::HotZone zone) {
    for (const app::ZonePlace& place : app::kHotZones) {
        if (place.zone == zone) return place.box;
    }
    return {};
}

inline constexpr Zone kTitlebarZone = ZoneOf(app::HotZone::lTitlebar);
inline constexpr Zone kFileZone = ZoneOf(app::HotZone::File);
inline constexpr Zone kAddZone = ZoneOf(app::HotZone::Add);
inline constexpr Zone kDeleteZone = ZoneOf(app::HotZone::Delete);
inline constexpr Zone kUpZone = ZoneOf(app::HotZone::Up);
inline constexpr Zone kDownZone = ZoneOf(app::HotZone::Down);
inline constexpr Zone kExitZone = ZoneOf(app::HotZone::Exit);
inline constexpr Zone kAboutZone = ZoneOf(app::HotZone::About);
inline constexpr Zone kDockZone = ZoneOf(app::HotZone::Dock);
// Skin between the buttons and the list: no command.
inline constexpr Zone kNoZone = {150, 75, 10, 10};

constexpr POINT Centre(Zone zone) { return {zone.left + zone.width / 2, zone.top + zone.height / 2}; }

constexpr bool OverNoHotZone(Zone zone) {
    for (const app::ZonePlace& place : app::kHotZones) {
        const Zone& box = place.box;
        if (zone.left < box.left + box.width && box.left < zone.left + zone.width && zone.top < box.top + box.height &&
            box.top < zone.top + zone.height)
            return false;
    }
    return !app::kPlNames.Contains(Centre(zone));
}
static_assert(OverNoHotZone(kNoZone));

inline constexpr const wchar_t* kCaption = app::kMainCaption;

// WindowedProcess::InputHandled for a top-level window of any process.
bool InputHandledBy(HWND window, std::chrono::milliseconds timeout = 10s);

// The programs of this build, as Windows paths.
std::wstring BuiltProgram();
std::wstring BuiltStandinPlayer();

// A started program and its top-level window.
class WindowedProcess {
public:
    WindowedProcess() = default;
    ~WindowedProcess() { Close(); }
    WindowedProcess(const WindowedProcess&) = delete;
    WindowedProcess& operator=(const WindowedProcess&) = delete;

    // Starts exe in its own folder and waits for its visible top-level window of this class (and caption,
    // unless null). The milliseconds from the call until the window shows, painted; negative when it did
    // not show within the timeout.
    double Start(const std::wstring& exe, const wchar_t* windowClass, const wchar_t* caption = nullptr,
                 std::chrono::milliseconds timeout = 30s, const std::wstring& arguments = L"");
    // Posts WM_CLOSE and waits for the process to end; ends it by force when it does not.
    void Close();

    HWND Window() const { return window_; }
    HANDLE Process() const { return process_.Handle(); }
    DWORD Pid() const { return process_.Pid(); }
    bool Running() const { return process_.Running(); }
    // Waits for the process to end; its exit code, or nothing on timeout.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout = 5s) const {
        return process_.WaitForExit(timeout);
    }

    // Paints whatever is pending in the window and its children, and returns when it is drawn (the paint
    // runs in the program while this call waits).
    void FinishPainting() const;
    // Returns once the program has taken from its queue every input sent before the call, for the checks
    // that nothing happened: a pixel of the window is invalidated, and the system hands a thread its paint
    // message only when no sent, posted or input message waits (GetMessage's order), so the pixel is
    // painted after the input was handled, and after whatever the program posted itself while handling
    // it. False when it was not painted within the timeout (the program hangs). The pixel is the client
    // area's top-left, skin that no child window covers.
    bool InputHandled(std::chrono::milliseconds timeout = 10s) const;
    // The highest working set of the process so far, in bytes.
    std::size_t PeakWorkingSet() const;

protected:
    ChildProcess process_;
    HWND window_ = nullptr;
};

// The playlist program.
class Program : public WindowedProcess {
public:
    Program() = default;
    // Copies the built program (or exe) into folder and starts it there; folder gets a Playlist.dat naming a
    // player that never runs, unless one is there already. Waits until its window shows. arguments: the
    // rest of its command line.
    explicit Program(const std::wstring& folder, const std::wstring& exe = L"", const std::wstring& arguments = L"");
    ~Program() { Close(); }

    // Starts exe where it stands; true when its window and list show.
    bool Start(const std::wstring& exe, const std::wstring& arguments = L"");
    // Closes whatever dialog or popup is left open, then the window, and waits for the process to end.
    void Close();

    bool Started() const { return window_ != nullptr; }
    HWND List() const { return list_.Handle(); }
    // The list as it is seen: the frame the list view shows its rows in (the list view is wider, its own
    // scroll bar off the frame), and the list's scroll bar over the rows' right edge.
    HWND ListFrame() const { return frame_; }
    HWND ScrollBar() const { return bar_; }
    // The list's place on the screen: the frame's.
    RECT ListPlace() const;
    const std::wstring& Folder() const { return folder_; }
    std::wstring HandOff() const { return folder_ + L"playlist.txt"; }

    // Screen point of a client point of the window.
    POINT Screen(POINT client) const;
    void ClickAt(POINT client, bool right = false) const;
    // A real click on the centre of a hot zone.
    void ClickZone(Zone zone, bool right = false) const;

    // The list as other programs read it.
    int Count() const { return list_.Count(); }
    int Selected() const { return list_.Selected(); }
    std::wstring Title(int row) const { return list_.Title(row); }
    std::vector<std::wstring> Titles() const { return list_.Titles(); }
    std::vector<std::wstring> Titles(int first, int count) const { return list_.Titles(first, count); }
    // The middle of a row (scrolled into view first), in the window's client pixels and in the list's.
    POINT RowPoint(int row) const;
    POINT ListRowPoint(int row) const { return list_.RowCentre(row); }
    // Waits until the list shows these titles.
    bool WaitForTitles(const std::vector<std::wstring>& titles) const;

    // A real click on a zone, then waits for its popup. A click that lands while the window is busy, or
    // right after a popup closed, is now and then lost: it is clicked again.
    HWND ClickZoneForPopup(Zone zone, bool right = false) const;
    // Opens the zone's popup, chooses an item with these keys and waits for the dialog of this caption;
    // a key that went astray is tried again with a new popup.
    HWND OpenDialog(Zone zone, std::initializer_list<WORD> keys, const std::wstring& caption) const;
    // "&Add Dir", the second of two items with the access key A, chosen with the arrow keys: the folder
    // picker.
    HWND ChooseAddDir() const;
    // File/Open with its name box filled: the dialog, ready to be confirmed.
    HWND PrepareLoad(const std::wstring& path) const;
    // File/Open with the real dialog, confirmed; true when the dialog closed.
    bool LoadThroughDialog(const std::wstring& path) const;
    // Loads path (the dialog confirmed by its OK command); true when the list then holds count rows,
    // painted.
    bool Load(const std::wstring& path, int count) const;

    // Clicks sent straight to the window at a zone's centre (no hit-testing by the system), and to the list
    // at a point from ListRowPoint: what a click costs the program alone.
    void SendClick(Zone zone) const;
    void SendListClick(POINT at) const;
    void SendListDoubleClick(POINT at) const;

private:
    bool FindList();

    std::wstring folder_;
    HWND frame_ = nullptr;
    HWND bar_ = nullptr;
    RemoteListView list_;
};

}  // namespace veltra::test
