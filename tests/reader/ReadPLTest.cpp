// ReadPL on real files under Windows: the list, the current track and the hand-off file the player reads,
// and the round trip through the real writer.

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "platform/Text.h"
#include "playlist/Playlist.h"
#include "playlistfiles/PlaylistReader.h"
#include "playlistfiles/PlaylistWriter.h"

namespace veltra {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

// The expected hand-off bytes in the system's code page. Text that doesn't fit fails the test
// here, with its own message, rather than in a puzzling byte comparison later.
std::string Ansi(const std::wstring& text) {
    std::string bytes;
    EXPECT_TRUE(platform::TryToAnsi(text, bytes)) << "the code page cannot hold the test's text";
    return bytes;
}

// Just the paths, for tests in which the titles don't matter.
std::vector<std::wstring> Paths(const Playlist& list) {
    std::vector<std::wstring> paths;
    for (const Entry& e : list.Entries()) paths.push_back(e.path);
    return paths;
}

// Keeps the kinds of list change in the order they arrive, so a test can tell one bulk change from
// one change per song.
class CountingObserver final : public PlaylistObserver {
public:
    void OnListChanged(ListChange change, std::size_t, std::size_t) override { changes.push_back(change); }
    void OnSelectionChanged(std::ptrdiff_t) override {}
    void OnUpDownChanged(bool) override {}
    std::vector<ListChange> changes;
};

class ReadPLTest : public testing::Test {
protected:
    // Every test starts from a loaded list with its second song current. A load sets the current
    // track to 1, so starting at 2 makes both a reset and an untouched list visible.
    void SetUp() override {
        list.Append(L"old one", L"C:\\Old\\one.mp3");
        list.Append(L"old two", L"C:\\Old\\two.mp3");
        list.SetTNum(2);
        // The hand-off file starts at the current track, which is why it holds the second song
        // alone.
        WriteBytes(writer.HandOffPath(), "C:\\Old\\two.mp3\r\n");
    }

    // A file that can't be read gives an empty string here, just as an empty file does. A test
    // that must tell them apart checks Exists as well.
    std::string HandOff() const { return ReadBytes(writer.HandOffPath()).value_or(""); }

