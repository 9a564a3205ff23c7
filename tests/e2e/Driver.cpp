/*
 * Runs a separate VeltraPlaylist.exe for a test and reads back what it shows. Program copies and
 * starts the exe, finds its window by process id and keeps the handles the other calls use; its
 * destructor shuts the process down again. Mouse and keys go through SendInput, so they reach the
 * window under the pointer or in the foreground, and their effect comes later: WaitUntil polls for
 * it. Controls of the other process are read with messages whose pointers must be addresses in
 * that process, which RemoteMemory provides.
 */
#include "Driver.h"

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <commctrl.h>
#include <shlobj.h>

#ifndef VELTRA_BINARY_DIR
#error VELTRA_BINARY_DIR names the build folder that holds the program
#endif
#ifndef VELTRA_DROP_SOURCE
#error VELTRA_DROP_SOURCE names the program that drags files like the shell
#endif

namespace veltra::e2e {

namespace {

constexpr wchar_t kNoPlayerSettings[] = L"[Player]\r\nName=No player runs in this test\r\n";

// Turns each byte into the character of the same value, with no code page involved. The step
// through unsigned char matters where char is signed: the byte 0xE9 would otherwise become 0xFFE9.
std::wstring Widen(const char* text) {
    std::wstring out;
    for (; *text; ++text) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
    return out;
}

// A Unix path of the build as Wine sees it: the Unix root is drive Z:.
std::wstring WinePath(const char* unixPath) {
    // "/build/out" becomes "Z:/build/out" here and "Z:\build\out" after the loop.
    std::wstring path = L"Z:" + Widen(unixPath);
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

std::wstring BinaryDir() { return WinePath(VELTRA_BINARY_DIR) + L"\\"; }

// Absolute mouse coordinates split the primary screen into 65536 units each way, so pixels are
// scaled and the division rounds up. On a screen 800 wide, pixel 1 is 81.92 units: 82 maps back to
// pixel 1, while 81 would fall on pixel 0. The 64-bit product keeps large coordinates from
// overflowing.
void SendMouse(DWORD flags, POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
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

// Search terms and result share one object because EnumWindows hands its callback a single LPARAM.
// A pid of 0 matches any process, anyCaption ignores caption, and window stays null when nothing
// matches.
struct Found {
    std::wstring className;
    std::wstring caption;
    DWORD pid = 0;
    bool anyCaption = false;
    HWND window = nullptr;
};

// TRUE goes on to the next window and FALSE ends the search, so the first match wins. Hidden
// windows are passed over: a window counts as found only once it shows.
BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto& want = *reinterpret_cast<Found*>(param);
    if (!IsWindowVisible(window) || ClassOf(window) != want.className) return TRUE;
    if (!want.anyCaption && WindowText(window) != want.caption) return TRUE;
    if (want.pid) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid != want.pid) return TRUE;
    }
    want.window = window;
    return FALSE;
}

HWND FindTopLevel(Found want) {
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&want));
    return want.window;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// Memory inside the program, for the list-view messages whose arguments are pointers.
class RemoteMemory {
public:
    // If the process can't be opened or the allocation fails, address_ stays null and Write and
    // Read return false.
    RemoteMemory(DWORD pid, std::size_t size)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid)), size_(size) {
        if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteMemory() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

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
    std::size_t size_;
};

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before the clock, so the condition runs at least once even with a timeout of
        // zero. A slow condition can stretch the wait past the timeout.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(10ms);
    }
}

TempFolder::TempFolder() {
    static int counter = 0;
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    for (;;) {
        path_ = std::wstring(temp) + L"veltra-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter) + L"\\";
        // CreateDirectoryW fails for a name that is already there, so a folder left by an earlier
        // process with the same id is skipped, not shared.
        if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(path_), ignored);
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void MoveMouse(POINT screen) {
    SendMouse(0, screen);
    Sleep(20);
}

void Click(POINT screen, bool right) {
    MoveMouse(screen);
    SendMouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, screen);
    Sleep(10);
    SendMouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, screen);
}

