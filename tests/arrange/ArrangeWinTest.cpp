#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ParallelFileChecker.h"
#include "playlist/Arrange.h"
#include "playlist/SongStore.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

std::vector<std::wstring> Paths(const SongStore& songs) {
    std::vector<std::wstring> out;
    for (std::size_t i = 0; i < songs.Size(); ++i) out.emplace_back(songs.Path(i));
    return out;
}

// Every unit of the BMP upper-cased as the system does for file names, and compared as
// CompareStringOrdinal compares them ignoring case.
TEST(ArrangeWin, FileNameCaseIsTheSystems) {
    using Upcase = WCHAR(WINAPI*)(WCHAR);
    const auto systemUpcase = reinterpret_cast<Upcase>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlUpcaseUnicodeChar")));
    ASSERT_NE(systemUpcase, nullptr);
    int wrong = 0;
    for (unsigned unit = 0; unit <= 0xFFFF && wrong < 10; ++unit) {
        const auto c = static_cast<wchar_t>(unit);
        const wchar_t upper = FileNameUpcase(c);
        if (upper != systemUpcase(c) || CompareStringOrdinal(&c, 1, &upper, 1, TRUE) != CSTR_EQUAL) {
            ++wrong;
            ADD_FAILURE() << std::hex << "U+" << unit << ": " << static_cast<unsigned>(upper) << " here, "
                          << static_cast<unsigned>(systemUpcase(c)) << " in the system";
        }
    }

    // Pairs of texts made of letters that fold and letters that look as if they should: the same path
    // exactly when the system says equal; the order of other characters is the system's ordinal order.
    const std::wstring letters = L"aAiI\u0131\u0130\u00df\u00ffs\u017f\u00b5\u039c\u03bc\u00e9\u00c9\u03c9\u03a9";
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::wstring a;
        std::wstring b;
        for (int k = 0; k < 2; ++k) a += letters[random() % letters.size()];
        for (int k = 0; k < 2; ++k) b += letters[random() % letters.size()];
        const int system = CompareStringOrdinal(a.c_str(), 2, b.c_str(), 2, TRUE) - CSTR_EQUAL;
        ASSERT_EQ(SamePath(a, b), system == 0) << a << L" / " << b;
        ASSERT_EQ((CompareNatural(a, b) > 0) - (CompareNatural(a, b) < 0), system) << a << L" / " << b;
    }
}

// A fresh folder under the temporary folder, removed at the end.
class Folder {
public:
    Folder() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root_ = std::wstring(temp) + L"arrange-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(root_.c_str(), nullptr);
    }
    ~Folder() { Remove(L"\\\\?\\" + root_); }
    const std::wstring& Root() const { return root_; }
    // A file, and the folders to it, below the root, at any length (through the extended-length form).
    std::wstring File(const std::wstring& relative) const {
        const std::wstring path = root_ + relative;
        for (std::size_t slash = path.find(L'\\', root_.size()); slash != std::wstring::npos;
             slash = path.find(L'\\', slash + 1))
            CreateDirectoryW((L"\\\\?\\" + path.substr(0, slash)).c_str(), nullptr);
        HANDLE file = CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
        CloseHandle(file);
        return path;
    }
    static void Remove(const std::wstring& longPath) {
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((longPath + L"\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(longPath + L"\\" + name);
                else
                    DeleteFileW((longPath + L"\\" + name).c_str());
            } while (FindNextFileW(find, &found));
            FindClose(find);
        }
        RemoveDirectoryW(longPath.c_str());
    }

private:
    std::wstring root_;
};

// Runs a check of every file of the list to its end and returns what stays.
std::vector<std::wstring> AfterRemoveMissingFiles(const SongStore& list, FileChecker& checker) {
    const SongStore checked = list;
    const std::vector<std::uint32_t> positions = FilesToCheck(checked);
    std::promise<std::vector<FileCheck>> promise;
    auto results = promise.get_future();
    EXPECT_TRUE(checker.Start(
        positions.size(), [checked, positions](std::size_t i) { return std::wstring(checked.Path(positions[i])); },
        [&promise](std::vector<FileCheck> found) { promise.set_value(std::move(found)); }));
    EXPECT_EQ(results.wait_for(60s), std::future_status::ready);
    SongStore kept = list;
    kept.Rearrange(KeptAfterFileCheck(list, checked, positions, results.get()));
    return Paths(kept);
}

