/*
 * Starts a program, finds its window and drives it from outside. Start fills in the process and
 * window handles that the other methods use, so it has to succeed before them. ClickAt and the
 * methods built on it go through screen points, while SendClick and its list variants send
 * messages straight to a window. Opening a dialog is retried on two levels: OpenDialog repeats the
 * whole attempt, and ClickZoneForPopup repeats the click inside it. Close works inwards from
 * dialogs and popup to the window and then the process.
 */
#include "support/ProgramDriver.h"

#include <commctrl.h>
#include <psapi.h>

#include <cstdio>

#include "support/Bytes.h"
#include "support/Input.h"
#include "support/RemoteMemory.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

#ifndef VELTRA_BINARY_DIR
#error VELTRA_BINARY_DIR names the build folder that holds the program
#endif

namespace veltra::test {

namespace {

constexpr char kNoPlayerSettings[] = "[Player]\r\nName=No player runs in this test\r\n";
constexpr wchar_t kMainClass[] = L"VeltraPlaylistMain";

std::wstring BinaryDir() { return WindowsPathOf(VELTRA_BINARY_DIR) + L"\\"; }

// Packs x into the low word and y into the high word, as mouse messages carry them: (155, 80)
// becomes 0x0050009B.
LPARAM PointParam(POINT p) { return MAKELPARAM(p.x, p.y); }

// The visible top-level window of this class (and caption) owned by pid. A loop over the windows of the
// class: when the start-up is timed, it asks the system as little as a single look-up.
HWND WindowOf(DWORD pid, const wchar_t* windowClass, const wchar_t* caption) {
    // Passing the last window found continues the search behind it, so hidden windows and those of
    // other processes are stepped over.
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, windowClass, caption)) != nullptr;) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == pid && IsWindowVisible(window)) return window;
    }
    return nullptr;
}

}  // namespace

std::wstring BuiltProgram() { return BinaryDir() + L"VeltraPlaylist.exe"; }
std::wstring BuiltStandinPlayer() { return BinaryDir() + L"standin-player.exe"; }

double WindowedProcess::Start(const std::wstring& exe, const wchar_t* windowClass, const wchar_t* caption,
                              std::chrono::milliseconds timeout, const std::wstring& arguments) {
    // An earlier process is closed before the clock starts, so its shutdown is not part of the
    // measured time.
    Close();
    const double start = NowMs();
    // Creating the process is the system's part, not the program's: a failure there is tried once more and
    // said, so a failed start tells which step failed.
    if (!process_.Start(exe, arguments)) {
        // Read at once, since Sleep and the second start can replace the thread's last error.
        const DWORD error = GetLastError();
        Sleep(200);
        if (!process_.Start(exe, arguments)) {
            std::fwprintf(stderr, L"CreateProcess of %ls failed twice (errors %lu, %lu)\n", exe.c_str(), error,
                          GetLastError());
            return -1;
        }
        std::fwprintf(stderr, L"CreateProcess of %ls failed once (error %lu), then started\n", exe.c_str(), error);
    }
    const DWORD pid = process_.Pid();
    // The condition stores each look-up in window_, so after a timeout it is null. The process is
    // left as it is until Close or the destructor ends it.
    if (!WaitUntil([&] { return (window_ = WindowOf(pid, windowClass, caption)) != nullptr; }, timeout, 1ms)) {
        std::fwprintf(stderr, L"%ls started but showed no window within %lld ms%ls\n", exe.c_str(),
                      static_cast<long long>(timeout.count()), process_.Running() ? L"" : L" (it ended)");
        return -1;
    }
    FinishPainting();
    return NowMs() - start;
}

void WindowedProcess::Close() {
    if (!process_.Started()) return;
    // A process that never showed a window has nothing to post to and goes straight to End. The
    // result of the wait is not needed, because End terminates whatever still runs.
    if (window_ && process_.Running()) {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        process_.WaitForExit(10s);
    }
    process_.End();
    window_ = nullptr;
}

