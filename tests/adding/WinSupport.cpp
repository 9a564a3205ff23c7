/*
 * Gives the Windows tests real folders and files, a window to receive messages, and ways to run
 * other programs and wait for them. Paths go to the file calls through LongForm, so deep trees
 * work. Under Wine, UnixPath translates a path, ShellQuoted prepares it for a shell and RunUnix
 * runs the command, which is how TempTree removes its folder. RunDropSource starts a helper
 * process and relies on PumpUntil to keep this thread's messages moving until the helper ends.
 */
#include "WinSupport.h"

#include <cstdio>
#include <cstdlib>

// Two steps are needed: the outer macro expands DROP_SOURCE to its string literal before the inner
// one pastes the L in front. Pasting directly would give the name LDROP_SOURCE.
#define VELTRA_WIDEN2(x) L##x
#define VELTRA_WIDEN(x) VELTRA_WIDEN2(x)
#define DROP_SOURCE_W VELTRA_WIDEN(DROP_SOURCE)

namespace veltra::test {

// Windows takes a path with this prefix literally, so it must be absolute and use backslashes,
// with no "." or ".." parts. A path that already has the prefix comes back unchanged.
std::wstring LongForm(const std::wstring& path) {
    if (path.starts_with(L"\\\\?\\")) return path;
    return L"\\\\?\\" + path;
}

TempTree::TempTree() {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    // With the process id, this number keeps trees of one run, and of runs side by side, in
    // separate folders.
    static int serial = 0;
    root_ = std::wstring(temp) + L"veltra-adding-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++serial) + L"\\";
    CreateDirectoryW(root_.c_str(), nullptr);
}

// Without a Unix name for the root there is nothing to hand to rm, and the folder stays.
TempTree::~TempTree() {
    // rm through the Unix side also takes links and paths of any length.
    if (UnixPath(root_).empty()) return;
    RunUnix(L"/bin/rm -rf " + ShellQuoted(root_));
}

// Creates one level at a time, since CreateDirectoryW does not make parents: "A\B" creates A, then
// A\B. A level that already exists just fails to be created, which is ignored. The result ends in
// a backslash, like the root.
std::wstring TempTree::Folder(const std::wstring& relative) const {
    std::wstring path = root_;
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.find(L'\\', start);
        if (end == std::wstring::npos) end = relative.size();
        path += relative.substr(start, end - start) + L"\\";
        CreateDirectoryW(LongForm(path).c_str(), nullptr);
        start = end + 1;
    }
    return path;
}

std::wstring TempTree::File(const std::wstring& relative, const std::string& content) const {
    const std::size_t slash = relative.rfind(L'\\');
    // The parents must exist first, because creating a file does not create its folders.
    if (slash != std::wstring::npos) Folder(relative.substr(0, slash));
    const std::wstring path = root_ + relative;
    WriteFileBytes(path, content);
    return path;
}

std::string UnixPath(const std::wstring& windowsPath) {
    using Convert = char*(CDECL*)(LPCWSTR);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // Only Wine exports this function from kernel32.dll, so on Windows itself the result is empty.
    if (!convert) return {};
    char* unix = convert(windowsPath.c_str());
    if (!unix) return {};
    std::string result = unix;
    // Wine allocates the name on the process heap and leaves it to the caller to free, so it is
    // copied first.
    HeapFree(GetProcessHeap(), 0, unix);
    // Drops a trailing slash but keeps the root "/" whole.
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

std::wstring ShellQuoted(const std::wstring& windowsPath) {
    const std::string unix = UnixPath(windowsPath);
    return L"'" + std::wstring(unix.begin(), unix.end()) + L"'";
}

int RunUnix(const std::wstring& commandLine) {
    // Wine starts a Unix program without a process to wait on: the command leaves its exit code in a
    // file when it is done.
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    static int serial = 0;
    const std::wstring done = std::wstring(temp) + L"veltra-unix-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++serial) + L".done";
    // A file left by an earlier process with the same id would be taken for this command's result.
    DeleteFileW(done.c_str());
    const std::wstring partial = done + L".part";
    // The parentheses run the command in a subshell, so an exit inside it does not skip the echo.
    // The code is written to the .part file and then renamed, so the waiting loop cannot read it
    // half written. The whole text sits in double quotes, so commandLine must not contain any.
    std::wstring line = L"/bin/sh -c \"(" + commandLine + L"); echo $? > " + ShellQuoted(partial) + L" && mv " +
                        ShellQuoted(partial) + L" " + ShellQuoted(done) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to the command line, hence the modifiable buffer.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // 6000 rounds of 10 ms wait for about a minute; after that the result is -1, the same as for a
    // failed start.
    for (int i = 0; i < 6000; ++i) {
        const std::string code = ReadFileBytes(done);
        if (!code.empty()) {
            DeleteFileW(done.c_str());
            return std::atoi(code.c_str());
        }
        Sleep(10);
    }
    return -1;
}

// A file that is missing or cannot be opened gives the same empty result as an empty file. Sharing
// for writing lets it read a file another program still holds open for writing.
std::string ReadFileBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(LongForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(LongForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// A closing CR LF adds no empty line: "a\r\nb\r\n" gives a and b. An empty line in the middle is
// kept, and a last line without CR LF counts too.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The handler is stored before the window is created, because messages reach it during
// CreateWindowExW, while Handle() is still null. For a second window the class is already
// registered; that call fails and the existing class is used.
TestWindow::TestWindow(Handler handler) : handler_(std::move(handler)) {
    static const wchar_t kClass[] = L"VeltraAddingTestWindow";
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, kClass, L"adding test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                            wc.hInstance, this);
}

TestWindow::~TestWindow() {
    // The messages sent during destruction still reach the handler, which is alive until this body
    // ends.
    if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT CALLBACK TestWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object arrives with this message. Earlier ones find no pointer and get the default
    // treatment.
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A handler that returns true answers 0, which for WM_NCCREATE would cancel the creation, so
    // it must let that message pass.
    if (self && self->handler_ && self->handler_(message, wParam, lParam)) return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int RunDropSource(POINT screen, const std::vector<std::wstring>& items) {
    // Wine maps drive Z: to the Unix root, so a Unix path becomes a Windows one with the drive in
    // front and its slashes turned.
    std::wstring exe = L"Z:" DROP_SOURCE_W;
    for (wchar_t& c : exe) {
        if (c == L'/') c = L'\\';
    }
    std::wstring line = L"\"" + exe + L"\" " + std::to_wstring(screen.x) + L" " + std::to_wstring(screen.y);
    for (const auto& item : items) line += L" \"" + item + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    // The messages have to be dispatched while waiting: a drag from another process reaches this
    // thread's drop target through them, and a blocking wait would hold up both sides.
    PumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, std::chrono::seconds(30));
    DWORD code = 0;
    // A helper still running after 30 seconds is ended and reported as -1.
    if (!GetExitCodeProcess(process.hProcess, &code) || code == STILL_ACTIVE) {
        TerminateProcess(process.hProcess, 1);
        code = static_cast<DWORD>(-1);
    }
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// The condition is checked before the time, so one that already holds gives true even with a zero
// timeout.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        // Wakes after at most 10 ms, so a condition that changes without any message is noticed
        // too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        // Empties the queue before waiting again, because messages already seen by a peek do not
        // wake the wait.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

}  // namespace veltra::test