// A real folder where some files were deleted, some of them with their folder, one deep past MAX_PATH;
// songs named in another case or with '/'; a share Wine cannot reach, a drive that is not there and a
// URL, which all stay.
TEST(ArrangeWin, RemoveMissingFilesOnARealFolder) {
    Folder folder;
    SongStore list;
    std::vector<std::wstring> stays;
    std::vector<std::wstring> deleted;
    for (int i = 0; i < 400; ++i) {
        const std::wstring path =
            folder.File(L"album " + std::to_wstring(i % 9) + L"\\song " + std::to_wstring(i) + L".mp3");
        list.AddFile(path);
        (i % 7 == 3 ? deleted : stays).push_back(path);
    }
    const std::wstring deep = folder.File(std::wstring(150, L'd') + L"\\" + std::wstring(150, L'e') + L"\\deep.mp3");
    const std::wstring deepGone =
        folder.File(std::wstring(150, L'd') + L"\\" + std::wstring(150, L'e') + L"\\deep gone.mp3");
    for (const auto& path : {deep, deepGone}) list.AddFile(path);
    stays.push_back(deep);
    deleted.push_back(deepGone);
    const std::wstring inGoneFolder = folder.File(L"gone\\x.mp3");
    list.AddFile(inGoneFolder);
    deleted.push_back(inGoneFolder);

    std::wstring otherCase = deleted[0];
    for (auto& c : otherCase) c = c == L'\\' ? L'/' : FileNameUpcase(c);
    list.AddFile(otherCase);
    deleted.push_back(otherCase);

    wchar_t absent = L'Q';
    const DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'Y'; letter > L'D'; --letter) {
        if (!(drives & (1u << (letter - L'A')))) absent = letter;
    }
    for (const std::wstring& path :
         std::vector<std::wstring>{L"\\\\nohost\\share\\x.mp3", L"http://radio.example:8000/stream",
                                   std::wstring(1, absent) + L":\\Music\\x.mp3"}) {
        if (IsUrl(path))
            list.AddTitledByPath(path);
        else
            list.AddFile(path);
        stays.push_back(path);
    }

    for (const auto& path : deleted) {
        if (path != otherCase) {
            ASSERT_TRUE(DeleteFileW((L"\\\\?\\" + path).c_str())) << path;
        }
    }
    ASSERT_TRUE(RemoveDirectoryW((folder.Root() + L"gone").c_str()));

    platform::ParallelFileChecker checker(4, 3s);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::wstring> kept = AfterRemoveMissingFiles(list, checker);
    std::printf(
        "Checked %zu songs in %lld ms\n", list.Size(),
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()));
    std::vector<std::wstring> expected;
    for (const auto& path : Paths(list)) {
        if (std::find(deleted.begin(), deleted.end(), path) == deleted.end()) expected.push_back(path);
    }
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(kept.size(), stays.size());
    EXPECT_FALSE(checker.Busy());
}

// A share that never answers, played by a check that blocks until the test ends: its songs count as
// present after the timeout, its other files are not tried, the window's thread is never held, and
// Cancel ends a check that waits on it at once.
TEST(ArrangeWin, ShareThatDoesNotAnswer) {
    struct Hang {
        HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::atomic<int> calls{0};
        std::atomic<int> fileCalls{0};
        ~Hang() { CloseHandle(release); }
    };
    const auto hang = std::make_shared<Hang>();
    const auto check = [hang](const std::wstring& path) {
        if (!path.starts_with(L"\\\\slow\\")) return platform::FileAttributesCheck(path);
        ++hang->calls;
        if (path.ends_with(L".mp3")) ++hang->fileCalls;
        WaitForSingleObject(hang->release, INFINITE);
        return FileCheck::Present;
    };

    Folder folder;
    const std::wstring here = folder.File(L"here.mp3");
    const std::wstring gone = folder.File(L"gone.mp3");
    DeleteFileW(gone.c_str());
    SongStore list;
    for (const auto& path :
         {here, std::wstring(L"\\\\slow\\share\\a.mp3"), gone, std::wstring(L"\\\\slow\\share\\b.mp3")})
        list.AddFile(path);

    {
        platform::ParallelFileChecker checker(2, 300ms, check);
        EXPECT_EQ(AfterRemoveMissingFiles(list, checker),
                  (std::vector<std::wstring>{here, L"\\\\slow\\share\\a.mp3", L"\\\\slow\\share\\b.mp3"}));
        EXPECT_EQ(hang->fileCalls, 0);  // only the share itself was asked, by each thread that met it
        EXPECT_LE(hang->calls, 2);
    }

    // Cancelled while waiting on the share for up to ten minutes: Start had returned at once, Done never
    // comes, and Cancel returns in about the 20 ms of one wait.
    {
        platform::ParallelFileChecker checker(2, 600s, check);
        bool doneCalled = false;
        ASSERT_TRUE(checker.Start(
            2,
            [](std::size_t i) { return i == 0 ? std::wstring(L"\\\\slow\\share\\a.mp3") : L"\\\\slow\\other\\b.mp3"; },
            [&doneCalled](std::vector<FileCheck>) { doneCalled = true; }));
        EXPECT_TRUE(checker.Busy());
        EXPECT_FALSE(checker.Start(
            1, [](std::size_t) { return std::wstring(L"C:\\x.mp3"); }, [](std::vector<FileCheck>) {}));
        Sleep(200);
        // A hang bound, not a speed: the share would hold Cancel for 600 s; 30 s is a twentieth of that.
        const auto start = std::chrono::steady_clock::now();
        checker.Cancel();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
        EXPECT_FALSE(checker.Busy());
        EXPECT_FALSE(doneCalled);
    }
    SetEvent(hang->release);
}

}  // namespace
}  // namespace veltra
