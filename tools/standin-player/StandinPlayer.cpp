// A stand-in for the VELTRA Mp3 player, which lies outside this project: an ordinary captioned window
// that shows the lines of the hand-off file playlist.txt and follows its changes, so the playlist
// window has a player to dock to and to hand songs to.
//
//   standin-player.exe "Window title" [folder]
//
// The folder holding playlist.txt defaults to the one holding this program.

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"

namespace {

constexpr wchar_t kClass[] = L"VeltraStandinPlayer";
constexpr wchar_t kDefaultTitle[] = L"VELTRA Mp3 Player";
constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT kWatchInterval = 200;  // milliseconds
constexpr int kListId = 1;
// RECT holds edges, not sizes, so Create subtracts them again to get a window 360 wide and 316
// high.
constexpr RECT kStartPlace = {739, 125, 739 + 360, 125 + 316};  // right of the playlist's start place

struct Stamp {
    bool exists = false;
    FILETIME written{};
    ULONGLONG size = 0;
    // Two missing files compare equal, and an empty file differs from a missing one through
    // exists.
    bool operator==(const Stamp& o) const {
        return exists == o.exists && size == o.size && CompareFileTime(&written, &o.written) == 0;
    }
};

Stamp StampOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return {};
    // The high half is widened before the shift, which would otherwise overflow 32 bits: high 1
    // and low 5 give 4294967301.
    return {true, data.ftLastWriteTime, (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

// The player's window: one list box filling the client area.
class PlayerWindow {
public:
    PlayerWindow(HINSTANCE instance, std::wstring title, std::wstring handOff)
        : instance_(instance), title_(std::move(title)), handOff_(std::move(handOff)) {}

    bool Create(int showCommand) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = WndProc;
        wc.hInstance = instance_;
        wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClass;
        if (!RegisterClassExW(&wc)) return false;
        // The return value is not needed, because WndProc stores the handle in hwnd_ while this
        // call is still running.
        CreateWindowExW(0, kClass, title_.c_str(), WS_OVERLAPPEDWINDOW, kStartPlace.left, kStartPlace.top,
                        kStartPlace.right - kStartPlace.left, kStartPlace.bottom - kStartPlace.top, nullptr, nullptr,
                        instance_, this);
        if (!hwnd_) return false;
        ShowWindow(hwnd_, showCommand);
        return true;
    }

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // WM_NCCREATE carries the object pointer passed to CreateWindowExW. hwnd_ has to be set
        // here, before WM_CREATE, because OnCreate uses it as the list's parent. Messages that
        // arrive earlier find no pointer and get default handling.
        if (message == WM_NCCREATE) {
            auto* self = static_cast<PlayerWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<PlayerWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        return self ? self->OnMessage(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case WM_SIZE:
            // The list is created with zero size and gets its real one here. WM_CREATE comes
            // before the first WM_SIZE, so list_ is already set.
            MoveWindow(list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_TIMER:
            if (wParam == kWatchTimer) Refresh();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
        }
    }

    void OnCreate() {
        list_ = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 0,
                                0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance_, nullptr);
        SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        // The list must exist before this call fills it. Refreshing here shows the file at once
        // instead of after the first 200 ms tick.
        Refresh();
        SetTimer(hwnd_, kWatchTimer, kWatchInterval, nullptr);
    }

    // Re-reads the hand-off file when its time or size changed since the last look.
    void Refresh() {
        // The stamp is taken before the file is read, so a write that lands in between leaves a
        // newer stamp and is picked up at the next tick.
        const Stamp now = StampOf(handOff_);
        // shown_ lets the first call through even when the file is missing, since its stamp would
        // equal the default stamp_.
        if (shown_ && now == stamp_) return;
        stamp_ = now;
        shown_ = true;
        std::string bytes;
        // A missing file leaves bytes empty, which clears the list.
        if (now.exists) veltra::platform::ReadWholeFile(handOff_, bytes);
        // Drawing is off while rows are replaced, so the list does not repaint for each one.
        // Turning it on again does not repaint what changed, hence the InvalidateRect at the end.
        SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
        SendMessageW(list_, LB_RESETCONTENT, 0, 0);
        std::size_t start = 0;
        // Splits at \n and drops one \r before it. "a\r\nb\n" gives "a" from end 2 and stop 1,
        // then "b" from start 3, and stops at start 5, so a final line break adds no empty row.
        // Blank lines in between do become rows.
        while (start < bytes.size()) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            std::size_t stop = end;
            if (stop > start && bytes[stop - 1] == '\r') --stop;
            const std::wstring line = veltra::platform::FromAnsi(std::string_view(bytes).substr(start, stop - start));
            SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
            start = end + 1;
        }
        SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list_, nullptr, TRUE);
    }

    HINSTANCE instance_;
    std::wstring title_;
    std::wstring handOff_;
    HWND hwnd_ = nullptr;
    HWND list_ = nullptr;
    Stamp stamp_;
    bool shown_ = false;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // An empty first argument also selects the default title, so a folder can be given without
    // choosing a title.
    std::wstring title = argc > 1 && argv[1][0] ? argv[1] : kDefaultTitle;
    std::wstring folder = argc > 2 ? argv[2] : veltra::platform::ProgramFolder();
    // title and folder are copies, so the argument array can be released here.
    LocalFree(argv);
    // "C:\Music" becomes "C:\Music\" so that the file name can simply be appended; an empty folder
    // stays empty and leaves a relative path.
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';

    // The window keeps a pointer to this object, so it has to live until the message loop has
    // ended.
    PlayerWindow window(instance, std::move(title), folder + L"playlist.txt");
    if (!window.Create(showCommand)) return 1;
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; the comparison ends the loop on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
