#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "playlistfiles/PlaylistWriter.h"
#include "support/Bytes.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "support/Utf8CodePage.h"

namespace veltra {
namespace {

// A fresh folder for each test, removed with its files afterwards.
class WriterFiles : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()) << "no scratch folder"; }

    static void Write(const std::wstring& path, const std::string& bytes) {
        ASSERT_TRUE(test::WriteBytes(path, bytes)) << "cannot write the file";
    }

    static Playlist ListOf(const std::vector<std::wstring>& paths) {
        Playlist list;
        for (const auto& p : paths) list.Append(L"t", p);
        return list;
    }

    test::ScratchFolder scratch_;
    const std::wstring folder_ = scratch_.Path();
    test::MessageRecorder messages_;
};

TEST_F(WriterFiles, WritesFromTheTrackToTheEndWithCrLfAfterEveryLine) {
    const std::wstring target = folder_ + L"rock.m3u";
    const Playlist list = ListOf({L"D:\\Music\\1.mp3", folder_ + L"2.mp3", folder_ + L"Live\\3.mp3",
                                  L"D:\\Music\\4.mp3", L"D:\\Music\\5.mp3", L"\\\\srv\\share\\6.mp3"});
    PlaylistWriter writer(folder_, messages_);

    const struct {
        std::size_t first;
        std::string bytes;
    } cases[] = {
        {1,
         "D:\\Music\\1.mp3\r\n2.mp3\r\nLive\\3.mp3\r\nD:\\Music\\4.mp3\r\nD:\\Music\\5.mp3\r\n\\\\srv\\share\\6."
         "mp3\r\n"},
        {4, "D:\\Music\\4.mp3\r\nD:\\Music\\5.mp3\r\n\\\\srv\\share\\6.mp3\r\n"},
        {6, "\\\\srv\\share\\6.mp3\r\n"},
        {7, ""},  // the current track lies past the end: an empty file
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writer.WritePL(list, target, c.first));
        EXPECT_EQ(test::ReadBytes(target), c.bytes) << "from track " << c.first;
    }
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(test::FilesIn(folder_), std::vector<std::wstring>{L"rock.m3u"});  // no temporary file left behind
}