// The second press follows the first by about 80 ms (10 held, 50 between, 20 after the move). It
// must stay within the system's double-click time.
void DoubleClick(POINT screen) {
    Click(screen);
    Sleep(50);
    Click(screen);
}

void PressKey(WORD vk, bool alt) {
    if (alt) SendKey(VK_MENU, false);
    SendKey(vk, false);
    SendKey(vk, true);
    if (alt) SendKey(VK_MENU, true);
    Sleep(20);
}

HWND OpenPopup() { return FindTopLevel({L"#32768", L"", 0, true}); }

HWND FindDialog(const std::wstring& caption, DWORD pid) { return FindTopLevel({L"#32770", caption, pid, false}); }

std::wstring WindowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    // EnumChildWindows also walks the children of children, so an edit nested deeper in the combo
    // box is found by ConfirmFileDialog.
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

void ConfirmFileDialog(HWND dialog, const std::wstring& name) {
    // The name box: the edit inside the combo box 0x47C of the Explorer-style dialog.
    HWND box = nullptr;
    if (HWND combo = GetDlgItem(dialog, 0x47C)) {
        for (HWND child : Children(combo)) {
            if (ClassOf(child) == L"Edit") box = child;
        }
    }
    if (!box) box = GetDlgItem(dialog, 0x480);
    // The system carries the text of WM_SETTEXT across processes itself, so a local pointer works
    // here without RemoteMemory.
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Return is a real key press and goes to the foreground window, so the dialog has to be in
    // front first.
    SetForegroundWindow(dialog);
    PressKey(VK_RETURN);
}

void CancelDialog(HWND dialog) {
    SetForegroundWindow(dialog);
    PressKey(VK_ESCAPE);
}

namespace {

// The text of the picker's selected folder in its tree.
std::wstring SelectedFolderName(HWND tree, DWORD pid) {
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item) return {};
    constexpr int kChars = 512;
    // One block holds the request and, right behind it, the text buffer. pszText must be the
    // address as the other process sees it.
    RemoteMemory memory(pid, sizeof(TVITEMW) + kChars * sizeof(wchar_t));
    TVITEMW request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = reinterpret_cast<wchar_t*>(memory.Address() + sizeof(TVITEMW));
    request.cchTextMax = kChars;
    if (!memory.Write(0, &request, sizeof(request))) return {};
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory.Address()));
    wchar_t text[kChars] = {};
    // Reading one character less than text holds leaves its last element zero, so the string is
    // terminated.
    memory.Read(sizeof(TVITEMW), text, sizeof(text) - sizeof(wchar_t));
    return text;
}

}  // namespace

// BFFM_SETSELECTIONW carries only a pointer to the path, so the path is placed in the picker's
// process. Each round sets the selection and reads the name back from the tree; OK is posted once
// they agree or the wait runs out.
void ConfirmFolderPicker(HWND picker, DWORD pid, const std::wstring& folder) {
    HWND tree = FindWindowExW(picker, nullptr, WC_TREEVIEWW, nullptr);
    // Cuts the path down to the name the tree shows: "C:\Temp\Music\" loses its trailing
    // backslash, then everything up to the last one, leaving "Music". With no backslash left,
    // rfind gives npos, npos + 1 is 0 and the whole name stays.
    std::wstring name = folder;
    while (!name.empty() && name.back() == L'\\') name.pop_back();
    name = name.substr(name.rfind(L'\\') + 1);
    const std::size_t bytes = (folder.size() + 1) * sizeof(wchar_t);
    RemoteMemory memory(pid, bytes);
    memory.Write(0, folder.c_str(), bytes);
    // The picker fills its tree for a while after it shows; a selection made before takes no effect.
    WaitUntil([&] {
        SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(memory.Address()));
        if (SelectedFolderName(tree, pid) == name) return true;
        Sleep(100);
        return false;
    });
    PostMessageW(picker, WM_COMMAND, IDOK, 0);
    WaitUntil([&] { return !IsWindow(picker); });
}

