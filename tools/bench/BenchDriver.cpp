/*
 * Starts a program, finds its window and drives it from outside with injected input, window
 * messages and small blocks of memory allocated inside it. Running owns the process handle and
 * remembers the pid and window; Program adds the list view and works on those handles, so Start
 * has to succeed before the other calls mean anything. Loading runs from OpenPopup through
 * PrepareLoad to Load: a real click opens the popup, a key picks the command, the dialog's name
 * box is filled, and the row count tells when the list is ready.
 */
#include "BenchDriver.h"

#include <commctrl.h>
#include <psapi.h>

namespace veltra::bench {

namespace {

// Memory inside the program, for the list-view messages whose arguments are pointers.
class RemoteMemory {
public:
    // If the process cannot be opened or the allocation fails, address_ stays null and both Write
    // and Read return false.
    RemoteMemory(DWORD pid, std::size_t size)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid)) {
        if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteMemory() {
        // The block has to be freed before the handle is closed, because VirtualFreeEx works
        // through it. MEM_RELEASE requires a size of 0.
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    // The address is valid only in the other process: put it in message arguments, never
    // dereference it here.
    char* Address() const { return static_cast<char*>(address_); }
    bool Write(std::size_t offset, const void* data, std::size_t size) const {
        return address_ && WriteProcessMemory(process_, Address() + offset, data, size, nullptr);
    }
    bool Read(std::size_t offset, void* data, std::size_t size) const {
        return address_ && ReadProcessMemory(process_, Address() + offset, data, size, nullptr);
    }

private:
    HANDLE process_;
    void* address_ = nullptr;
};

void SendMouse(DWORD flags, POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute mouse input spans 0 to 65535 across the primary screen. The division rounds up so
    // the pixel survives the conversion back: at width 1920, x = 100 gives 3414, which maps to
    // 100.02, while rounding down would give 3413 and land on pixel 99.
    input.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
    input.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

void SendKey(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof(input));
}

LPARAM PointParam(POINT p) { return MAKELPARAM(p.x, p.y); }

POINT Centre(Zone zone) { return {zone.left + zone.width / 2, zone.top + zone.height / 2}; }

struct DialogSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK MatchLoadDialog(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<DialogSearch*>(param);
    wchar_t name[64] = {};
    wchar_t caption[64] = {};
    GetClassNameW(window, name, 64);
    GetWindowTextW(window, caption, 64);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // The pid test keeps out dialogs of other processes with the same class and caption. Returning
    // FALSE ends the enumeration at the first match.
    if (pid == search.pid && IsWindowVisible(window) && lstrcmpW(name, L"#32770") == 0 &&
        lstrcmpW(caption, L"Load Playlist") == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindEdit(HWND window, LPARAM param) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (lstrcmpiW(name, L"Edit") != 0) return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
}

}  // namespace

double NowMs() {
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerMs;
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    const double end = NowMs() + timeoutMs;
    for (;;) {
        // The condition is tested before the clock, so it runs at least once even with a timeout
        // of 0.
        if (condition()) return true;
        if (NowMs() >= end) return false;
        Sleep(1);
    }
}

bool WaitClosely(const std::function<bool()>& condition, DWORD timeoutMs) {
    const double end = NowMs() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (NowMs() >= end) return false;
        Sleep(0);
    }
}

double Running::Start(const std::wstring& exe, const wchar_t* windowClass) {
    const std::wstring folder = exe.substr(0, exe.rfind(L'\\') + 1);
    // The quotes keep a path with spaces together as one argument. The string is not const because
    // CreateProcessW may write to its command-line buffer.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    const double start = NowMs();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info))
        return -1;
    CloseHandle(info.hThread);
    // The handle now belongs to this object until Close. A second Start would overwrite it, so
    // call Close first.
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    const bool shown = WaitFor(
        [&] {
            HWND window = FindWindowW(windowClass, nullptr);
            DWORD pid = 0;
            if (window) GetWindowThreadProcessId(window, &pid);
            // A window of the same class in another process does not count; with no window at all,
            // pid stays 0 and the test fails as well.
            if (pid != pid_ || !IsWindowVisible(window)) return false;
            window_ = window;
            return true;
        },
        30000);
    // On a timeout the process is still running and process_ stays set, so Close, at the latest
    // from the destructor, ends it.
    if (!shown) return -1;
    FinishPainting();
    return NowMs() - start;
}

void Running::Close() {
    if (!process_) return;
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    // Without a window no WM_CLOSE was posted, so a program that keeps running uses up the full 10
    // seconds before it is terminated. Termination is asynchronous, hence the second wait.
    if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0) TerminateProcess(process_, 99);
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
    process_ = nullptr;
    window_ = nullptr;
}

void Running::FinishPainting() const { RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

std::size_t Running::PeakWorkingSet() const {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(process_, &counters, sizeof(counters))) return 0;
    return counters.PeakWorkingSetSize;
}

