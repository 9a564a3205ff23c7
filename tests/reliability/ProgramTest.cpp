// The whole program under Wine, driven from outside: hostile playlists loaded through the File/Open
// dialog, and thousands of popups, dialogs, loads and ticks against a moving player, with the process's
// memory, GDI and USER objects and handles read from outside.
//
// VELTRA_RELIABILITY_SMALL=1 shrinks the 50 MB one-line playlist to 5 MB and the 1,000,000 lines to
// 100,000 (the full sizes take about 40 s and 600 MB); VELTRA_RELIABILITY_FULL=1 runs the leak test
// with its full counts (1,000 popups, 1,000 dialogs, 1,000 loads, 10,000 ticks; about an hour).

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ConcurrentReader.h"
#include "ProcessCounts.h"
#include "platform/Text.h"
#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"
#include "playlist/PathText.h"
#include "playlistfiles/PlaylistReader.h"

namespace veltra::reliability {
namespace {

using namespace std::chrono_literals;
using test::Program;

bool Flag(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::string(value) != "0";
}

// Waits until the program's window answers again; false when it hangs for the whole time.
bool Responds(const Program& program, std::chrono::milliseconds timeout) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(program.Window(), WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeout.count()),
                               &result) != 0;
}

// What the list shows for a title: a list control draws a text up to its first NUL.
std::wstring Shown(const std::wstring& title) {
    return title.substr(0, std::min(title.find(L'\0'), std::size_t{1023}));
}

// Rows worth reading one by one: all of a short list, the ends and a spread of a long one.
std::vector<std::size_t> SampleRows(std::size_t count) {
    std::vector<std::size_t> rows;
    if (count <= 300) {
        for (std::size_t r = 0; r < count; ++r) rows.push_back(r);
        return rows;
    }
    for (std::size_t r = 0; r < 20; ++r) rows.push_back(r);
    for (std::size_t k = 1; k < 40; ++k) rows.push_back(count * k / 40);
    for (std::size_t r = count - 20; r < count; ++r) rows.push_back(r);
    return rows;
}

struct Hostile {
    std::string name;
    std::string bytes;
    long long expectedCount;  // -1: as many as the reading rules give
};

std::string ReadSourceFile(const char* path) { return test::ReadBytes(test::WindowsPathOf(path)).value_or(""); }

std::vector<Hostile> HostileFiles(bool large) {
    std::vector<Hostile> files;
    // A real picture under a playlist's name: bytes of every value, few line ends.
    files.push_back({"picture.m3u", ReadSourceFile(VELTRA_SKIN_PICTURE), -1});
    // NUL bytes inside lines, a line of nothing but NULs, and one before a tab.
    static const char kNul[] = "D:\\Music\\Before\0After.mp3\r\n\0\0\0\r\n\t\0x.mp3\r\nD:\\Music\\Plain.mp3\r\n";
    files.push_back({"nul-bytes.m3u", std::string(kNul, sizeof kNul - 1), 4});
    // Invalid UTF-8: a stray continuation byte, bytes that never occur, a sequence cut short.
    files.push_back({"broken.m3u8",
                     "D:\\Music\\Caf\xC3\xA9.mp3\r\nD:\\Music\\Bad\x80\xFF\xFE.mp3\r\nD:\\Music\\Cut\xE2\x82.mp3\r\n",
                     3});
    // UTF-16 with a high surrogate that no low one follows, and a lone low one.
    std::string utf16 = "\xFF\xFE";
    for (wchar_t c : std::wstring(L"D:\\Music\\A\xD800"
                                  L"B.mp3\r\nD:\\Music\\\xDC00"
                                  L"C.mp3\r\nD:\\Music\\Ok.mp3\r\n")) {
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    files.push_back({"unpaired.m3u", utf16, 3});

    const std::size_t lineBytes = large ? 50u << 20 : 5u << 20;
    files.push_back({"one-line.m3u", "D:\\Music\\" + std::string(lineBytes, 'a') + ".mp3\r\n", 1});
    const std::size_t lines = large ? 1000000 : 100000;
    std::string many;
    many.reserve(lines * 40);
    char line[64];
    for (std::size_t i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "D:\\Music\\Artist %03zu\\Song %07zu.mp3\r\n", i % 1000, i);
        many += line;
    }
    files.push_back({"many-lines.m3u", std::move(many), static_cast<long long>(lines)});
    return files;
}