bool DropFiles(POINT screen, const std::vector<std::wstring>& paths) {
    std::wstring commandLine =
        L"\"" + Program::BuiltDropSource() + L"\" " + std::to_wstring(screen.x) + L" " + std::to_wstring(screen.y);
    for (const std::wstring& path : paths) commandLine += L" \"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    CloseHandle(info.hThread);
    DWORD code = 0;
    // After 20 seconds without an exit, code stays 0 and the drop counts as failed. A drop taken
    // with the copy effect, 1, ends with 111.
    if (WaitForSingleObject(info.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    // drop-source: 100 + 10 when the target took the drop + the effect it showed.
    return code >= 110 && code < 120;
}

// An early return leaves process_ and window_ null, so a failed start shows only in Started(), and
// the destructor has nothing to close.
Program::Program(const std::wstring& folder, const std::wstring& exe) : folder_(folder) {
    const std::wstring target = folder_ + L"VeltraPlaylist.exe";
    if (!CopyFileW((exe.empty() ? BuiltProgram() : exe).c_str(), target.c_str(), FALSE)) return;
    const std::wstring settings = folder_ + L"Playlist.dat";
    if (!Exists(settings)) {
        std::string bytes;
        for (const wchar_t* c = kNoPlayerSettings; *c; ++c) bytes.push_back(static_cast<char>(*c));
        WriteBytes(settings, bytes);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + target + L"\"";
    if (!CreateProcessW(target.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(),
                        &startup, &info))
        return;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    // The process id is part of the search, so another instance with the same class and caption
    // isn't taken for this one.
    WaitUntil(
        [&] {
            window_ = FindTopLevel({L"VeltraPlaylistMain", kCaption, pid_, false});
            return window_ != nullptr;
        },
        20s);
    if (window_) list_ = FindWindowExW(window_, nullptr, WC_LISTVIEWW, nullptr);
}

Program::~Program() {
    if (!process_) return;
    if (Running()) {
        // Close whatever dialog a failed test left open, then the window itself.
        for (HWND dialog; (dialog = FindTopLevel({L"#32770", L"", pid_, true})) != nullptr;) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            // A dialog that won't close ends the loop, which would otherwise keep finding the same
            // one.
            if (!WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 2s)) break;
        }
        if (HWND popup = OpenPopup()) {
            PressKey(VK_ESCAPE);
            WaitUntil([&] { return !IsWindowVisible(popup); }, 1s);
        }
        PostMessageW(window_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_, 5000) != WAIT_OBJECT_0) TerminateProcess(process_, 99);
    }
    // TerminateProcess can return before the process is gone. Once it has ended, the exe is no
    // longer in use and its folder can be deleted.
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
}

std::wstring Program::BuiltProgram() { return BinaryDir() + L"VeltraPlaylist.exe"; }
std::wstring Program::BuiltStandinPlayer() { return BinaryDir() + L"standin-player.exe"; }
std::wstring Program::BuiltDropSource() { return WinePath(VELTRA_DROP_SOURCE); }

POINT Program::Screen(POINT client) const {
    ClientToScreen(window_, &client);
    return client;
}

void Program::ClickZone(Zone box, bool right) const {
    // kFileZone {8, 48, 33, 20} gives the point (24, 58), as 33 / 2 rounds down to 16.
    ClickAt({box.left + box.width / 2, box.top + box.height / 2}, right);
}

int Program::Count() const { return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }

// Starting at -1 searches from the first row. The result is the first selected row, or -1 when
// there is none.
int Program::Selected() const {
    return static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::wstring Program::Title(int row) const {
    constexpr int kChars = 1024;
    RemoteMemory memory(pid_, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = reinterpret_cast<wchar_t*>(memory.Address() + sizeof(LVITEMW));
    item.cchTextMax = kChars;
    if (!memory.Write(0, &item, sizeof(item))) return L"<unreadable>";
    const auto length =
        SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.Address()));
    // The message returns the number of characters copied, so the string is sized from that and no
    // terminator is read.
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (!text.empty()) memory.Read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t));
    return text;
}

std::vector<std::wstring> Program::Titles() const {
    std::vector<std::wstring> titles;
    const int count = Count();
    for (int row = 0; row < count; ++row) titles.push_back(Title(row));
    return titles;
}