TEST_F(WriterFiles, EmptyListEmptiesTheTarget) {
    const std::wstring target = folder_ + L"x.m3u";
    Write(target, "old\r\n");
    PlaylistWriter writer(folder_, messages_);
    ASSERT_TRUE(writer.WritePL(Playlist{}, target, 0));
    EXPECT_EQ(test::ReadBytes(target), "");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(WriterFiles, PlayItHandsOverFromTheCurrentTrackIntoTheProgramFolder) {
    Playlist list = ListOf({folder_ + L"a.mp3", folder_ + L"sub\\b.mp3", L"E:\\c.mp3"});
    list.Select(1);
    ASSERT_TRUE(list.PlNames_DblClick());
    PlaylistWriter writer(folder_, messages_);
    EXPECT_EQ(writer.HandOffPath(), folder_ + L"playlist.txt");
    ASSERT_TRUE(writer.PlayIt(list));
    EXPECT_EQ(test::ReadBytes(folder_ + L"playlist.txt"), "sub\\b.mp3\r\nE:\\c.mp3\r\n");
}

TEST_F(WriterFiles, TextGoesOutInTheAnsiCodePage) {
    // Characters the code page holds are written as its single bytes, not as UTF-8.
    if (platform::AnsiCodePage() == platform::kUtf8CodePage) GTEST_SKIP() << "the ANSI code page is UTF-8";
    ASSERT_EQ(GetACP(), 1252u) << "the test prefix runs with the Western code page";
    const std::wstring target = folder_ + L"x.m3u";
    PlaylistWriter writer(folder_, messages_);
    ASSERT_TRUE(writer.WritePL(ListOf({L"D:\\Caf\u00e9\\\u00c4rger.mp3"}), target, 1));
    EXPECT_EQ(test::ReadBytes(target), "D:\\Caf\xe9\\\xc4rger.mp3\r\n");
}

TEST_F(WriterFiles, PathsOutsideTheCodePageUseTheShortNameOfAnExistingFile) {
    if (platform::AnsiCodePage() == platform::kUtf8CodePage) GTEST_SKIP() << "UTF-8 holds every name";
    const std::wstring name = L"\u041f\u0435\u0441\u043d\u044f.mp3";  // Cyrillic: no form in 1252
    const std::wstring existing = folder_ + name;
    Write(existing, "ID3");
    const std::wstring target = folder_ + L"x.m3u";
    PlaylistWriter writer(folder_, messages_);
    ASSERT_TRUE(writer.WritePL(ListOf({existing, L"Q:\\missing\\" + name}), target, 1));

    const auto read = test::ReadBytes(target);
    ASSERT_TRUE(read) << "cannot read the file";
    const std::string& bytes = *read;
    const std::size_t end = bytes.find("\r\n");
    ASSERT_NE(end, std::string::npos);
    const std::string shortLine = bytes.substr(0, end);
    // The relative short name opens the very file from the playlist's folder.
    const std::wstring reopened = folder_ + std::wstring(shortLine.begin(), shortLine.end());
    EXPECT_NE(shortLine.find('~'), std::string::npos) << shortLine;
    EXPECT_NE(GetFileAttributesW(reopened.c_str()), INVALID_FILE_ATTRIBUTES) << shortLine;
    // A missing file has no short name: best fit, still one line, same count of lines.
    EXPECT_EQ(bytes.substr(end + 2, 11), "Q:\\missing\\");
    EXPECT_EQ(bytes.size() - bytes.rfind("\r\n"), 2u);
}

// On a volume that keeps no short names (ReFS, NTFS with 8.3 names off) GetShortPathNameW gives the long
// name back: such a name outside the code page reaches the player as look-alikes or '?', and the player
// skips the song. Every hand-off says how many; the song's tip can say why.
TEST_F(WriterFiles, HandOffSaysHowManyNamesThePlayerCannotReadEveryTime) {
    if (platform::AnsiCodePage() == platform::kUtf8CodePage) GTEST_SKIP() << "UTF-8 holds every name";
    const std::wstring cyrillic = folder_ + L"\u041f\u0435\u0441\u043d\u044f.mp3";
    const std::wstring japanese = scratch_.File(L"sub\\\u65e5\u672c.mp3", "ID3");
    const std::wstring greek = L"D:\\\u03a9\u03bc\u03ad\u03b3\u03b1.mp3";
    const std::wstring plain = folder_ + L"Caf\u00e9.mp3";  // in the code page
    Write(cyrillic, "ID3");
    const Playlist list = ListOf({cyrillic, plain, japanese, greek});
    const auto noShortNames = [](const std::wstring& path) {
        return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES ? std::wstring() : path;
    };

    std::vector<std::size_t> told;
    PlaylistWriter writer(folder_, messages_, noShortNames);
    writer.SetOnUnreadableNames([&](std::size_t count) { told.push_back(count); });
    ASSERT_TRUE(writer.PlayIt(list));
    ASSERT_TRUE(writer.PlayIt(list));
    writer.PlayItInBackground(list, nullptr, 0);
    writer.FinishBackground();
    EXPECT_EQ(told, (std::vector<std::size_t>{3, 3, 3}));
    EXPECT_EQ(UnreadableNamesText(3), L"3 songs have names the player cannot read");
    EXPECT_EQ(UnreadableNamesText(1), L"1 song has a name the player cannot read");
    // Still one line per song.
    const auto bytes = test::ReadBytes(writer.HandOffPath());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::count(bytes->begin(), bytes->end(), '\n'), 4);
    EXPECT_NE(bytes->find("Caf\xe9.mp3\r\n"), std::string::npos);

    EXPECT_EQ(writer.WhyNotHandedOff(cyrillic), kUnreadableNameTip);
    EXPECT_EQ(writer.WhyNotHandedOff(greek), kUnreadableNameTip);
    EXPECT_EQ(writer.WhyNotHandedOff(plain), L"");

    // A save is no hand-off: its question comes before it is written (LoadSave).
    told.clear();
    ASSERT_TRUE(writer.WritePL(list, folder_ + L"saved.m3u", 1));
    EXPECT_TRUE(told.empty());
}