TEST(HostilePlaylists, LoadedWithoutCrashOrHangAndListedByTheRules) {
    const bool large = !Flag("VELTRA_RELIABILITY_SMALL");
    test::ScratchFolder lists;
    for (const Hostile& file : HostileFiles(large)) {
        SCOPED_TRACE(file.name);
        ASSERT_FALSE(file.bytes.empty());
        const std::wstring path = lists.Path() + std::wstring(file.name.begin(), file.name.end());
        test::WriteBytes(path, file.bytes);

        // A fresh program for each file, so that its peak memory belongs to this file alone.
        test::ScratchFolder folder;
        Program program(folder.Path());
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(Responds(program, 10s));
        const std::size_t before = WorkingSet(program.Pid());
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(program.LoadThroughDialog(path));
        ASSERT_TRUE(Responds(program, 300s)) << "the program hangs after the load";
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(program.Running()) << "the program ended";

        const std::vector<Entry> entries = ParsePlaylist(file.bytes, KindOf(path), FolderOf(path), platform::FromAnsi);
        if (file.expectedCount >= 0) {
            ASSERT_EQ(entries.size(), static_cast<std::size_t>(file.expectedCount));
        }
        ASSERT_TRUE(test::WaitUntil([&] { return program.Count() == static_cast<int>(entries.size()); }, 60s))
            << program.Count() << " rows, the reading rules give " << entries.size();
        for (std::size_t row : SampleRows(entries.size())) {
            EXPECT_EQ(program.Title(static_cast<int>(row)), Shown(entries[row].title)) << "row " << row;
        }

        const std::size_t peak = PeakWorkingSet(program.Pid());
        const double multiple =
            static_cast<double>(peak - std::min(peak, before)) / static_cast<double>(file.bytes.size());
        std::printf(
            "[ figures  ] %-15s %10zu bytes, %7zu rows, loaded in %.2f s, peak working set %zu MB "
            "(%zu MB before), growth %zu MB = %.1f x the file\n",
            file.name.c_str(), file.bytes.size(), entries.size(), seconds, peak >> 20, before >> 20,
            (peak - std::min(peak, before)) >> 20, multiple);
        // Text doubles as UTF-16, each song keeps a path and a title, and the hand-off is written out.
        EXPECT_LE(peak - std::min(peak, before), 12 * file.bytes.size() + (64u << 20)) << "memory out of proportion";

        // What a person sees for the broken encodings and the NULs, independent of how the reader gets there.
        if (file.name == "broken.m3u8") {
            EXPECT_EQ(program.Titles(),
                      (std::vector<std::wstring>{L"Caf\u00e9", L"Bad\uFFFD\uFFFD\uFFFD", L"Cut\uFFFD"}));
        } else if (file.name == "unpaired.m3u") {
            EXPECT_EQ(program.Titles(), (std::vector<std::wstring>{L"A\uFFFDB", L"\uFFFDC", L"Ok"}));
        } else if (file.name == "nul-bytes.m3u") {
            EXPECT_EQ(program.Title(0), L"Before");
            EXPECT_EQ(program.Title(3), L"Plain");
        }

        // The player is handed exactly the songs the list shows.
        if (file.name == "one-line.m3u" || file.name == "many-lines.m3u") {
            EXPECT_TRUE(test::ReadBytes(program.HandOff()) == file.bytes) << "the hand-off file differs from the list";
        }
    }
}