void WindowedProcess::FinishPainting() const {
    // Without RDW_INVALIDATE only areas already marked as invalid are painted; nothing is drawn a
    // second time for this call.
    RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

bool InputHandledBy(HWND window, std::chrono::milliseconds timeout) {
    const RECT pixel = {0, 0, 1, 1};
    if (!InvalidateRect(window, &pixel, FALSE)) return false;
    // GetUpdateRect returns zero once nothing is left to paint. Its FALSE keeps the polling itself
    // from having the background erased.
    return WaitUntil([&] { return !GetUpdateRect(window, nullptr, FALSE); }, timeout, 1ms);
}

bool WindowedProcess::InputHandled(std::chrono::milliseconds timeout) const { return InputHandledBy(window_, timeout); }

std::size_t WindowedProcess::PeakWorkingSet() const {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    // Zero stands for a failed query.
    if (!GetProcessMemoryInfo(process_.Handle(), &counters, sizeof(counters))) return 0;
    return counters.PeakWorkingSetSize;
}

Program::Program(const std::wstring& folder, const std::wstring& exe, const std::wstring& arguments) : folder_(folder) {
    // The copy gets this name whatever exe is called. The folder must end with a backslash, as
    // file names are appended to it directly.
    const std::wstring target = folder_ + L"VeltraPlaylist.exe";
    const std::wstring source = exe.empty() ? BuiltProgram() : exe;
    if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) {
        const DWORD error = GetLastError();
        Sleep(200);
        if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) {
            std::fwprintf(stderr, L"Copying %ls to %ls failed twice (errors %lu, %lu)\n", source.c_str(),
                          target.c_str(), error, GetLastError());
            // window_ is still null here, so Started() tells the caller that the constructor
            // failed.
            return;
        }
    }
    const std::wstring settings = folder_ + L"Playlist.dat";
    // Written before the start, so the program finds it from its first moment.
    if (!Exists(settings)) WriteBytes(settings, kNoPlayerSettings);
    Start(target, arguments);
}

bool Program::Start(const std::wstring& exe, const std::wstring& arguments) {
    if (WindowedProcess::Start(exe, kMainClass, kCaption, 30s, arguments) < 0) {
        // Started() goes by window_, so it must be null after a failed start.
        window_ = nullptr;
        return false;
    }
    // A folder given to the constructor stays; otherwise it comes from exe, and Folder() and
    // HandOff() depend on it.
    if (folder_.empty()) folder_ = exe.substr(0, exe.rfind(L'\\') + 1);
    // The list view shows inside a frame of the list's place, with the list's scroll bar over its right edge.
    frame_ = FindWindowExW(window_, nullptr, L"VeltraListFrame", nullptr);
    // FindWindowExW looks at direct children only, so the bar and the list are searched for in the
    // frame, not in the main window.
    bar_ = frame_ ? FindWindowExW(frame_, nullptr, L"VeltraScrollBar", nullptr) : nullptr;
    // An older build, measured by the benchmarks beside this one, has its list view straight in the window.
    list_ = RemoteListView(FindWindowExW(frame_ ? frame_ : window_, nullptr, WC_LISTVIEWW, nullptr), Pid());
    return list_.Handle() != nullptr;
}

RECT Program::ListPlace() const {
    RECT place{};
    GetWindowRect(frame_ ? frame_ : list_.Handle(), &place);
    return place;
}

// Not virtual: the base destructor runs its own Close after this one, finds no process and
// returns.
void Program::Close() {
    if (Running()) {
        // Close whatever dialog a failed test left open, then the window itself.
        for (HWND dialog; (dialog = FindTopLevel(L"#32770", nullptr, Pid())) != nullptr;) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            // The search starts again after each dialog that closes, so stacked ones go one by
            // one. A dialog that ignores the cancel for 2 seconds ends the loop, which would
            // otherwise find it forever; the base Close still ends the process.
            if (!WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 2s)) break;
        }
        if (HWND popup = OpenPopup()) {
            PressKey(VK_ESCAPE);
            WaitUntil([&] { return !IsWindowVisible(popup); }, 1s);
        }
    }
    WindowedProcess::Close();
}

POINT Program::Screen(POINT client) const {
    ClientToScreen(window_, &client);
    return client;
}

void Program::ClickAt(POINT client, bool right) const { Click(Screen(client), right); }

void Program::ClickZone(Zone zone, bool right) const { ClickAt(Centre(zone), right); }

POINT Program::RowPoint(int row) const {
    POINT point = list_.RowCentre(row);
    // RowCentre answers in the list's client pixels, while ClickAt expects those of the main
    // window.
    MapWindowPoints(list_.Handle(), window_, &point, 1);
    return point;
}