// With the system's own short names (every existing file under Wine has one) only the song on a drive that
// is not there stays unreadable, and a hand-off the player can read all of says nothing.
TEST_F(WriterFiles, NamesWithShortFormsAreReadable) {
    if (platform::AnsiCodePage() == platform::kUtf8CodePage) GTEST_SKIP() << "UTF-8 holds every name";
    const std::wstring cyrillic = folder_ + L"\u041f\u0435\u0441\u043d\u044f.mp3";
    Write(cyrillic, "ID3");
    std::vector<std::size_t> told;
    PlaylistWriter writer(folder_, messages_);
    writer.SetOnUnreadableNames([&](std::size_t count) { told.push_back(count); });
    ASSERT_TRUE(writer.PlayIt(ListOf({cyrillic, folder_ + L"a.mp3"})));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(writer.WhyNotHandedOff(cyrillic), L"");
    ASSERT_TRUE(writer.PlayIt(ListOf({cyrillic, L"Q:\\missing\\\u041f.mp3"})));
    EXPECT_EQ(told, std::vector<std::size_t>{1});
}

// With UTF-8 as the ANSI code page every name is written whole, in UTF-8, with no short names and nothing
// counted as unwritable; a lone surrogate, which has no UTF-8 form, becomes U+FFFD. Through the answers
// Windows gives for code page 65001, and through the system's own where the test runs with that code page.
TEST_F(WriterFiles, Utf8CodePageWritesEveryNameWhole) {
    const std::wstring cyrillic = L"\u041f\u0435\u0441\u043d\u044f.mp3";
    const Playlist list = ListOf({folder_ + cyrillic, L"D:\\\u03a9\u03bc\u03ad\u03b3\u03b1\\\u65e5\u672c.mp3",
                                  L"D:\\Caf\u00e9.mp3", L"Q:\\\xD800.mp3"});
    const std::string expected =
        "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F.mp3\r\n"
        "D:\\\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\\\xE6\x97\xA5\xE6\x9C\xAC.mp3\r\n"
        "D:\\Caf\xC3\xA9.mp3\r\n"
        "Q:\\\xEF\xBF\xBD.mp3\r\n";
    const auto check = [&](const char* how) {
        SCOPED_TRACE(how);
        const std::wstring target = folder_ + L"x.m3u";
        PlaylistWriter writer(folder_, messages_);
        ASSERT_TRUE(writer.WritePL(list, target, 1));
        EXPECT_EQ(test::ReadBytes(target), expected);
        EXPECT_EQ(PlaylistWriter::UnwritableCount(list, target, 1), 1u) << "only the lone surrogate";
        EXPECT_TRUE(messages_.shown.empty());
    };
    {
        test::WindowsUtf8CodePage utf8;
        check("as Windows answers for code page 65001");
    }
    if (GetACP() == CP_UTF8) check("the system's own UTF-8 code page");
}

// A conversion that the system refuses fails the write: the message once, the previous file whole.
TEST_F(WriterFiles, RefusedConversionFailsTheWrite) {
    const std::wstring target = folder_ + L"playlist.txt";
    Write(target, "C:\\old.mp3\r\n");
    PlaylistWriter writer(folder_, messages_);
    test::RefusingCodePage refusing;
    EXPECT_FALSE(writer.WritePL(ListOf({L"C:\\a.mp3", L"Q:\\\u0416.mp3"}), target, 1));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0], L"Unable to write Playlist!");
    EXPECT_EQ(test::ReadBytes(target), "C:\\old.mp3\r\n");
}

TEST_F(WriterFiles, FailuresShowTheMessageOnceAndKeepTheOldFile) {
    Playlist list = ListOf({L"C:\\a.mp3"});
    PlaylistWriter writer(folder_, messages_);

    // A missing folder, a folder as the target, a name the file system refuses.
    CreateDirectoryW((folder_ + L"adir").c_str(), nullptr);
    const std::wstring targets[] = {folder_ + L"missing\\x.m3u", folder_ + L"adir", folder_ + L"bad|name?.m3u"};
    for (const auto& target : targets) {
        messages_.shown.clear();
        EXPECT_FALSE(writer.WritePL(list, target, 1));
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0], L"Unable to write Playlist!");
        EXPECT_EQ(messages_.icons[0], MessageIcon::None);
    }
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(test::FilesIn(folder_), std::vector<std::wstring>{L"adir"});  // no temporary file left behind
}