// A player window of the test's own that moves a few pixels every 100 ms, on a thread of its own.
class MovingPlayer {
public:
    explicit MovingPlayer(std::wstring title) : title_(std::move(title)), thread_([this] { Run(); }) {
        test::WaitUntil([&] { return window_.load() != nullptr; });
    }
    ~MovingPlayer() {
        if (HWND window = window_.load()) PostMessageW(window, WM_CLOSE, 0, 0);
        thread_.join();
    }
    HWND Window() const { return window_.load(); }
    long Moves() const { return moves_.load(); }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<MovingPlayer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_TIMER && self) {
            const long step = ++self->moves_;
            SetWindowPos(hwnd, nullptr, 760 + (step % 2) * 3, 200 + (step % 3), 360, 316 + (step % 2) * 4,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        if (message == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    void Run() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ReliabilityMovingPlayer";
        RegisterClassW(&wc);
        HWND window = CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, title_.c_str(), WS_OVERLAPPEDWINDOW, 760, 200,
                                      360, 316, nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ShowWindow(window, SW_SHOWNOACTIVATE);
        SetTimer(window, 1, 100, nullptr);
        window_.store(window);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    }

    std::wstring title_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<long> moves_{0};
    std::thread thread_;
};

struct Operations {
    int popups, dialogs, loads;
    std::chrono::seconds leastTime;  // ticks: 10 a second while the player moves
};

void OpenAndClosePopup(const Program& program, int i) {
    static constexpr test::Zone zones[] = {test::kFileZone, test::kAddZone, test::kDeleteZone};
    HWND popup = program.ClickZoneForPopup(zones[i % 3]);
    ASSERT_TRUE(popup) << "popup " << i << " did not open";
    test::PressKey(VK_ESCAPE);
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(popup) && !test::OpenPopup(); })) << "popup " << i;
}

void OpenAndCancelDialog(const Program& program, int i) {
    HWND dialog = nullptr;
    switch (i % 3) {
    case 0:
    case 1: {
        const wchar_t* title = i % 3 == 0 ? L"Load Playlist" : L"Save Playlist";
        dialog = program.OpenDialog(test::kFileZone, {static_cast<WORD>(i % 3 == 0 ? 'O' : 'S')}, title);
        ASSERT_TRUE(dialog) << "no " << title << " dialog at " << i;
        break;
    }
    default:
        for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
            program.ClickZone(test::kAboutZone);
            test::WaitUntil([&] { return (dialog = test::FindDialog(test::kCaption, program.Pid())) != nullptr; }, 2s);
        }
        ASSERT_TRUE(dialog) << "About " << i;
        break;
    }
    test::CancelDialog(dialog);
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); })) << "dialog " << i;
}

