// Starting the program with paths, as Explorer's "Open with" and a drop on its icon do, and a second start
// while it runs handing its paths to the running window.

#include <gtest/gtest.h>
#include <windows.h>

#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/TestWindow.h"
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
    // the folder it was started from; it ends, the running window stays the only one and comes to the front
    // over the window that had it.
    TestWindow other([](UINT, WPARAM, LPARAM) { return false; });
    ShowWindow(other.Handle(), SW_SHOW);
    SetForegroundWindow(other.Handle());
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other.Handle(); }));
    // This thread takes its window's messages meanwhile: the window that loses the front is told so.
    auto second = std::async(std::launch::async, [&] {
        return SecondStart(
            app, Quoted(m + L"c.mp3") + L" " + Quoted(m + L"Live") + L" " + Quoted(m + L"d.mp3") + L" e_song.mp3", m);
    });
    PumpUntil([&] { return second.wait_for(0s) == std::future_status::ready; }, 30s);
    EXPECT_EQ(second.get(), std::optional<DWORD>(0));
    EXPECT_TRUE(app.WaitForTitles({L"a", L"b", L"c", L"Live", L"d", L"e song"}))
        << "the second start's paths were not appended in order";
    EXPECT_EQ(ProgramWindows(), 1);
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == app.Window(); }, 10s))
        << "the second start brings the window to the front";
    EXPECT_FALSE(ReadBytes(app.HandOff()).has_value()) << "appending does not hand the list over";

    // Paths that name nothing change nothing and show no message.
    EXPECT_EQ(SecondStart(app, Quoted(m + L"missing.mp3") + L" \"\" \"C:\\no\\such\\folder\\\"", m),
              std::optional<DWORD>(0));
    ASSERT_TRUE(app.InputHandled());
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
    ASSERT_TRUE(app.InputHandled());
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

// Every key (with the time of its last write) and value (with its data) under a registry key, by path.
void ReadTree(HKEY root, const std::wstring& path, std::map<std::wstring, std::wstring>& into) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    // The key's last write, which a value written again with the same data moves too.
    FILETIME written{};
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     &written);
    into[path] = L"(key) " + std::to_wstring(written.dwHighDateTime) + L"." + std::to_wstring(written.dwLowDateTime);
    std::vector<wchar_t> name(16384);
    std::vector<BYTE> data(1 << 16);
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size()), type = 0;
        const LONG read = RegEnumValueW(key, i, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize);
        if (read == ERROR_NO_MORE_ITEMS) break;
        if (read != ERROR_SUCCESS) continue;
        into[path + L"\\:" + std::wstring(name.data(), nameSize)] =
            std::to_wstring(type) + L":" + std::wstring(data.begin(), data.begin() + dataSize);
    }
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = static_cast<DWORD>(name.size());
        const LONG read = RegEnumKeyExW(key, i, name.data(), &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (read == ERROR_NO_MORE_ITEMS) break;
        if (read == ERROR_SUCCESS) subkeys.emplace_back(name.data(), nameSize);
    }
    RegCloseKey(key);
    for (const std::wstring& sub : subkeys) ReadTree(root, path.empty() ? sub : path + L"\\" + sub, into);
}

std::map<std::wstring, std::wstring> UsersRegistry() {
    std::map<std::wstring, std::wstring> tree;
    ReadTree(HKEY_CURRENT_USER, L"", tree);
    // Wine's own keys for a process it starts (its driver's and the window manager's state) are not the
    // program's.
    std::erase_if(tree, [](const auto& entry) { return entry.first.starts_with(L"Software\\Wine"); });
    return tree;
}

// Nothing written to the registry: the user's keys (where a program keeps its settings) are the same after
// a session of starts, edits, a second start, an undo, a hand-off and Exit as before it.
TEST(Start, NothingIsWrittenToTheRegistry) {
    ScratchFolder program;
    ScratchFolder music;
    for (const wchar_t* name : {L"a.mp3", L"b.mp3", L"c.mp3"}) WriteBytes(music.Path() + name, "ID3");
    const auto before = UsersRegistry();
    {
        Program app(program.Path(), L"", Quoted(music.Path() + L"a.mp3") + L" " + Quoted(music.Path() + L"b.mp3"));
        ASSERT_TRUE(app.Started());
        ASSERT_TRUE(app.WaitForTitles({L"a", L"b"}));
        EXPECT_EQ(SecondStart(app, Quoted(music.Path() + L"c.mp3"), music.Path()), std::optional<DWORD>(0));
        ASSERT_TRUE(app.WaitForTitles({L"a", L"b", L"c"}));
        app.ClickAt(app.RowPoint(2));
        PressKey(VK_UP, true);
        ASSERT_TRUE(app.WaitForTitles({L"a", L"c", L"b"}));
        PressChord({VK_CONTROL}, 'Z');
        ASSERT_TRUE(app.WaitForTitles({L"a", L"b", L"c"}));
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()).has_value(); }));
        app.ClickZone(kExitZone);
        ASSERT_TRUE(app.WaitForExit(10s).has_value());
    }
    const auto after = UsersRegistry();
    std::wstring changed;
    for (const auto& [path, value] : after) {
        const auto was = before.find(path);
        if (was == before.end() || was->second != value) changed += L"\n  " + path;
    }
    for (const auto& [path, value] : before) {
        if (!after.contains(path)) changed += L"\n  gone: " + path;
    }
    EXPECT_TRUE(changed.empty()) << "written: " << testing::PrintToString(changed);
}

}  // namespace
}  // namespace veltra::test