// Also returns false when the window came up without a list view as its direct child; the process
// then runs on until Close.
bool Program::Start(const std::wstring& exe) {
    if (Running::Start(exe, L"VeltraPlaylistMain") < 0) return false;
    list_ = FindWindowExW(Window(), nullptr, WC_LISTVIEWW, nullptr);
    return list_ != nullptr;
}

int Program::Count() const { return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }

int Program::Selected() const {
    // Starting from -1 searches from the first row. The result is the first selected row, or -1
    // when none is selected.
    return static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The list view follows the pointers in its own process, so the remote block holds the LVITEMW at
// offset 0 and the text buffer right behind it. Both processes need the same pointer size for the
// structure to match.
std::wstring Program::Title(int row) const {
    constexpr int kChars = 512;
    RemoteMemory memory(Pid(), sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = reinterpret_cast<wchar_t*>(memory.Address() + sizeof(LVITEMW));
    item.cchTextMax = kChars;
    if (!memory.Write(0, &item, sizeof(item))) return {};
    const auto length =
        SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.Address()));
    // The message returns the length without the terminator, so a title of 5 characters reads back
    // 10 bytes. The buffer's 512 characters include the terminator, which cuts longer titles at
    // 511.
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (!text.empty()) memory.Read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t));
    return text;
}

POINT Program::RowPoint(int row) const {
    RemoteMemory memory(Pid(), sizeof(RECT));
    // LVM_GETITEMRECT takes the wanted part of the row in the left field and then overwrites the
    // whole rectangle with the answer.
    RECT rect{LVIR_BOUNDS, 0, 0, 0};
    memory.Write(0, &rect, sizeof(rect));
    SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.Address()));
    memory.Read(0, &rect, sizeof(rect));
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

HWND VisiblePopup() {
    // #32768 is the system's window class for menus. The search goes by class alone and is not
    // tied to one process.
    HWND popup = FindWindowW(L"#32768", nullptr);
    return popup && IsWindowVisible(popup) ? popup : nullptr;
}

void PressKey(WORD vk) {
    // Injected keys go to whatever has the keyboard input, so the popup or window meant to get
    // them must already be active.
    SendKey(vk, false);
    SendKey(vk, true);
}

bool Program::OpenPopup(Zone zone) const {
    POINT screen = Centre(zone);
    // Zones are in client pixels but injected input needs screen pixels. The centre of kFileZone,
    // for example, is client point (24, 58).
    ClientToScreen(Window(), &screen);
    // Right after a popup closed, Wine now and then drops the next click; a second one opens it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SetForegroundWindow(Window());
        SendMouse(0, screen);
        Sleep(20);
        SendMouse(MOUSEEVENTF_LEFTDOWN, screen);
        Sleep(10);
        SendMouse(MOUSEEVENTF_LEFTUP, screen);
        if (WaitFor([] { return VisiblePopup() != nullptr; }, 1000)) return true;
    }
    return false;
}

HWND Program::PrepareLoad(const std::wstring& path) const {
    if (!OpenPopup(kFileZone)) return nullptr;
    PressKey('O');
    DialogSearch search{Pid(), nullptr};
    if (!WaitFor(
            [&] {
                // EnumWindows also returns FALSE when the callback stops it on a match, so success
                // is read from search.found.
                EnumWindows(MatchLoadDialog, reinterpret_cast<LPARAM>(&search));
                return search.found != nullptr;
            },
            5000))
        return nullptr;
    // The name box: the edit inside the combo box 0x47C.
    HWND box = nullptr;
    if (HWND combo = GetDlgItem(search.found, 0x47C)) EnumChildWindows(combo, FindEdit, reinterpret_cast<LPARAM>(&box));
    if (!box) box = GetDlgItem(search.found, 0x480);
    if (!box) return nullptr;
    // The system copies WM_SETTEXT strings between processes, so no RemoteMemory is needed here.
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    return search.found;
}

bool Program::Load(const std::wstring& path, int count) const {
    HWND dialog = PrepareLoad(path);
    if (!dialog) return false;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    // The posted IDOK returns at once, and the row count shows when loading is done. The count
    // must differ from the one before the load: with 1000 rows already listed, waiting for 1000
    // would succeed immediately.
    const bool loaded = WaitClosely([&] { return Count() == count; }, 120000);
    FinishPainting();
    return loaded;
}

void Program::SendClick(Zone zone) const {
    const LPARAM at = PointParam(Centre(zone));
    // SendMessageW returns only after the program has handled the message, so the click's direct
    // work is done when this method returns.
    SendMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(Window(), WM_LBUTTONUP, 0, at);
}

void Program::SendListClick(POINT at) const {
    SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(at));
    SendMessageW(list_, WM_LBUTTONUP, 0, PointParam(at));
}

void Program::SendListDoubleClick(POINT at) const {
    // The first down and up of a real double-click are not sent; a caller that needs their effect
    // uses SendListClick beforehand.
    SendMessageW(list_, WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(at));
    SendMessageW(list_, WM_LBUTTONUP, 0, PointParam(at));
}

}  // namespace veltra::bench
