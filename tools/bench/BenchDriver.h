#pragma once

// Runs the real program under Wine and drives it as another program can: the real popup menus and file
// dialog for loading, clicks sent to the window for Up and Down and to the list for the double-click, and
// reading the list with the list-view messages. Every measurement ends with the window's pending paint
// done (RedrawWindow with RDW_UPDATENOW from here sends WM_PAINT into the program and waits for it).

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

namespace veltra::bench {

// Milliseconds on a steady clock.
double NowMs();

// Polls every millisecond until the condition holds; false on timeout.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs);
// Polls without sleeping, for the end of a measurement: each poll is a message the program answers, so
// the loop waits inside the program's own work rather than adding a sleep's granularity to it.
bool WaitClosely(const std::function<bool()>& condition, DWORD timeoutMs);

struct Zone {
    LONG left, top, width, height;
};

inline constexpr Zone kFileZone = {8, 48, 33, 20};
inline constexpr Zone kDeleteZone = {96, 48, 33, 20};
// Skin between the buttons and the list: no command.
inline constexpr Zone kNoZone = {150, 75, 10, 10};
inline constexpr Zone kUpZone = {180, 50, 28, 17};
inline constexpr Zone kDownZone = {216, 50, 28, 17};

// A started program: its process and its top-level window of the given class.
class Running {
public:
    Running() = default;
    ~Running() { Close(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    // Starts exe in its folder; returns the time from the call until the window is visible and painted,
    // or a negative value when it did not show within the timeout.
    double Start(const std::wstring& exe, const wchar_t* windowClass);
    // Posts WM_CLOSE and waits for the process to end.
    void Close();

    HWND Window() const { return window_; }
    HANDLE Process() const { return process_; }
    DWORD Pid() const { return pid_; }

    // Paints whatever is pending in the window and its children, and returns when it is drawn.
    void FinishPainting() const;

    // The highest working set of the process so far, in bytes.
    std::size_t PeakWorkingSet() const;

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
    HWND window_ = nullptr;
};

// The playlist program on top of Running.
class Program : public Running {
public:
    bool Start(const std::wstring& exe);

    HWND List() const { return list_; }
    int Count() const;
    int Selected() const;
    std::wstring Title(int row) const;
    // The row's centre in the list's client pixels.
    POINT RowPoint(int row) const;

    // A real click (SendInput) on a hot zone, then waits for its popup.
    bool OpenPopup(Zone zone) const;
    // Opens File/Open and fills the dialog's name box; returns the dialog, ready to be confirmed.
    HWND PrepareLoad(const std::wstring& path) const;
    // Loads path untimed; true when the list then holds count rows.
    bool Load(const std::wstring& path, int count) const;

    // A click sent straight to the window at a zone's centre (no hit-testing by the system).
    void SendClick(Zone zone) const;
    // A click and a double-click at a point of the list (from RowPoint), sent to the list view.
    void SendListClick(POINT at) const;
    void SendListDoubleClick(POINT at) const;

private:
    HWND list_ = nullptr;
};

HWND VisiblePopup();
void PressKey(WORD vk);

}  // namespace veltra::bench