TEST_F(WriterFiles, TargetHeldOpenByAReaderIsRewrittenInPlace) {
    const std::wstring target = folder_ + L"playlist.txt";
    Write(target, "old line that is longer than the new content\r\n");
    // The player may hold the file open for reading without allowing it to be replaced.
    HANDLE reader = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    PlaylistWriter writer(folder_, messages_);
    EXPECT_TRUE(writer.WritePL(ListOf({L"C:\\new.mp3"}), target, 1));
    CloseHandle(reader);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(test::ReadBytes(target), "C:\\new.mp3\r\n");
}

TEST_F(WriterFiles, TargetLockedAgainstWritingKeepsItsOldContent) {
    const std::wstring target = folder_ + L"playlist.txt";
    Write(target, "C:\\old.mp3\r\n");
    HANDLE locker = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locker, INVALID_HANDLE_VALUE);
    PlaylistWriter writer(folder_, messages_);
    EXPECT_FALSE(writer.WritePL(ListOf({L"C:\\new.mp3"}), target, 1));
    CloseHandle(locker);
    EXPECT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(test::ReadBytes(target), "C:\\old.mp3\r\n");
}

// The hand-off written on a thread of its own: from a copy of the list as it was, announced to the
// window when written, and never after a write asked for later.
TEST_F(WriterFiles, BackgroundHandOffWritesTheListAsItWasAndALaterWriteWins) {
    constexpr UINT kWritten = WM_APP + 7;
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const auto waitForMessage = [&] {
        MSG msg;
        for (int i = 0; i < 500; ++i) {
            if (PeekMessageW(&msg, window, kWritten, kWritten, PM_REMOVE)) return true;
            Sleep(10);
        }
        return false;
    };
    PlaylistWriter writer(folder_, messages_);
    const std::wstring handOff = writer.HandOffPath();

    Playlist list = ListOf({L"C:\\1.mp3", L"C:\\2.mp3", L"C:\\3.mp3"});
    list.SetTNum(2);
    writer.PlayItInBackground(list, window, kWritten);
    list.Append(L"t", L"C:\\4.mp3");  // after the copy was taken
    ASSERT_TRUE(waitForMessage());
    EXPECT_TRUE(writer.BackgroundDone());
    writer.FinishBackground();
    EXPECT_EQ(test::ReadBytes(handOff), "C:\\2.mp3\r\nC:\\3.mp3\r\n");

    // A long list in the background, a short one asked for at once: the short one is what stays.
    Playlist longList;
    for (int i = 0; i < 100000; ++i) longList.Append(L"t", L"C:\\Music\\song " + std::to_wstring(i) + L".mp3");
    writer.PlayItInBackground(longList, window, kWritten);
    ASSERT_TRUE(writer.PlayIt(list));
    EXPECT_EQ(test::ReadBytes(handOff), "C:\\2.mp3\r\nC:\\3.mp3\r\nC:\\4.mp3\r\n");
    EXPECT_TRUE(messages_.shown.empty());

    // A failure is shown once, when the background write is finished with.
    HANDLE locker = CreateFileW(handOff.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locker, INVALID_HANDLE_VALUE);
    writer.PlayItInBackground(longList, window, kWritten);
    ASSERT_TRUE(waitForMessage());
    EXPECT_TRUE(messages_.shown.empty());
    writer.FinishBackground();
    writer.FinishBackground();
    CloseHandle(locker);
    EXPECT_EQ(messages_.shown, std::vector<std::wstring>{L"Unable to write Playlist!"});
    EXPECT_EQ(test::ReadBytes(handOff), "C:\\2.mp3\r\nC:\\3.mp3\r\nC:\\4.mp3\r\n");
    DestroyWindow(window);
}

}  // namespace
}  // namespace veltra