TEST(Leaks, CountsReturnAfterPopupsDialogsLoadsAndTicks) {
    const bool full = Flag("VELTRA_RELIABILITY_FULL");
    const Operations ops = full ? Operations{1000, 1000, 1000, 1000s} : Operations{90, 30, 30, 40s};

    test::ScratchFolder folder;
    const std::wstring title = L"Reliability Player " + std::to_wstring(GetCurrentProcessId());
    std::string settings = "[Player]\r\nName=";
    for (wchar_t c : title) settings.push_back(static_cast<char>(c));
    test::WriteBytes(folder.Path() + L"Playlist.dat", settings + "\r\n");
    // Lists of different lengths to load in turn.
    std::vector<std::wstring> lists;
    for (int n : {3, 40, 1, 250}) {
        std::string bytes;
        for (int s = 0; s < n; ++s)
            bytes += "D:\\Music\\List " + std::to_string(n) + "\\Song " + std::to_string(s) + ".mp3\r\n";
        lists.push_back(folder.Path() + L"list" + std::to_wstring(n) + L".m3u");
        test::WriteBytes(lists.back(), bytes);
    }

    MovingPlayer player(title);
    Program program(folder.Path());
    ASSERT_TRUE(program.Started());
    const auto start = std::chrono::steady_clock::now();
    const long movesAtStart = player.Moves();

    // One of everything first: the first popup creates the menu window, the first dialog loads its
    // libraries, and those stay for the whole run by design.
    for (int i = 0; i < 3; ++i) OpenAndClosePopup(program, i);
    for (int i = 0; i < 3; ++i) OpenAndCancelDialog(program, i);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(program.LoadThroughDialog(lists[i]));
    ASSERT_TRUE(Responds(program, 10s));
    ASSERT_TRUE(program.InputHandled());
    const ProcessCounts baseline = CountsOf(program.Pid());

    for (int i = 0; i < ops.popups; ++i) {
        OpenAndClosePopup(program, i);
        if (HasFatalFailure()) return;
    }
    const ProcessCounts afterPopups = CountsOf(program.Pid());
    for (int i = 0; i < ops.dialogs; ++i) {
        OpenAndCancelDialog(program, i);
        if (HasFatalFailure()) return;
    }
    const ProcessCounts afterDialogs = CountsOf(program.Pid());
    for (int i = 0; i < ops.loads; ++i) {
        const int n[] = {3, 40, 1, 250};
        ASSERT_TRUE(program.LoadThroughDialog(lists[i % 4])) << "load " << i;
        ASSERT_TRUE(test::WaitUntil([&] { return program.Count() == n[i % 4]; })) << "load " << i;
    }
    const ProcessCounts afterLoads = CountsOf(program.Pid());
    while (std::chrono::steady_clock::now() - start < ops.leastTime) Sleep(200);
    ASSERT_TRUE(Responds(program, 10s));
    ASSERT_TRUE(program.InputHandled());
    // A tick or a hand-off may hold a handle for a moment; a leak never gives it back.
    ProcessCounts end = CountsOf(program.Pid());
    test::WaitUntil(
        [&] {
            end = CountsOf(program.Pid());
            return end.handles <= baseline.handles;
        },
        5s);
    const long moves = player.Moves() - movesAtStart;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    auto print = [](const char* when, const ProcessCounts& c) {
        std::printf("[ figures  ] %-14s GDI objects %ld, USER objects %ld, handles %ld (and %ld registry keys)\n", when,
                    c.gdiObjects, c.userObjects, c.handles, c.registryKeys);
    };
    std::printf("[ figures  ] %d popups, %d dialogs cancelled, %d loads, %.0f s of ticks (%ld player moves)\n",
                ops.popups, ops.dialogs, ops.loads, seconds, moves);
    print("baseline", baseline);
    print("after popups", afterPopups);
    print("after dialogs", afterDialogs);
    print("after loads", afterLoads);
    print("at the end", end);

    ASSERT_GE(baseline.gdiObjects, 0);
    ASSERT_GE(baseline.handles, 0);
    // The common dialogs keep a few icons and fonts cached after the first uses; a leak grows with the
    // number of commands, which is far above this slack. Read on a quiet machine (Wine 8): the 30 dialogs
    // end 9 objects above the start and the 30 loads after them add none, though each load shows or hides
    // the list's scroll bar; on a loaded machine the end has been seen 14 above. 1,000 loads
    // (VELTRA_RELIABILITY_FULL) tell a leak from a cache.
    constexpr long kCacheSlack = 24;
    EXPECT_LE(end.gdiObjects, baseline.gdiObjects + kCacheSlack);
    EXPECT_LE(afterPopups.gdiObjects, baseline.gdiObjects) << "popups";
    EXPECT_EQ(end.userObjects, baseline.userObjects);
    EXPECT_EQ(end.handles, baseline.handles);
    // Wine's open dialog leaves one registry key open for every confirmed dialog (comdlg32, not this
    // program, which opens no key); elsewhere the keys must come back too.
    if (UnderWine()) {
        EXPECT_LE(end.registryKeys, baseline.registryKeys + ops.loads);
    } else {
        EXPECT_EQ(end.registryKeys, baseline.registryKeys);
    }

    // The ticks did follow the player: the window sits at its left, level with its top.
    RECT mine{};
    RECT theirs{};
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            GetWindowRect(program.Window(), &mine);
            GetWindowRect(player.Window(), &theirs);
            return mine.right == theirs.left && mine.top == theirs.top;
        },
        2s))
        << "the window is at " << mine.left << "," << mine.top << ", the player at " << theirs.left << ","
        << theirs.top;
}

