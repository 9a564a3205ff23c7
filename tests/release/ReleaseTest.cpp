// The program as a Windows user gets it: unpacked from the release zip into the player's folder, in a Wine
// prefix made for this test alone (release-test.sh makes both and names the folder in
// VELTRA_RELEASE_FOLDER), its version resource read as Explorer's Properties read it, and the program
// started beside the stand-in player and driven with real input.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

namespace veltra::test {
namespace {

constexpr wchar_t kPlayerTitle[] = L"VELTRA Mp3 Player";

std::wstring ReleaseFolder() {
    const wchar_t* folder = _wgetenv(L"VELTRA_RELEASE_FOLDER");
    if (!folder || !*folder) return L"";
    std::wstring path = folder;
    if (path.back() != L'\\') path += L'\\';
    return path;
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

std::vector<std::wstring> SortedFilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names = FilesIn(folder);
    std::sort(names.begin(), names.end());
    return names;
}

class Release : public ::testing::Test {
protected:
    void SetUp() override {
        if (folder_.empty()) GTEST_FAIL() << "VELTRA_RELEASE_FOLDER names no folder (run through release-test.sh)";
        ASSERT_TRUE(Exists(folder_ + L"VeltraPlaylist.exe")) << "no program in the unpacked zip";
    }

    const std::wstring folder_ = ReleaseFolder();
};

TEST_F(Release, PropertiesShowTheBuildsVersion) {
    const std::wstring exe = folder_ + L"VeltraPlaylist.exe";
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &unused);
    ASSERT_GT(size, 0u) << "the program has no version resource";
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD high = MAKELONG(VELTRA_EXPECTED_MINOR, VELTRA_EXPECTED_MAJOR);
    const DWORD low = MAKELONG(0, VELTRA_EXPECTED_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // The texts, in the first language the resource lists, as Explorer's Details tab picks them.
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length));
    ASSERT_GE(length, sizeof(Translation));
    wchar_t block[40];
    swprintf(block, 40, L"\\StringFileInfo\\%04x%04x\\", translations->language, translations->codePage);
    const auto text = [&](const wchar_t* name) -> std::optional<std::wstring> {
        wchar_t* value = nullptr;
        UINT chars = 0;
        if (!VerQueryValueW(info.data(), (std::wstring(block) + name).c_str(), reinterpret_cast<void**>(&value),
                            &chars) ||
            !value)
            return std::nullopt;
        return std::wstring(value);
    };
    const std::wstring version = L"" VELTRA_EXPECTED_VERSION;
    const struct {
        const wchar_t* name;
        std::wstring value;
    } expected[] = {
        {L"ProductName", L"VELTRA Mp3 Playlist"},
        {L"FileDescription", L"VELTRA Mp3 Playlist"},
        {L"ProductVersion", version},
        {L"FileVersion", version + L".0"},
        {L"LegalCopyright", L"" VELTRA_EXPECTED_COPYRIGHT},
        {L"OriginalFilename", L"VeltraPlaylist.exe"},
    };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(text(name), std::optional<std::wstring>(value)) << testing::PrintToString(std::wstring(name));
    }
    EXPECT_NE(text(L"Comments").value_or(L"").find(L"MP3 player"), std::wstring::npos) << "no description";
}

TEST_F(Release, RunsBesideThePlayerAndWritesOnlyItsHandOff) {
    // The player's folder as a user has it: the player, its Playlist.dat, and the zip's files beside them.
    ASSERT_TRUE(Exists(folder_ + L"standin-player.exe")) << "release-test.sh puts the player beside the program";
    ASSERT_TRUE(WriteBytes(folder_ + L"Playlist.dat", "[Player]\r\nName=VELTRA Mp3 Player\r\n"));
    const std::vector<std::wstring> before = SortedFilesIn(folder_);
    ASSERT_FALSE(Exists(folder_ + L"playlist.txt"));

    ScratchFolder music;
    const std::wstring a = music.File(L"a.mp3", "ID3");
    const std::wstring b = music.File(L"b.mp3", "ID3");

    ChildProcess player;
    ASSERT_TRUE(player.Start(folder_ + L"standin-player.exe", Quoted(kPlayerTitle), folder_, SW_SHOWNORMAL));
    HWND playerWindow = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (playerWindow = FindTopLevel(nullptr, kPlayerTitle, player.Pid())) != nullptr; }, 10s))
        << "the stand-in player shows no window";
    SetWindowPos(playerWindow, nullptr, 600, 200, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);

    {
        Program app;
        ASSERT_TRUE(app.Start(folder_ + L"VeltraPlaylist.exe", Quoted(a) + L" " + Quoted(b)))
            << "the program from the zip shows no window";
        ASSERT_TRUE(app.WaitForTitles({L"a", L"b"})) << "the songs it was started with are not listed";

        // It found the player through the Playlist.dat beside it: against the player's left edge, level with
        // its top and as tall.
        const RECT docked = {600 - app::kClientWidth, 200, 600, 500};
        RECT place{};
        EXPECT_TRUE(WaitUntil([&] { return GetWindowRect(app.Window(), &place) && EqualRect(&place, &docked); }, 4s))
            << "at " << place.left << "," << place.top << " - " << place.right << "," << place.bottom;

        // A double-click on the second song hands the player the list from there.
        DoubleClick(app.Screen(app.RowPoint(1)));
        std::string handOff;
        for (wchar_t c : b) handOff.push_back(static_cast<char>(c));
        handOff += "\r\n";
        EXPECT_TRUE(WaitUntil([&] { return ReadBytes(folder_ + L"playlist.txt") == handOff; }))
            << "playlist.txt beside the program: " << ReadBytes(folder_ + L"playlist.txt").value_or("(none)");

        app.ClickZone(kExitZone);
        EXPECT_EQ(app.WaitForExit(5s), std::optional<DWORD>(0)) << "Exit ends the program";
    }
    EXPECT_TRUE(player.Running()) << "the player outlives the playlist";

    std::vector<std::wstring> expected = before;
    expected.push_back(L"playlist.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedFilesIn(folder_), expected) << "the program writes nothing but playlist.txt beside itself";
}

}  // namespace
}  // namespace veltra::test
