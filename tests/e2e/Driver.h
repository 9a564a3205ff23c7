#pragma once

// Drives the real program under Wine the way a person would: real clicks and keys through the input
// system, the real dialogs, and reading the window and the list the way any other program can.

#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace veltra::e2e {

using namespace std::chrono_literals;

// Polls until the condition holds; false on timeout.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);

// A fresh folder under %TEMP%, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // With its trailing backslash.
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

void WriteBytes(const std::wstring& path, const std::string& bytes);
std::optional<std::string> ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);

// Screen input.
void MoveMouse(POINT screen);
void Click(POINT screen, bool right = false);
void DoubleClick(POINT screen);
void PressKey(WORD vk, bool alt = false);

// The popup menu that is open now, if any (a visible window of class #32768).
HWND OpenPopup();
// A visible dialog (#32770) with this caption, owned by process pid.
HWND FindDialog(const std::wstring& caption, DWORD pid);
std::wstring WindowText(HWND window);
std::wstring ClassOf(HWND window);
std::vector<HWND> Children(HWND parent);

// A file dialog of the program: fills the name box and confirms with Return, or cancels with Esc.
void ConfirmFileDialog(HWND dialog, const std::wstring& name);
void CancelDialog(HWND dialog);
// The shell's folder picker of process pid: selects the folder once the picker has filled its tree and
// confirms. (Wine ignores a path typed into the picker's edit box, so the selection is set the way the
// picker's own callers do.)
void ConfirmFolderPicker(HWND picker, DWORD pid, const std::wstring& folder);

// Drags the files from a second process onto a screen point and drops them there, the way the shell
// does. True when the target took the drop.
bool DropFiles(POINT screen, const std::vector<std::wstring>& paths);

// A place on the window in client pixels.
struct Zone {
    LONG left, top, width, height;
};

// The program, copied into a program folder of its own and started there.
class Program {
public:
    // Starts it in folder (which gets a Playlist.dat naming a player that never runs, unless one is
    // there already) and waits until its window shows.
    explicit Program(const std::wstring& folder, const std::wstring& exe = L"");
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    static std::wstring BuiltProgram();
    static std::wstring BuiltStandinPlayer();
    static std::wstring BuiltDropSource();

    bool Started() const { return window_ != nullptr; }
    HWND Window() const { return window_; }
    HWND List() const { return list_; }
    DWORD Pid() const { return pid_; }
    const std::wstring& Folder() const { return folder_; }
    std::wstring HandOff() const { return folder_ + L"playlist.txt"; }

    // Screen point of a client point of the window.
    POINT Screen(POINT client) const;
    void ClickAt(POINT client, bool right = false) const { Click(Screen(client), right); }
    // The centre of a hot zone given as left, top, width, height.
    void ClickZone(Zone box, bool right = false) const;

    // The list as other programs read it.
    int Count() const;
    int Selected() const;
    std::wstring Title(int row) const;
    std::vector<std::wstring> Titles() const;
    // Client point in the middle of a row (the row is scrolled into view first).
    POINT RowPoint(int row) const;

    // Waits for a popup after a click on a zone and returns it.
    HWND ClickZoneForPopup(Zone box, bool right = false) const;
    // Waits until the list shows these titles.
    bool WaitForTitles(const std::vector<std::wstring>& titles) const;

    // File/Open with the real dialog: the playlist at path is loaded.
    void LoadThroughDialog(const std::wstring& path) const;

    bool Running() const;
    // Waits for the process to end; its exit code, or nothing on timeout.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout = 5s) const;

private:
    std::wstring folder_;
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
};

// The hot zones.
inline constexpr Zone kFileZone = {8, 48, 33, 20};
inline constexpr Zone kAddZone = {52, 48, 33, 20};
inline constexpr Zone kDeleteZone = {96, 48, 33, 20};
inline constexpr Zone kUpZone = {180, 50, 28, 17};
inline constexpr Zone kDownZone = {216, 50, 28, 17};
inline constexpr Zone kExitZone = {249, 50, 28, 17};
inline constexpr Zone kAboutZone = {120, 296, 17, 17};
inline constexpr Zone kTitlebarZone = {64, 0, 148, 37};

inline constexpr wchar_t kCaption[] = L"VELTRA Mp3 Playlist";

// Keys and long lists (used by the keyboard tests).
// Presses vk while the modifier keys are held down, through the input system.
void PressChord(std::initializer_list<WORD> held, WORD vk);
// Types the text as characters (KEYEVENTF_UNICODE), whatever the keyboard layout.
void TypeText(const std::wstring& text);
// count titles of the list from row first, read through one buffer in the program.
std::vector<std::wstring> ReadTitles(const Program& app, int first, int count);

}  // namespace veltra::e2e