// Lists of different lengths whose lines all differ, saved as playlists, and every hand-off they can
// give: the list from any of its songs to the end.
struct HandOffLists {
    std::vector<std::wstring> files;
    std::vector<std::vector<std::string>> lines;
    std::set<std::string> versions;

    explicit HandOffLists(const std::wstring& folder) {
        for (int n : {5, 17, 2, 30, 9}) {
            std::vector<std::string> songs;
            std::string bytes;
            for (int s = 0; s < n; ++s) {
                songs.push_back("D:\\Music\\List " + std::to_string(n) + "\\Song " + std::to_string(s) + ".mp3\r\n");
                bytes += songs.back();
            }
            files.push_back(folder + L"list" + std::to_wstring(n) + L".m3u");
            test::WriteBytes(files.back(), bytes);
            for (std::size_t from = 0; from < songs.size(); ++from) versions.insert(Suffix(songs, from));
            lines.push_back(std::move(songs));
        }
    }
    static std::string Suffix(const std::vector<std::string>& songs, std::size_t from) {
        std::string bytes;
        for (std::size_t s = from; s < songs.size(); ++s) bytes += songs[s];
        return bytes;
    }
};

// Loads each list and double-clicks songs in it, waiting each time until the hand-off file shows the
// list from that song on. Returns the number of hand-offs.
int HandOffRounds(const Program& program, const HandOffLists& lists, int rounds) {
    int handOffs = 0;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t l = 0; l < lists.files.size(); ++l) {
            const std::vector<std::string>& songs = lists.lines[l];
            EXPECT_TRUE(program.LoadThroughDialog(lists.files[l]));
            EXPECT_TRUE(test::WaitUntil([&] {
                return test::ReadBytes(program.HandOff()) == HandOffLists::Suffix(songs, 0);
            })) << "load of "
                << songs.size() << " songs";
            ++handOffs;
            for (int click = 0; click < 3; ++click) {
                const int row = static_cast<int>((round * 7 + click * 5 + 1) % songs.size());
                test::DoubleClick(program.Screen(program.RowPoint(row)));
                EXPECT_TRUE(test::WaitUntil([&] {
                    return test::ReadBytes(program.HandOff()) ==
                           HandOffLists::Suffix(songs, static_cast<std::size_t>(row));
                })) << "double-click on row "
                    << row << " of " << songs.size();
                ++handOffs;
            }
        }
    }
    return handOffs;
}

// No message box of the program is showing.
bool NoMessage(const Program& program) { return test::FindDialog(test::kCaption, program.Pid()) == nullptr; }

TEST(ProgramHandOff, ReaderInATightLoopOnlySeesWholeLists) {
    test::ScratchFolder folder;
    test::ScratchFolder playlists;
    const HandOffLists lists(playlists.Path());
    Program program(folder.Path());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.LoadThroughDialog(lists.files.back()));
    ASSERT_TRUE(test::WaitUntil([&] { return test::Exists(program.HandOff()); }));

    ConcurrentReader reader;
    ASSERT_TRUE(reader.Start(program.HandOff(), ConcurrentReader::Mode::Loop));
    const int handOffs = HandOffRounds(program, lists, 2);
    const ReaderReport report = reader.Stop();

    std::printf(
        "[ figures  ] %d hand-offs by loads and double-clicks; reader: %lu reads, %lu failed opens, "
        "%zu distinct contents\n",
        handOffs, report.reads, report.failedOpens, report.contents.size());
    EXPECT_GT(report.reads, 100u);
    for (const auto& [content, count] : report.contents) {
        EXPECT_TRUE(lists.versions.count(content)) << count << " read(s) of a list that was never handed over:\n"
                                                   << content.substr(0, 400);
    }
    EXPECT_TRUE(NoMessage(program));
}

