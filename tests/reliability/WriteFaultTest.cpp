// Write faults on real file systems: a disk that is full and a write-protected folder. Each write that
// fails says "Unable to write Playlist!" once and leaves the previous file whole. The scratch disks
// come from with-scratch-disks.sh; the missing folder, the folder as target and the refused name are
// covered by the writer's own tests.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Recorders.h"
#include "playlistfiles/PlaylistWriter.h"

namespace veltra::reliability {
namespace {

std::wstring ScratchDisk(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? std::wstring(value, value + std::strlen(value)) : std::wstring();
}

Playlist ListOf(std::size_t songs, const std::wstring& folder) {
    Playlist list;
    for (std::size_t s = 0; s < songs; ++s) list.Append(L"t", folder + L"Song number " + std::to_wstring(s) + L".mp3");
    return list;
}

// Writes until the disk takes no more; returns how many bytes went in.
ULONGLONG FillDisk(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    const std::string block(512, 'x');
    ULONGLONG total = 0;
    DWORD written = 0;
    while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) && written > 0) {
        total += written;
    }
    CloseHandle(file);
    return total;
}

TEST(WriteFaults, FullDiskKeepsThePreviousFileWhole) {
    const std::wstring disk = ScratchDisk("VELTRA_FULL_DISK");
    if (disk.empty()) GTEST_SKIP() << "no scratch disk: run through with-scratch-disks.sh as root to mount one";
    const std::wstring target = disk + L"rock.m3u";
    test::MessageRecorder messages;
    PlaylistWriter writer(disk, messages);

    ASSERT_TRUE(writer.WritePL(ListOf(3, L"D:\\Music\\"), target, 1));
    const auto previous = test::ReadBytes(target);
    ASSERT_TRUE(previous) << "cannot read the file";
    const std::wstring filler = disk + L"filler.bin";
    const ULONGLONG filled = FillDisk(filler);
    ASSERT_GT(filled, 0u);
    std::printf("[ figures  ] %llu bytes filled the disk\n", filled);

    // Longer and shorter lists than the one on the disk; the hand-off file too, which has no previous file.
    const struct {
        std::wstring target;
        std::size_t songs;
    } cases[] = {{target, 400}, {target, 1}, {writer.HandOffPath(), 5}};
    for (const auto& c : cases) {
        messages.shown.clear();
        messages.icons.clear();
        EXPECT_FALSE(writer.WritePL(ListOf(c.songs, L"D:\\Music\\"), c.target, 1)) << c.songs << " songs";
        ASSERT_EQ(messages.shown.size(), 1u) << c.songs << " songs";
        EXPECT_EQ(messages.shown[0], L"Unable to write Playlist!");
        EXPECT_EQ(messages.icons[0], MessageIcon::None);
    }
    EXPECT_EQ(test::ReadBytes(target), previous);
    EXPECT_EQ(GetFileAttributesW(writer.HandOffPath().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(test::FilesIn(disk), (std::vector<std::wstring>{L"filler.bin", L"rock.m3u"}))
        << "a temporary file was left";

    // Once there is room again the same write goes through.
    ASSERT_TRUE(DeleteFileW(filler.c_str()));
    messages.shown.clear();
    EXPECT_TRUE(writer.WritePL(ListOf(400, L"D:\\Music\\"), target, 1));
    EXPECT_TRUE(messages.shown.empty());
    std::string expected;
    for (int s = 0; s < 400; ++s) expected += "D:\\Music\\Song number " + std::to_string(s) + ".mp3\r\n";
    EXPECT_EQ(test::ReadBytes(target), expected);
}

TEST(WriteFaults, WriteProtectedProgramFolderReportsEveryHandOffOnce) {
    const std::wstring disk = ScratchDisk("VELTRA_READONLY_DISK");
    if (disk.empty()) GTEST_SKIP() << "no scratch disk: run through with-scratch-disks.sh as root to mount one";
    test::MessageRecorder messages;
    PlaylistWriter writer(disk, messages);
    const auto previous = test::ReadBytes(writer.HandOffPath());
    ASSERT_TRUE(previous) << "cannot read the file";
    ASSERT_FALSE(previous->empty());

    Playlist list = ListOf(4, disk);
    for (int handOff = 1; handOff <= 3; ++handOff) {
        list.Select(handOff - 1);
        ASSERT_TRUE(list.PlNames_DblClick());
        EXPECT_FALSE(writer.PlayIt(list));
        EXPECT_EQ(messages.shown.size(), static_cast<std::size_t>(handOff)) << "one message per hand-off";
    }
    EXPECT_FALSE(writer.WritePL(list, disk + L"saved.m3u", 1));
    EXPECT_EQ(messages.shown.size(), 4u);
    for (const std::wstring& text : messages.shown) EXPECT_EQ(text, L"Unable to write Playlist!");
    EXPECT_EQ(test::ReadBytes(writer.HandOffPath()), previous);
    EXPECT_EQ(test::FilesIn(disk), std::vector<std::wstring>{L"playlist.txt"});
}

}  // namespace
}  // namespace veltra::reliability