bool Program::WaitForTitles(const std::vector<std::wstring>& titles) const {
    return WaitUntil([&] { return Titles() == titles; });
}

HWND Program::ClickZoneForPopup(Zone zone, bool right) const {
    HWND popup = nullptr;
    for (int attempt = 0; attempt < 3 && !popup; ++attempt) {
        if (attempt > 0) {
            Sleep(200);
            // The popup of the previous click may have come late; another click could dismiss it,
            // so it is looked for first.
            if ((popup = OpenPopup()) != nullptr) break;
            SetForegroundWindow(window_);
        }
        ClickZone(zone, right);
        WaitUntil([&] { return (popup = OpenPopup()) != nullptr; }, 3s);
    }
    return popup;
}

HWND Program::OpenDialog(Zone zone, std::initializer_list<WORD> keys, const std::wstring& caption) const {
    HWND dialog = nullptr;
    // Tests for the dialog and also stores it, so dialog holds the result of the latest look.
    const auto shows = [&] { return (dialog = FindDialog(caption, Pid())) != nullptr; };
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            // A popup left from the failed attempt would take the next click, so it is closed
            // first.
            if (HWND popup = OpenPopup()) {
                PressKey(VK_ESCAPE);
                WaitUntil([&] { return !IsWindowVisible(popup); }, 1s);
            }
            Sleep(300);
            if (shows()) return dialog;  // it came late
        }
        HWND popup = ClickZoneForPopup(zone);
        // No popup after three clicks uses up one of the three attempts here.
        if (!popup) continue;
        for (WORD key : keys) PressKey(key);
        // An access key that two items share only marks the first of them (as on Windows): Return runs it.
        WaitUntil([&] { return shows() || !IsWindowVisible(popup); });
        if (!dialog && IsWindowVisible(popup)) PressKey(VK_RETURN);
        // The popup goes away before the dialog appears, so a closed popup is not yet a failure
        // and the dialog gets 5 more seconds.
        if (dialog || WaitUntil(shows, 5s)) return dialog;
    }
    return nullptr;
}

HWND Program::ChooseAddDir() const {
    // A click on Add right after another click would be taken as a double-click.
    Sleep(GetDoubleClickTime() + 100);
    return OpenDialog(kAddZone, {VK_DOWN, VK_DOWN, VK_RETURN}, L"Select directory containing media files:");
}

HWND Program::PrepareLoad(const std::wstring& path) const {
    HWND dialog = OpenDialog(kFileZone, {'O'}, L"Load Playlist");
    if (!dialog) return nullptr;
    HWND box = FileNameBox(dialog);
    if (!box) return nullptr;
    // The system carries the text of WM_SETTEXT across processes, so a local pointer works here
    // without RemoteMemory.
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    return dialog;
}

bool Program::LoadThroughDialog(const std::wstring& path) const {
    HWND dialog = OpenDialog(kFileZone, {'O'}, L"Load Playlist");
    if (!dialog) return false;
    ConfirmFileDialog(dialog, path);
    return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

bool Program::Load(const std::wstring& path, int count) const {
    HWND dialog = PrepareLoad(path);
    if (!dialog) return false;
    // Posted, not sent, so this call does not wait inside the dialog's handling and the count can
    // be watched from the start.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    // The row count is the only sign of success, so count should differ from the number of rows
    // already in the list; an equal number satisfies the wait before anything is loaded.
    const bool loaded = WaitClosely([&] { return Count() == count; }, 120s);
    FinishPainting();
    return loaded;
}

void Program::SendClick(Zone zone) const {
    const LPARAM at = PointParam(Centre(zone));
    // SendMessageW returns after the window has handled the message, so the time around these
    // calls covers the program's work. The release carries 0 because the button is no longer down.
    SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window_, WM_LBUTTONUP, 0, at);
}

void Program::SendListClick(POINT at) const {
    SendMessageW(list_.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(at));
    SendMessageW(list_.Handle(), WM_LBUTTONUP, 0, PointParam(at));
}

// Sends the second half of the usual down, up, double-click, up sequence; SendListClick gives the
// first half.
void Program::SendListDoubleClick(POINT at) const {
    SendMessageW(list_.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(at));
    SendMessageW(list_.Handle(), WM_LBUTTONUP, 0, PointParam(at));
}

}  // namespace veltra::test