TEST(ProgramHandOff, ReaderHoldingTheFileStillGetsEveryList) {
    // The reader keeps the file open without delete sharing: the hand-off is rewritten in place, the
    // user sees no message, and the file ends holding the last list handed over.
    test::ScratchFolder folder;
    test::ScratchFolder playlists;
    const HandOffLists lists(playlists.Path());
    Program program(folder.Path());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.LoadThroughDialog(lists.files.back()));
    ASSERT_TRUE(test::WaitUntil([&] { return test::Exists(program.HandOff()); }));

    ConcurrentReader holder;
    ASSERT_TRUE(holder.Start(program.HandOff(), ConcurrentReader::Mode::Hold, 3000));
    const int handOffs = HandOffRounds(program, lists, 1);
    const ReaderReport report = holder.Stop();
    std::printf("[ figures  ] %d hand-offs while held; holder: %lu reads, %zu distinct contents\n", handOffs,
                report.reads, report.contents.size());
    for (const auto& [content, count] : report.contents) EXPECT_FALSE(content.empty()) << count << " empty read(s)";
    EXPECT_TRUE(NoMessage(program));
}

bool Save(const Program& program, const std::wstring& path) {
    HWND dialog = program.OpenDialog(test::kFileZone, {'S'}, L"Save Playlist");
    if (!dialog) return false;
    test::ConfirmFileDialog(dialog, path);
    return test::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

// The program's message box showing this text, if one is open.
HWND MessageShowing(const Program& program, const std::wstring& text) {
    HWND box = test::FindDialog(test::kCaption, program.Pid());
    if (!box) return nullptr;
    for (HWND child : test::Children(box)) {
        if (test::WindowText(child) == text) return box;
    }
    return nullptr;
}

TEST(ProgramWriteFaults, SaveOnAFullDiskSaysSoOnceAndKeepsListAndFile) {
    const char* value = std::getenv("VELTRA_FULL_DISK");
    if (!value || !*value) GTEST_SKIP() << "no scratch disk: run through with-scratch-disks.sh as root to mount one";
    const std::wstring disk(value, value + std::char_traits<char>::length(value));
    test::ScratchFolder folder;
    test::ScratchFolder playlists;
    const HandOffLists lists(playlists.Path());
    Program program(folder.Path());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.LoadThroughDialog(lists.files[3]));  // 30 songs
    ASSERT_TRUE(test::WaitUntil([&] { return program.Count() == 30; }));
    const std::vector<std::wstring> titles = program.Titles();

    const std::wstring saved = disk + L"saved.m3u";
    ASSERT_TRUE(Save(program, saved));
    ASSERT_TRUE(test::WaitUntil([&] { return test::ReadBytes(saved) == HandOffLists::Suffix(lists.lines[3], 0); }));
    const std::string previous = *test::ReadBytes(saved);

    // Fill the disk to its last byte.
    const std::wstring filler = disk + L"filler.bin";
    {
        HANDLE file = CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const std::string block(512, 'x');
        DWORD written = 0;
        while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) && written > 0) {}
        CloseHandle(file);
    }

    ASSERT_TRUE(Save(program, saved));
    HWND message = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] {
        return (message = MessageShowing(program, L"Unable to write Playlist!")) != nullptr;
    })) << "no message for the failed save";
    test::CancelDialog(message);
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(message) || !IsWindowVisible(message); }));
    ASSERT_TRUE(program.InputHandled());
    EXPECT_TRUE(NoMessage(program)) << "the message came more than once";
    EXPECT_EQ(program.Titles(), titles);
    EXPECT_EQ(test::ReadBytes(saved), previous);
    DeleteFileW(filler.c_str());
}

}  // namespace
}  // namespace veltra::reliability
