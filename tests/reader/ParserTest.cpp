// The reader's rules on bytes: kinds by name, the lines that are songs, path resolution, PLS keys,
// encodings and line ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodePages.h"
#include "playlist/PathText.h"
#include "playlistfiles/PlaylistReader.h"

namespace veltra {
namespace {

// The base ends in a backslash, as FolderOf returns it. The parser works on bytes passed to it, so
// this folder need not exist.
const std::wstring kBase = L"C:\\Lists\\";

// Drops the titles so that tests about paths can compare plain lists.
std::vector<std::wstring> Paths(const std::vector<Entry>& entries) {
    std::vector<std::wstring> paths;
    for (const Entry& e : entries) paths.push_back(e.path);
    return paths;
}

// Shorthand for tests that look only at paths, with code page 1252 as the ANSI fallback. Tests
// that need titles or another code page call ParsePlaylist directly.
std::vector<std::wstring> Parse(std::string_view bytes, PlaylistKind kind, const std::wstring& base = kBase) {
    return Paths(ParsePlaylist(bytes, kind, base, test::FromCp1252));
}

// The dot is not required: a path that is just "m3u" counts as a line playlist, while "xt" is too
// short to match. M3U8 needs its own rule, since its last three characters are "3u8". Only the end
// counts, so "rock.m3u.bak" is unknown.
TEST(PlaylistKindTest, LastThreeCharactersInAnyCaseAndM3u8) {
    const struct {
        const wchar_t* path;
        PlaylistKind kind;
    } cases[] = {
        {L"C:\\Lists\\rock.m3u", PlaylistKind::Lines},
        {L"C:\\Lists\\ROCK.M3U", PlaylistKind::Lines},
        {L"C:\\Lists\\Rock.M3u", PlaylistKind::Lines},
        {L"C:\\Lists\\list.txt", PlaylistKind::Lines},
        {L"C:\\Lists\\LIST.Txt", PlaylistKind::Lines},
        {L"C:\\Lists\\radio.pls", PlaylistKind::Pls},
        {L"C:\\Lists\\RADIO.PlS", PlaylistKind::Pls},
        {L"C:\\Lists\\songs.m3u8", PlaylistKind::Utf8Lines},
        {L"C:\\Lists\\SONGS.M3U8", PlaylistKind::Utf8Lines},
        {L"\\\\server\\share\\lists\\x.M3u8", PlaylistKind::Utf8Lines},
        {L"C:\\Lists\\songs.lst", PlaylistKind::Unknown},
        {L"C:\\Lists\\mylist", PlaylistKind::Unknown},
        {L"C:\\Lists\\rock.m3u.bak", PlaylistKind::Unknown},
        {L"C:\\Lists\\songs.m3u9", PlaylistKind::Unknown},
        {L"m3u", PlaylistKind::Lines},
        {L"xt", PlaylistKind::Unknown},
        {L"", PlaylistKind::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "path " << testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(KindOf(c.path), c.kind);
    }
}

// The folder keeps its final backslash, so a name can be appended directly. A path without any
// backslash gives an empty folder.
TEST(PlaylistKindTest, BaseFolderIsThePlaylistsOwnFolderAlsoOnANetworkPath) {
    EXPECT_EQ(FolderOf(L"C:\\Lists\\rock.m3u"), L"C:\\Lists\\");
    EXPECT_EQ(FolderOf(L"\\\\server\\share\\lists\\x.m3u"), L"\\\\server\\share\\lists\\");
    EXPECT_EQ(FolderOf(L"C:\\x.m3u"), L"C:\\");
    EXPECT_EQ(FolderOf(L"x.m3u"), L"");

    // Relative lines take the network folder as their base, while a line with its own drive
    // ignores it.
    const std::wstring unc(FolderOf(L"\\\\server\\share\\lists\\x.m3u"));
    EXPECT_EQ(Parse("a.mp3\r\nLive\\b.mp3\r\nC:\\c.mp3\r\n", PlaylistKind::Lines, unc),
              (std::vector<std::wstring>{L"\\\\server\\share\\lists\\a.mp3", L"\\\\server\\share\\lists\\Live\\b.mp3",
                                         L"C:\\c.mp3"}));
}

// A line is left where it points if it starts with a drive letter and colon or with a backslash;
// other plain names are joined to the base. Leading blanks are dropped, but trailing ones stay
// part of the name. "ab:/x.mp3" has two letters before the colon and no double slash, so it is
// neither a drive nor a URL and is joined like a name.
TEST(LineReadingTest, PathsResolveAgainstTheBaseFolder) {
    // For "..\..\..\h.mp3" the joined path starts in C:\Lists\. The first ".." removes Lists, and
    // the other two have nothing left to remove, which gives C:\h.mp3.
    const struct {
        const char* line;
        const wchar_t* path;
    } cases[] = {
        {"C:\\Music\\a.mp3", L"C:\\Music\\a.mp3"},
        {"   C:\\Music\\a.mp3", L"C:\\Music\\a.mp3"},
        {"D:b.mp3", L"D:b.mp3"},
        {"\\Music\\c.mp3", L"\\Music\\c.mp3"},
        {"\\\\server\\share\\d.mp3", L"\\\\server\\share\\d.mp3"},
        {"Live\\e_f.mp3", L"C:\\Lists\\Live\\e_f.mp3"},
        {"f.mp3", L"C:\\Lists\\f.mp3"},
        {"..\\Other\\g.mp3", L"C:\\Other\\g.mp3"},  // as a save relative to the playlist wrote it
        {"..\\..\\..\\h.mp3", L"C:\\h.mp3"},        // no higher than the drive
        {".\\Live\\.\\i.mp3", L"C:\\Lists\\Live\\i.mp3"},
        {"Live..\\j.mp3", L"C:\\Lists\\Live..\\j.mp3"},  // dots in a name are the name's
        {"  spaced name.mp3  ", L"C:\\Lists\\spaced name.mp3  "},
        {"song #1.mp3", L"C:\\Lists\\song #1.mp3"},
        {"C://x.mp3", L"C://x.mp3"},  // one letter is a drive, not a scheme
        {"ab:/x.mp3", L"C:\\Lists\\ab:/x.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Parse(std::string(c.line) + "\r\n", PlaylistKind::Lines), std::vector<std::wstring>{c.path});
    }
}

// The root is never removed, be it a drive, a leading backslash or a server with its share. In
// C:\A\B\..\..\C\..\d.mp3 the first pair of ".." removes B and then A, the last one removes C, and
// C:\d.mp3 remains.
TEST(LineReadingTest, DotFoldersResolveAsWindowsResolvesThem) {
    const struct {
        const wchar_t* joined;
        const wchar_t* path;
    } cases[] = {
        {L"C:\\Lists\\..\\Music\\a.mp3", L"C:\\Music\\a.mp3"},
        {L"C:\\..\\a.mp3", L"C:\\a.mp3"},
        {L"\\\\srv\\share\\Lists\\..\\..\\a.mp3", L"\\\\srv\\share\\a.mp3"},  // not above the share
        {L"\\Lists\\..\\a.mp3", L"\\a.mp3"},
        {L"C:\\Lists\\.\\a.mp3", L"C:\\Lists\\a.mp3"},
        {L"C:\\A\\B\\..\\..\\C\\..\\d.mp3", L"C:\\d.mp3"},
        {L"C:\\Lists\\...\\a.mp3", L"C:\\Lists\\...\\a.mp3"},  // "..." is a name
        {L"C:\\Lists\\a.mp3", L"C:\\Lists\\a.mp3"},
    };
    for (const auto& c : cases) {
        // CollapseDotFolders edits its argument in place, so each case works on a copy.
        std::wstring path = c.joined;
        CollapseDotFolders(path);
        EXPECT_EQ(path, c.path) << testing::PrintToString(std::wstring(c.joined));
    }
}

// A line is judged by its first character after spaces and tabs: a "#" there makes it a comment,
// and a line with nothing there is skipped. A "#" further along belongs to the name.
TEST(LineReadingTest, BlankAndCommentLinesAreNotSongs) {
    const std::string text =
        "#EXTM3U\r\n"
        "#EXTINF:123,Artist - Title\r\n"
        "a.mp3\r\n"
        "\r\n"
        "   \r\n"
        "\t \t\r\n"
        "  #EXTINF:-1,indented comment\r\n"
        "\t\t#EXTINF:-1,tabbed comment\r\n"
        "b.mp3\r\n";
    EXPECT_EQ(Parse(text, PlaylistKind::Lines), (std::vector<std::wstring>{L"C:\\Lists\\a.mp3", L"C:\\Lists\\b.mp3"}));
    EXPECT_TRUE(Parse("", PlaylistKind::Lines).empty());
    EXPECT_TRUE(Parse("\r\n\r\n", PlaylistKind::Lines).empty());
    EXPECT_TRUE(Parse("file://\r\nFILE:\r\n", PlaylistKind::Lines).empty());  // URIs that name no file
}

// Blank lines are skipped, so LF followed by CR gives the same songs whether it is taken as one
// line end or two. A last line without any line end still counts. PLS text is split by the same
// rules before its keys are looked at.
TEST(LineReadingTest, LinesEndAtCrLfLoneCrAndLoneLf) {
    const std::vector<std::wstring> abcd = {L"C:\\Lists\\a", L"C:\\Lists\\b", L"C:\\Lists\\c", L"C:\\Lists\\d"};
    EXPECT_EQ(Parse("a\r\nb\rc\nd", PlaylistKind::Lines), abcd);
    EXPECT_EQ(Parse("a\nb\nc\nd\n", PlaylistKind::Lines), abcd);
    EXPECT_EQ(Parse("a\rb\rc\rd\r", PlaylistKind::Lines), abcd);
    EXPECT_EQ(Parse("a\n\rb\r\rc\n\nd\r\n", PlaylistKind::Lines), abcd);
    EXPECT_EQ(Parse("File1=a\rFile2=b\nFile3=c\r\nFile4=d", PlaylistKind::Pls), abcd);
}

// Web addresses keep their escapes and slashes, and the whole address serves as the title. File
// URIs are decoded: slashes turn into backslashes, "c|" becomes "c:", "localhost" is dropped, and
// another host becomes a network path.
TEST(LineReadingTest, UrlsStayAndFileUrisBecomeWindowsPaths) {
    // Escapes are decoded to bytes and those bytes are read as UTF-8, so %D0%AE becomes the single
    // letter Ю. A lone %C3 is an incomplete sequence and gives U+FFFD. "%zz" and the cut-off "%2"
    // are not valid escapes and stay as text.
    const struct {
        const char* line;
        const wchar_t* path;
        const wchar_t* title;
    } cases[] = {
        {"http://radio.example.com:8000/live", L"http://radio.example.com:8000/live",
         L"http://radio.example.com:8000/live"},
        {"HTTPS://host/a%20b.mp3", L"HTTPS://host/a%20b.mp3", L"HTTPS://host/a%20b.mp3"},
        {"rtsp://host/stream?x=1&y=2", L"rtsp://host/stream?x=1&y=2", L"rtsp://host/stream?x=1&y=2"},
        {"mms://host/x", L"mms://host/x", L"mms://host/x"},
        {"file:///C:/Music/a%20b.mp3", L"C:\\Music\\a b.mp3", L"a b"},
        {"FILE:///d:/Music/Cover.JPG", L"d:\\Music\\Cover.JPG", L"Cover (picture)"},
        {"file://localhost/D:/x.mp3", L"D:\\x.mp3", L"x"},
        {"file:/C:/one%20slash.mp3", L"C:\\one slash.mp3", L"one slash"},
        {"file:///c|/old/form.mp3", L"c:\\old\\form.mp3", L"form"},
        {"file://server/share/x.mp3", L"\\\\server\\share\\x.mp3", L"x"},
        {"file:////server/share/y.mp3", L"\\\\server\\share\\y.mp3", L"y"},
        {"file:///D:/%D0%AE%D0%BD%D0%BE%D1%81%D1%82%D1%8C.mp3", L"D:\\Юность.mp3", L"Юность"},
        {"file:///C:/100%25%20sure.mp3", L"C:\\100% sure.mp3", L"100% sure"},
        {"file:///C:/bad%zz%2.mp3", L"C:\\bad%zz%2.mp3", L"bad%zz%2"},
        {"file:///C:/broken%C3.mp3", L"C:\\broken\uFFFD.mp3", L"broken\uFFFD"},
        {"file:///home/user/x.mp3", L"\\home\\user\\x.mp3", L"x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto entries = ParsePlaylist(std::string(c.line) + "\n", PlaylistKind::Lines, kBase, test::FromCp1252);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].path, c.path);
        EXPECT_EQ(entries[0].title, c.title);
    }
}

// For "01 - e_f.mp3" the leading number with its dash and the extension are dropped and the
// underscore becomes a space, leaving "e f". The path keeps its original spelling. Image files get
// " (picture)" after the name.
TEST(LineReadingTest, TitlesComeFromTheNamePart) {
    const auto entries = ParsePlaylist("Live\\01 - e_f.mp3\nArt\\cover.jpg\nC:\\Pics\\LOGO.GIF\nD:noext\n",
                                       PlaylistKind::Lines, kBase, test::FromCp1252);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], (Entry{L"e f", L"C:\\Lists\\Live\\01 - e_f.mp3"}));
    EXPECT_EQ(entries[1], (Entry{L"cover (picture)", L"C:\\Lists\\Art\\cover.jpg"}));
    EXPECT_EQ(entries[2], (Entry{L"LOGO (picture)", L"C:\\Pics\\LOGO.GIF"}));
    // Only the path is checked for a drive-relative name; its title is left open by this test.
    EXPECT_EQ(entries[3].path, L"D:noext");
}

// Songs come out in the order of their lines, not of their key numbers, so File2 precedes File1.
// Keys match in any case and may be indented, but a key without "=" or with a blank value gives no
// song. The value starts after the first "=", so "File10=a=b.mp3" names a=b.mp3. Blanks before the
// value go, those after it stay.
TEST(PlsReadingTest, FileKeysInFileOrder) {
    const std::string text =
        "[playlist]\n"
        "NumberOfEntries=9\n"
        "File2=Live\\g.mp3\n"
        "Title2=File=not a song\n"
        "Length2=-1\n"
        "File1=C:\\h.mp3\n"
        "file3=lower.mp3\n"
        "FILE4=upper.mp3\n"
        "File5=\n"
        "File5b=   \n"
        "File6 C:\\no-equals.mp3\n"
        "   File7=C:\\indented.mp3\n"
        "File8= C:\\y.mp3\n"
        "File9=\t http://host/stream  \n"
        "File10=a=b.mp3\n"
        "# File11=comment.mp3\n"
        "Version=2\n";
    EXPECT_EQ(Parse(text, PlaylistKind::Pls),
              (std::vector<std::wstring>{L"C:\\Lists\\Live\\g.mp3", L"C:\\h.mp3", L"C:\\Lists\\lower.mp3",
                                         L"C:\\Lists\\upper.mp3", L"C:\\indented.mp3", L"C:\\y.mp3",
                                         L"http://host/stream  ", L"C:\\Lists\\a=b.mp3"}));
    // Values go through the same URI conversion as plain lines, and a URI that names no file gives
    // no entry.
    EXPECT_EQ(Parse("[playlist]\nFile1=file:///C:/a%20b.mp3\n", PlaylistKind::Pls),
              std::vector<std::wstring>{L"C:\\a b.mp3"});
    EXPECT_TRUE(Parse("\n", PlaylistKind::Pls).empty());
    EXPECT_TRUE(Parse("File1=file://\n", PlaylistKind::Pls).empty());
}

// The kind passed in decides how lines are read; the content is not used to guess it. An M3U line
// that looks like a PLS key is therefore a file name, and the unknown kind yields nothing.
TEST(PlsReadingTest, LinesOfAnM3uAreNotReadAsPlsAndTheOtherWayRound) {
    EXPECT_EQ(Parse("File1=a.mp3\n", PlaylistKind::Lines), std::vector<std::wstring>{L"C:\\Lists\\File1=a.mp3"});
    EXPECT_TRUE(Parse("a.mp3\nC:\\b.mp3\n", PlaylistKind::Pls).empty());
    EXPECT_TRUE(Parse("a.mp3\n", PlaylistKind::Unknown).empty());
}

// A byte order mark comes first and wins even over the M3U8 kind. Without one, M3U8 is read as
// UTF-8, and other kinds are UTF-8 only if the whole text is valid. One stray \xE9 thus turns the
// entire file to ANSI, and the bytes C3 A9 in it read as two characters.
TEST(EncodingTest, MarksNamesAndContentChooseTheEncoding) {
    const struct {
        const char* what;
        // Text with NUL bytes needs an explicit length, or it would end at the first NUL. In the
        // UTF-16LE case, 22 is 2 bytes of mark plus 10 characters of 2 bytes. Literals are split
        // where a following letter such as C would be taken into the hex escape, and the digit 3
        // is written \x33 because "\0" followed by 3 would be one octal escape.
        std::string bytes;
        PlaylistKind kind;
        const wchar_t* path;
    } cases[] = {
        {"ANSI", "Caf\xE9.mp3\r\n", PlaylistKind::Lines, L"C:\\Lists\\Café.mp3"},
        {"ANSI where UTF-8 cannot be", "Caf\xE9 \xC3\xA9.mp3\r\n", PlaylistKind::Lines, L"C:\\Lists\\Café Ã©.mp3"},
        {"UTF-8 without a mark", "Caf\xC3\xA9.mp3\n", PlaylistKind::Lines, L"C:\\Lists\\Café.mp3"},
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9.mp3\n",
         PlaylistKind::Lines, L"C:\\Lists\\Café.mp3"},
        {"UTF-8 mark before a drive",
         "\xEF\xBB\xBF"
         "C:\\Music\\File1.mp3",
         PlaylistKind::Lines, L"C:\\Music\\File1.mp3"},
        {"UTF-8 mark before a comment", "\xEF\xBB\xBF#EXTM3U\nx.mp3", PlaylistKind::Lines, L"C:\\Lists\\x.mp3"},
        {"UTF-8 mark in a PLS", "\xEF\xBB\xBF[playlist]\nFile1=\xD0\xAE.mp3\n", PlaylistKind::Pls, L"C:\\Lists\\Ю.mp3"},
        {"M3U8 is UTF-8 whatever the bytes", "Caf\xE9.mp3\n", PlaylistKind::Utf8Lines, L"C:\\Lists\\Caf\uFFFD.mp3"},
        {"M3U8 with a mark", "\xEF\xBB\xBFx:\\\xC3\xA5.mp3\r\n", PlaylistKind::Utf8Lines, L"x:\\å.mp3"},
        {"UTF-16LE",
         std::string("\xFF\xFE"
                     "C\0:\0\\\0\xE9\0.\0m\0p\0\x33\0\r\0\n\0",
                     22),
         PlaylistKind::Lines, L"C:\\é.mp3"},
        {"UTF-16BE", std::string("\xFE\xFF\x04\x2E\0\n", 6), PlaylistKind::Lines, L"C:\\Lists\\Ю"},
        {"UTF-16LE beyond the BMP", std::string("\xFF\xFE\x3C\xD8\xB5\xDF\x0A\0", 8), PlaylistKind::Lines,
         L"C:\\Lists\\\U0001F3B5"},
        {"UTF-16 in an M3U8", std::string("\xFF\xFEx\0", 4), PlaylistKind::Utf8Lines, L"C:\\Lists\\x"},
        {"UTF-8 beyond the BMP", "\xF0\x9F\x8E\xB5.mp3", PlaylistKind::Lines, L"C:\\Lists\\\U0001F3B5.mp3"},
    };
    // For the pair D83C DFB5 the decoder has to combine 0x3C * 0x400 + 0x3B5 + 0x10000, which is
    // U+1F3B5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parse(c.bytes, c.kind), std::vector<std::wstring>{c.path});
    }
}

TEST(EncodingTest, TheAnsiFallbackIsTheCallersCodePage) {
    // C2 opens a two-byte sequence but E5 cannot continue it, so the text is not valid UTF-8 and
    // the supplied converter is used. The same bytes then give different names under the two code
    // pages.
    const std::string bytes = "D:\\\xC2\xE5\xF0\xE0.mp3\r\n";  // not UTF-8
    EXPECT_EQ(Paths(ParsePlaylist(bytes, PlaylistKind::Lines, kBase, test::FromCp1251)),
              std::vector<std::wstring>{L"D:\\Вера.mp3"});
    EXPECT_EQ(Paths(ParsePlaylist(bytes, PlaylistKind::Lines, kBase, test::FromCp1252)),
              std::vector<std::wstring>{L"D:\\Âåðà.mp3"});
}

// A valid start that is cut short gives one replacement character: E2 82 before "A" yields one,
// and the "A" survives. Where the second byte is not allowed after the first, each byte is
// replaced separately, so ED A0 80 yields three.
TEST(EncodingTest, InvalidSequencesBecomeReplacementCharacters) {
    const std::wstring r = L"\uFFFD";
    const struct {
        const char* what;
        std::string bytes;
        std::wstring text;
    } utf8[] = {
        {"two bytes", "\xC3\xA9", L"é"},
        {"four bytes", "\xF0\x9F\x8E\xB5", L"\U0001F3B5"},
        {"highest", "\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
        {"cut short at the end", "a\xC3", L"a" + r},
        {"cut short before ASCII",
         "\xE2\x82"
         "A",
         r + L"A"},
        {"overlong slash", "\xC0\xAF", r + r},
        {"overlong three bytes", "\xE0\x80\xAF", r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"lone continuation", "\x80x", r + L"x"},
        {"never a byte of UTF-8", "\xFF\xFE", r + r},
        {"NUL stays", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const auto& c : utf8) {
        SCOPED_TRACE(c.what);
        // The comparison includes length, so an embedded NUL must come through as a character and
        // not end the text.
        EXPECT_EQ(DecodeUtf8(c.bytes), c.text);
    }
    // The validity check has to reject what the decoder would replace, because its answer decides
    // between UTF-8 and the ANSI code page. Encoded surrogates and cut-off sequences both count as
    // invalid.
    EXPECT_TRUE(IsValidUtf8("Caf\xC3\xA9 \xF0\x9F\x8E\xB5"));
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
    EXPECT_FALSE(IsValidUtf8("\xC3"));

    // An unpaired surrogate costs one replacement character and does not swallow the unit after
    // it, so the "b" following a high surrogate is kept. A single byte left over at the end also
    // becomes one replacement character.
    const struct {
        const char* what;
        std::string bytes;
        std::wstring text;
    } utf16[] = {
        {"lone high surrogate at the end",
         std::string("\xFF\xFE"
                     "a\0\x3C\xD8",
                     6),
         L"a" + r},
        {"high surrogate before a letter",
         std::string("\xFF\xFE\x3C\xD8"
                     "b\0",
                     6),
         r + L"b"},
        {"lone low surrogate",
         std::string("\xFF\xFE\xB5\xDF"
                     "c\0",
                     6),
         r + L"c"},
        {"odd byte at the end",
         std::string("\xFF\xFE"
                     "d\0e",
                     5),
         L"d" + r},
    };
    for (const auto& c : utf16) {
        SCOPED_TRACE(c.what);
        // The mark at the start selects UTF-16 and is not part of the returned text.
        EXPECT_EQ(DecodePlaylistText(c.bytes, false, test::FromCp1252), c.text);
    }
}

// Songs are numbered from 1 and entries from 0, so entry 32765 holds song32766. Checking two
// neighbours in the middle and the last entry shows that nothing was dropped or shifted along the
// way.
TEST(LineReadingTest, NoCapOnTheNumberOfEntries) {
    std::string text;
    for (int i = 1; i <= 100000; ++i) text += "song" + std::to_string(i) + ".mp3\r\n";
    const auto entries = ParsePlaylist(text, PlaylistKind::Lines, kBase, test::FromCp1252);
    ASSERT_EQ(entries.size(), 100000u);
    EXPECT_EQ(entries[32765].path, L"C:\\Lists\\song32766.mp3");
    EXPECT_EQ(entries[32766].path, L"C:\\Lists\\song32767.mp3");
    EXPECT_EQ(entries.back(), (Entry{L"song100000", L"C:\\Lists\\song100000.mp3"}));
}

}  // namespace
}  // namespace veltra