POINT Program::RowPoint(int row) const {
    SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RemoteMemory memory(pid_, sizeof(RECT));
    // left goes in as the code for the part of the row that is wanted and comes back as a
    // coordinate, so the rectangle is copied both ways.
    RECT rect{LVIR_BOUNDS, 0, 0, 0};
    memory.Write(0, &rect, sizeof(rect));
    SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.Address()));
    memory.Read(0, &rect, sizeof(rect));
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // The rectangle is in the list's client coordinates, while ClickAt takes those of the main
    // window.
    MapWindowPoints(list_, window_, &point, 1);
    return point;
}

HWND Program::ClickZoneForPopup(Zone box, bool right) const {
    ClickZone(box, right);
    HWND popup = nullptr;
    WaitUntil([&] { return (popup = OpenPopup()) != nullptr; }, 3s);
    return popup;
}

bool Program::WaitForTitles(const std::vector<std::wstring>& titles) const {
    return WaitUntil([&] { return Titles() == titles; });
}

// Returns quietly if the menu or the dialog doesn't appear. A closed dialog doesn't prove that the
// list is filled either, so callers must check the list themselves.
void Program::LoadThroughDialog(const std::wstring& path) const {
    if (!ClickZoneForPopup(kFileZone)) return;
    PressKey('O');
    HWND dialog = nullptr;
    if (!WaitUntil([&] { return (dialog = FindDialog(L"Load Playlist", pid_)) != nullptr; })) return;
    ConfirmFileDialog(dialog, path);
    WaitUntil([&] { return !IsWindow(dialog); });
}

bool Program::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Program::WaitForExit(std::chrono::milliseconds timeout) const {
    if (WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

void PressChord(std::initializer_list<WORD> held, WORD vk) {
    for (WORD key : held) SendKey(key, false);
    SendKey(vk, false);
    SendKey(vk, true);
    for (auto key = std::rbegin(held); key != std::rend(held); ++key) SendKey(*key, true);
    Sleep(20);
}

// With KEYEVENTF_UNICODE the UTF-16 unit travels in wScan and wVk stays 0. Down and up go in one
// call, so no other input falls between them.
void TypeText(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input[2]{};
        for (int i = 0; i < 2; ++i) {
            input[i].type = INPUT_KEYBOARD;
            input[i].ki.wScan = c;
            input[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, input, sizeof(INPUT));
        Sleep(20);
    }
}

namespace {

// Each call has its own remote buffer and fills only its own slots, with row first going to
// out[0], so several threads can run it at once without a lock.
void ReadTitlesInto(const Program& app, int first, int count, std::wstring* out) {
    constexpr int kChars = 1024;
    RemoteMemory memory(app.Pid(), sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    // The row is wParam; the request stays in the program's memory for every row.
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(memory.Address() + sizeof(LVITEMW));
    item.cchTextMax = kChars;
    if (!memory.Write(0, &item, sizeof(item))) return;
    for (int row = first; row < first + count; ++row) {
        const auto length = SendMessageW(app.List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                         reinterpret_cast<LPARAM>(memory.Address()));
        std::wstring& text = out[row - first];
        text.assign(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
        if (!text.empty()) memory.Read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t));
    }
}

}  // namespace

std::vector<std::wstring> ReadTitles(const Program& app, int first, int count) {
    // A message sent to another process waits for its thread to wake up, so several readers at once
    // keep the program busy.
    constexpr int kReaders = 8;
    std::vector<std::wstring> titles(static_cast<std::size_t>(count));
    std::vector<std::thread> readers;
    // Rounded up so that at most eight readers cover every row: 100000 titles make eight shares of
    // 12500, and 10 titles make five shares of 2. For a count of 0 the share is 0, but the loop
    // never starts.
    const int share = (count + kReaders - 1) / kReaders;
    for (int from = 0; from < count; from += share) {
        readers.emplace_back(ReadTitlesInto, std::cref(app), first + from, std::min(share, count - from),
                             titles.data() + from);
    }
    // The threads write straight into titles, so they must all finish before it is returned.
    for (auto& reader : readers) reader.join();
    return titles;
}

}  // namespace veltra::e2e
