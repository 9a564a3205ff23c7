// Starting the program with paths, as Explorer's "Open with" and a drop on its icon do, and a second start
// while it runs handing its paths to the running window.

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"
#include "adding/StartArguments.h"

namespace veltra::test {
namespace {

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// Starts the program's copy in folder with the arguments, from workFolder, and waits for that start to end.
std::optional<DWORD> SecondStart(const Program& app, const std::wstring& arguments, const std::wstring& workFolder) {
    const std::wstring exe = app.Folder() + L"VeltraPlaylist.exe";
    std::wstring commandLine = Quoted(exe) + L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, workFolder.c_str(),
                        &startup, &info)) {
        return std::nullopt;
    }
    CloseHandle(info.hThread);
    std::optional<DWORD> code;
    if (WaitForSingleObject(info.hProcess, 15000) == WAIT_OBJECT_0) {
        DWORD exit = 0;
        GetExitCodeProcess(info.hProcess, &exit);
        code = exit;
    } else {
        TerminateProcess(info.hProcess, 99);
    }
    CloseHandle(info.hProcess);
    return code;
}

int ProgramWindows() {
    int count = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"VeltraPlaylistMain", nullptr); w;
         w = FindWindowExW(nullptr, w, L"VeltraPlaylistMain", nullptr)) {
        ++count;
    }
    return count;
}

bool NoDialogOf(DWORD pid) { return FindDialog(L"", pid) == nullptr && FindDialog(kCaption, pid) == nullptr; }

// WM_COPYDATA as another program of this user would send it, from a window of its own.
BOOL SendPayload(HWND target, std::uintptr_t tag, const void* data, std::size_t bytes, bool withSender = true) {
    HWND sender = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    COPYDATASTRUCT copy{tag, static_cast<DWORD>(bytes), const_cast<void*>(data)};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(target, WM_COPYDATA, withSender ? reinterpret_cast<WPARAM>(sender) : 0,
                        reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, 5000, &result);
    DestroyWindow(sender);
    return static_cast<BOOL>(result);
}

TEST(Start, PathsOnTheCommandLineAndFromASecondStart) {
    ScratchFolder program;
    ScratchFolder music;
    const std::wstring m = music.Path();
    for (const wchar_t* name : {L"a.mp3", L"b.mp3", L"c.mp3", L"d.mp3", L"e_song.mp3", L"x.mp3", L"y.mp3"}) {
        WriteBytes(m + name, "ID3");
    }
    CreateDirectoryW((m + L"Live").c_str(), nullptr);
    WriteBytes(m + L"list.m3u", "x.mp3\r\ny.mp3\r\n");

    // The first start opens its own window with its paths.
    Program app(program.Path(), L"", Quoted(m + L"a.mp3") + L" " + Quoted(m + L"b.mp3"));
    ASSERT_TRUE(app.Started());
    ASSERT_TRUE(app.WaitForTitles({L"a", L"b"})) << "the first start's songs are not in the list";

    // A second start with three songs and a folder appends them in order, the last one named relative to
    // the folder it was started from; it ends and the running window stays the only one.
    EXPECT_EQ(
        SecondStart(
            app, Quoted(m + L"c.mp3") + L" " + Quoted(m + L"Live") + L" " + Quoted(m + L"d.mp3") + L" e_song.mp3", m),
        std::optional<DWORD>(0));
    EXPECT_TRUE(app.WaitForTitles({L"a", L"b", L"c", L"Live", L"d", L"e song"}))
        << "the second start's paths were not appended in order";
    EXPECT_EQ(ProgramWindows(), 1);
    EXPECT_FALSE(ReadBytes(app.HandOff()).has_value()) << "appending does not hand the list over";

    // Paths that name nothing change nothing and show no message.
    EXPECT_EQ(SecondStart(app, Quoted(m + L"missing.mp3") + L" \"\" \"C:\\no\\such\\folder\\\"", m),
              std::optional<DWORD>(0));
    Sleep(300);
    EXPECT_EQ(app.Count(), 6);
    EXPECT_TRUE(NoDialogOf(app.Pid()));
    EXPECT_EQ(ProgramWindows(), 1);

    // Handed-over data that a start would not send is refused and appends nothing.
    using namespace std::string_literals;
    const std::wstring good = EncodeStartArguments({m + L"x.mp3"});
    const std::wstring unterminated = m + L"x.mp3";
    const std::wstring emptyPath = L"\0\0"s + m + L"x.mp3\0\0"s;
    const std::wstring oversized(kStartArgumentsMaxChars + 2, L'\0');
    EXPECT_FALSE(SendPayload(app.Window(), kStartArgumentsTag, unterminated.data(), unterminated.size() * 2));
    EXPECT_FALSE(SendPayload(app.Window(), kStartArgumentsTag, emptyPath.data(), emptyPath.size() * 2));
    EXPECT_FALSE(SendPayload(app.Window(), kStartArgumentsTag, oversized.data(), oversized.size() * 2));
    EXPECT_FALSE(SendPayload(app.Window(), kStartArgumentsTag, good.data(), good.size() * 2 - 1));
    EXPECT_FALSE(SendPayload(app.Window(), kStartArgumentsTag + 1, good.data(), good.size() * 2));
    EXPECT_FALSE(SendPayload(app.Window(), kStartArgumentsTag, good.data(), good.size() * 2, false));
    Sleep(300);
    EXPECT_TRUE(app.Running());
    EXPECT_EQ(app.Count(), 6);

    // A second start with one playlist loads it as Open does: the list is its songs, handed to the player.
    EXPECT_EQ(SecondStart(app, Quoted(m + L"list.m3u"), m), std::optional<DWORD>(0));
    EXPECT_TRUE(app.WaitForTitles({L"x", L"y"})) << "the playlist was not loaded";
    std::string handOff;
    for (const wchar_t* name : {L"x.mp3", L"y.mp3"}) {
        for (wchar_t c : m + name) handOff.push_back(static_cast<char>(c));
        handOff += "\r\n";
    }
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()) == handOff; })) << "the load was not handed over";
}

}  // namespace
}  // namespace veltra::test
