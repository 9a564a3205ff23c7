// How much "&Add Dir" costs over simply listing the tree, and how long the window goes without
// handling its events while it runs. Prints, for a generated tree of 100,000 songs in 2,000 folders:
// the scan's time until the hand-off file is written, a bare one-pass listing of the same tree in the
// same run, their ratio, and the longest gap between two handled 10 ms timer messages during the scan;
// with a bare window and with the program's song list showing the songs as they come.
//
//   scan-bench [tree folder]     (default: %TEMP%\veltra-scan-bench; made on first use)

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adding/AddDir.h"
#include "app/PlNamesView.h"
#include "playlist/Playlist.h"
#include "playlistfiles/PlaylistWriter.h"
#include "support/Recorders.h"
#include "support/TestWindow.h"

namespace {

using Clock = std::chrono::steady_clock;
using veltra::AddDirCommand;
using veltra::kHandOffWrittenMessage;
using veltra::kScanSongsMessage;
using veltra::kSyncCountMessage;

constexpr int kTopFolders = 40;
constexpr int kSubFolders = 49;  // 40 + 40 * 49 = 2,000 folders below the top
constexpr int kSongsPerFolder = 50;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void MakeTree(const std::wstring& root) {
    const std::wstring marker = root + L"complete";
    if (GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    std::printf("making the tree in %ls ...\n", root.c_str());
    CreateDirectoryW(root.c_str(), nullptr);
    auto fill = [](const std::wstring& folder) {
        CreateDirectoryW(folder.c_str(), nullptr);
        for (int s = 0; s < kSongsPerFolder; ++s) {
            const std::wstring name = folder + L"Artist - Track " + std::to_wstring(s) + L".mp3";
            HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        }
    };
    for (int t = 0; t < kTopFolders; ++t) {
        const std::wstring top = root + L"Album " + std::to_wstring(t) + L"\\";
        fill(top);
        for (int s = 0; s < kSubFolders; ++s) fill(top + L"Disc " + std::to_wstring(s) + L"\\");
    }
    HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
}

// The reference: every folder listed once with FindFirstFileExW, nothing else.
std::size_t BareListing(const std::wstring& root) {
    std::size_t files = 0;
    std::deque<std::wstring> folders{root};
    while (!folders.empty()) {
        const std::wstring folder = std::move(folders.front());
        folders.pop_front();
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                       FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (data.cFileName[0] != L'.') folders.push_back(folder + data.cFileName + L"\\");
            } else {
                ++files;
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return files;
}

// The playlist window as far as a scan touches it: the program's own song list (PlNamesView), a 10 ms
// timer standing in for the tracking tick, and the scan's message.

class BenchWindow : public veltra::PlaylistObserver {
public:
    BenchWindow(veltra::Playlist& list, AddDirCommand& command, bool withView) : list_(list), command_(command) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VeltraScanBench";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"scan bench", WS_POPUP | WS_VISIBLE, 100, 100, 291, 315, nullptr,
                                nullptr, wc.hInstance, this);
        if (!withView) return;
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        names_ = std::make_unique<veltra::app::PlNamesView>(list_);
        names_->Create(hwnd_, wc.hInstance, veltra::app::Dpi(96));
        list_.SetObserver(this);
    }
    ~BenchWindow() {
        list_.SetObserver(nullptr);
        DestroyWindow(hwnd_);
    }
    HWND Handle() const { return hwnd_; }

    void StartTicks() {
        longestGap_ = Clock::duration::zero();
        lastTick_ = Clock::now();
        SetTimer(hwnd_, 1, 10, nullptr);
    }
    Clock::duration StopTicks() {
        KillTimer(hwnd_, 1);
        return std::max(longestGap_, Clock::now() - lastTick_);
    }

    // As the playlist window does: the list's own view shows the change (appended songs once the
    // scan's batch is in, other changes at once).
    void OnListChanged(veltra::ListChange change, std::size_t first, std::size_t count) override {
        names_->OnListChanged(change, first, count);
    }
    void OnSelectionChanged(std::ptrdiff_t) override {}
    void OnUpDownChanged(bool) override {}

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        }
        auto* self = reinterpret_cast<BenchWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
        switch (message) {
        case WM_TIMER: {
            const auto now = Clock::now();
            self->longestGap_ = std::max(self->longestGap_, now - self->lastTick_);
            self->lastTick_ = now;
            return 0;
        }
        case kScanSongsMessage:
        case kHandOffWrittenMessage:
            self->command_.OnMessage(message);
            return 0;
        case WM_NOTIFY: {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            if (info->hdr.code == LVN_GETDISPINFOW && self->names_) self->names_->FillRow(*info);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    veltra::Playlist& list_;
    AddDirCommand& command_;
    HWND hwnd_ = nullptr;
    std::unique_ptr<veltra::app::PlNamesView> names_;
    Clock::time_point lastTick_;
    Clock::duration longestGap_{};
};

// Handles whatever is waiting, painting included.
void PumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    std::wstring root = argc > 1 ? argv[1] : std::wstring(temp) + L"veltra-scan-bench";
    if (root.back() != L'\\') root += L'\\';
    MakeTree(root);
    const std::wstring programFolder = std::wstring(temp) + L"veltra-scan-bench-program\\";
    CreateDirectoryW(programFolder.c_str(), nullptr);

    const std::size_t files = BareListing(root);  // warms the cache for all measurements
    constexpr int kRounds = 3;
    struct Figures {
        std::vector<double> listing, scan, gaps;
    };
    // A bare window shows what the scan itself costs; the program's song list adds what showing the songs
    // as they come costs: once in a window whose list has not shown a song yet (its first rows and its
    // scroll bar are drawn for the first time during the scan), once in one whose list has.
    enum Variant { kBare, kFreshList, kUsedList, kVariants };
    Figures figures[kVariants];
    std::size_t songs = 0;
    for (int round = 0; round < kVariants * kRounds; ++round) {
        const auto variant = static_cast<Variant>(round % kVariants);
        auto start = Clock::now();
        BareListing(root);
        figures[variant].listing.push_back(Seconds(Clock::now() - start));

        veltra::test::MessageRecorder messages;
        veltra::Playlist list;
        veltra::PlaylistWriter writer(programFolder, messages);
        AddDirCommand command(list, writer, [&](veltra::WindowHandle) { return root; });
        BenchWindow window(list, command, variant != kBare);
        PumpPending();
        if (variant == kUsedList) {
            for (int i = 0; i < 30; ++i) list.Append(L"Earlier song", L"C:\\Music\\Earlier song.mp3");
            PumpPending();
            list.MenuClear();
            PumpPending();
        }
        window.StartTicks();
        start = Clock::now();
        command.Dir_Click(window.Handle());
        veltra::test::PumpUntil([&] { return !command.Running(); }, std::chrono::hours(1));
        figures[variant].scan.push_back(Seconds(Clock::now() - start));
        figures[variant].gaps.push_back(Seconds(window.StopTicks()));
        songs = list.Count();
        for (const std::wstring& text : messages.shown) std::printf("message: %ls\n", text.c_str());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("tree: %zu files in %d folders below %ls; the scan found %zu songs\n", files,
                kTopFolders * (1 + kSubFolders), root.c_str(), songs);
    for (const auto& [name, f] : {std::pair{"bare window", &figures[kBare]},
                                  std::pair{"song list that has not shown a song yet", &figures[kFreshList]},
                                  std::pair{"song list that has shown songs before", &figures[kUsedList]}}) {
        const double listingTime = median(f->listing), scanTime = median(f->scan);
        std::printf("%s (medians of %d):\n", name, kRounds);
        std::printf("  bare one-pass listing:            %.3f s\n", listingTime);
        std::printf("  scan until hand-off file written: %.3f s\n", scanTime);
        std::printf("  ratio scan / listing:             %.2f (goal <= 1.3)\n", scanTime / listingTime);
        std::printf("  longest gap between timer ticks:  %.0f ms (worst round; goal <= 50 ms)\n",
                    *std::max_element(f->gaps.begin(), f->gaps.end()) * 1000);
    }
    return 0;
}