    // The order of these members matters: they are built from top to bottom, so the folders need
    // the scratch folder first and the writer needs the program folder and the recorder. The
    // scratch folder is destroyed last.
    test::ScratchFolder temp;
    std::wstring program = temp.Folder(L"program");
    std::wstring lists = temp.Folder(L"lists");
    test::MessageRecorder messages;
    PlaylistWriter writer{program, messages};
    Playlist list;
};

TEST_F(ReadPLTest, ALoadReplacesTheListAndHandsItToThePlayerFromTheFirstSong) {
    const std::wstring playlist = lists + L"rock.m3u";
    WriteBytes(playlist, "#EXTM3U\r\n#EXTINF:100,Live one\r\nLive\\01 - e_f.mp3\r\n\r\nC:\\b.mp3\r\n");
    // A selection is made first, so that its absence after the load proves the load cleared it.
    list.Select(1);

    ASSERT_TRUE(ReadPL(list, playlist, writer));

    // The title comes from the file name, not from the EXTINF text "Live one": "01 - e_f" loses
    // its number and its underscore becomes a space. The relative path is joined to the playlist's
    // folder, and the blank line gives no song.
    EXPECT_EQ(list.Entries(), (std::vector<Entry>{{L"e f", lists + L"Live\\01 - e_f.mp3"}, {L"b", L"C:\\b.mp3"}}));
    EXPECT_EQ(list.TNum(), 1u);
    EXPECT_EQ(list.Selected(), Playlist::kNoSelection);
    EXPECT_TRUE(list.UpDownEnabled());
    EXPECT_EQ(HandOff(), Ansi(lists + L"Live\\01 - e_f.mp3\r\nC:\\b.mp3\r\n"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReadPLTest, AFileThatIsNotReadLeavesListTrackAndHandOffAlone) {
    // Both files hold a line that would be a valid song, so the extension alone is the cause of
    // the refusal.
    WriteBytes(lists + L"songs.lst", "a.mp3\r\n");
    WriteBytes(lists + L"songs.m3u9", "a.mp3\r\n");
    temp.Folder(L"lists\\folder.m3u");
    const std::wstring cases[] = {
        lists + L"songs.lst",     // no known kind
        lists + L"songs.m3u9",    // no known kind
        lists + L"missing.m3u",   // does not exist
        lists + L"folder.m3u",    // a folder, not a file
        lists + L"bad|name.m3u",  // a name the file system refuses
    };
    for (const std::wstring& path : cases) {
        SCOPED_TRACE(testing::PrintToString(path));
        EXPECT_FALSE(ReadPL(list, path, writer));
        EXPECT_EQ(Paths(list), (std::vector<std::wstring>{L"C:\\Old\\one.mp3", L"C:\\Old\\two.mp3"}));
        EXPECT_EQ(list.TNum(), 2u);
        EXPECT_EQ(HandOff(), "C:\\Old\\two.mp3\r\n");
    }
}

TEST_F(ReadPLTest, AnEmptyPlaylistEmptiesTheListAndTheHandOff) {
    WriteBytes(lists + L"empty.m3u", "");
    ASSERT_TRUE(ReadPL(list, lists + L"empty.m3u", writer));
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.TNum(), 1u);
    EXPECT_FALSE(list.UpDownEnabled());
    EXPECT_TRUE(Exists(writer.HandOffPath()));
    EXPECT_EQ(HandOff(), "");
}

TEST_F(ReadPLTest, TheKindComesFromTheNameInAnyCase) {
    const struct {
        const wchar_t* name;
        const char* bytes;
    } cases[] = {
        {L"ROCK.M3U", "a.mp3\r\n"}, {L"Rock.M3u", "a.mp3\n"},
        {L"list.TXT", "a.mp3\r"},   {L"radio.PlS", "[playlist]\nfile1=a.mp3\nNumberOfEntries=1\n"},
        {L"utf.M3U8", "a.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        WriteBytes(lists + c.name, c.bytes);
        ASSERT_TRUE(ReadPL(list, lists + c.name, writer));
        EXPECT_EQ(Paths(list), std::vector<std::wstring>{lists + L"a.mp3"});
    }
}

TEST_F(ReadPLTest, AnsiAndUtf8FilesGiveTheSameNames) {
    std::string ansi;
    // The comparison needs an ANSI file with this letter, so the test is skipped on a code page
    // that can't hold it.
    if (!platform::TryToAnsi(L"Café", ansi)) GTEST_SKIP() << "the system's code page has no é";
    WriteBytes(lists + L"ansi.m3u", ansi + ".mp3\r\n");
    WriteBytes(lists + L"utf8.m3u", "Caf\xC3\xA9.mp3\r\n");
    // The literal is split after the byte order mark because a hex escape takes in all hex digits
    // that follow: \xBF joined to "Caf" would swallow the C and the a.
    WriteBytes(lists + L"marked.txt",
               "\xEF\xBB\xBF"
               "Caf\xC3\xA9.mp3\r\n");
    // The length is passed because the text contains zero bytes, at which a plain C string would
    // end: 2 bytes of mark and 8 characters of 2 bytes make 18. The 3 is written as \x33 since a
    // digit right after \0 would become part of that octal escape.
    WriteBytes(lists + L"wide.m3u", std::string("\xFF\xFE"
                                                "C\0a\0f\0\xE9\0.\0m\0p\0\x33\0",
                                                18));
    for (const wchar_t* name : {L"ansi.m3u", L"utf8.m3u", L"marked.txt", L"wide.m3u"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        ASSERT_TRUE(ReadPL(list, lists + name, writer));
        EXPECT_EQ(list.Entries(), (std::vector<Entry>{{L"Café", lists + L"Café.mp3"}}));
    }
}

TEST_F(ReadPLTest, APlaylistResolvesAgainstItsOwnFolderWhereverItIs) {
    // Under Wine, drive Z: is by default the root of the Unix file system. The separators are
    // turned into backslashes because the resulting paths are compared as text.
    std::wstring folder = L"Z:" VELTRA_FIXTURES L"\\";
    for (wchar_t& c : folder) {
        if (c == L'/') c = L'\\';
    }
    ASSERT_TRUE(ReadPL(list, folder + L"navidrome-bom-test-utf16.m3u", writer));
    EXPECT_EQ(Paths(list), std::vector<std::wstring>{folder + L"test.mp3"});
    // This playlist's entries are absolute, so its own folder plays no part in the result.
    ASSERT_TRUE(ReadPL(list, folder + L"dopamine-Test.m3u", writer));
    EXPECT_EQ(Paths(list),
              (std::vector<std::wstring>{L"C:\\Music\\File1.mp3", L"C:\\Music\\File2.mp3", L"C:\\Music\\File3.mp3"}));
    EXPECT_EQ(HandOff(), "C:\\Music\\File1.mp3\r\nC:\\Music\\File2.mp3\r\nC:\\Music\\File3.mp3\r\n");
}

TEST_F(ReadPLTest, AHundredThousandLinesGiveAHundredThousandSongsInOneChange) {
    std::string text;
    for (int i = 1; i <= 100000; ++i) text += "song" + std::to_string(i) + ".mp3\r\n";
    WriteBytes(lists + L"big.m3u", text);
    CountingObserver observer;
    // The observer is attached after the fixture has filled the list, so it records the changes of
    // the load and not those of the setup.
    list.SetObserver(&observer);

    ASSERT_TRUE(ReadPL(list, lists + L"big.m3u", writer));

    // The list belongs to the fixture and outlives the local observer, so it has to let go of the
    // pointer.
    list.SetObserver(nullptr);
    ASSERT_EQ(list.Count(), 100000u);
    EXPECT_EQ(list.At(99999).path, lists + L"song100000.mp3");
    // One clear and one append for the whole file. Appending song by song would have recorded
    // 100,001 changes.
    EXPECT_EQ(observer.changes, (std::vector<ListChange>{ListChange::Cleared, ListChange::Appended}));
    const std::string handOff = HandOff();
    std::size_t lines = 0;
    // Each search starts two characters further on, past the line end just found, so no line is
    // counted twice.
    for (std::size_t at = handOff.find("\r\n"); at != std::string::npos; at = handOff.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 100000u);
}

TEST_F(ReadPLTest, WhatTheWriterWritesReadsBackAsTheSamePaths) {
    // Forms that are easily lost on the way through a text file: a name starting with # looks like
    // a comment, a leading space could be trimmed, and D:e.mp3 and \Music\f.mp3 are neither plain
    // relative nor full paths.
    std::vector<std::wstring> paths = {
        lists + L"a.mp3",
        lists + L"Live\\b c.mp3",
        lists + L"#1 Crush.mp3",
        lists + L" leading space.mp3",
        L"C:\\Music\\d.mp3",
        L"D:e.mp3",
        L"\\Music\\f.mp3",
        L"\\\\server\\share\\g.mp3",
        L"http://radio.example.com:8000/live",
    };
    std::wstring upper = lists;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    paths.push_back(upper + L"h.mp3");  // the folder in other case: written whole
    std::string ansi;
    // Added only where the code page has the letter, because this list also goes into the .m3u and
    // .txt cases.
    if (platform::TryToAnsi(L"é", ansi)) paths.push_back(lists + L"Café.mp3");

    // The names added to this copy go to the .m3u8 cases alone. The musical note lies above U+FFFF
    // and takes two wchar_t units, so surrogate pairs are covered as well.
    std::vector<std::wstring> unicode = paths;
    unicode.push_back(lists + L"Юность \U0001F3B5.mp3");
    unicode.push_back(L"C:\\Музыка\\Ю.mp3");

    const struct {
        const wchar_t* name;
        const std::vector<std::wstring>& paths;
    } cases[] = {
        {L"round.m3u", paths},
        {L"round.txt", paths},
        {L"round.m3u8", unicode},
        {L"ROUND.M3U8", unicode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        Playlist written;
        for (const std::wstring& path : c.paths) written.Append(L"t", path);
        written.SetTNum(3);  // a saved playlist starts at the first song whatever the current track
        ASSERT_TRUE(writer.WritePL(written, lists + c.name, 1));

        // Reading into a new list means that its songs can only have come from the file.
        Playlist read;
        ASSERT_TRUE(ReadPL(read, lists + c.name, writer));
        EXPECT_EQ(Paths(read), c.paths);
    }
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace veltra
