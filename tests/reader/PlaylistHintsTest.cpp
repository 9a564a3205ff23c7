/*
 * Checks the length and title that a playlist file can state for a song, from the text of a single
 * line up to a whole file in memory. Tables of input and expected result drive the line and
 * duration parsers, which report a value they can't use as absent. The whole-file tests pass bytes
 * through the reader and compare the pairs of song index and hint it leaves in a collector. The
 * collector is optional, and the last test shows that songs are read without one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodePages.h"
#include "playlistfiles/PlaylistHints.h"
#include "playlistfiles/PlaylistReader.h"

namespace veltra {
namespace {

// The length expected for a line that is a valid EXTINF but states no usable length: -1, nothing,
// letters or a number too large. Such a line still gives its title.
constexpr std::uint32_t kNone = SongHint::kNoLength;

TEST(ExtInf, LengthAndText) {
    struct Case {
        const wchar_t* line;
        bool isExtInf;
        std::uint32_t lengthMs;
        const wchar_t* title;
    };
    // Lengths are seconds in the text and milliseconds in the result, so 225.5 becomes 225'500.
    // The title starts after the first comma outside quotes: the comma in "a, b" belongs to the
    // attribute, and later commas stay in the title.
    const Case cases[] = {
        {L"#EXTINF:225,Nina Simone - Sinnerman", true, 225'000, L"Nina Simone - Sinnerman"},
        {L"#EXTINF:-1,Radio", true, kNone, L"Radio"},
        {L"#extinf:7,lower case", true, 7'000, L"lower case"},
        {L"#EXTINF:225.5,Fraction", true, 225'500, L"Fraction"},
        {L"#EXTINF: 61 ,  Blanks  ", true, 61'000, L"Blanks"},
        {L"#EXTINF:180 tvg-name=\"a, b\" group=\"x\",After the attributes", true, 180'000, L"After the attributes"},
        {L"#EXTINF:225", true, 225'000, L""},
        {L"#EXTINF:,Only text", true, kNone, L"Only text"},
        {L"#EXTINF:abc,Not a number", true, kNone, L"Not a number"},
        {L"#EXTINF:99999999999999,Too long", true, kNone, L"Too long"},
        {L"#EXTINF:3,Text, with a comma", true, 3'000, L"Text, with a comma"},
        {L"#EXTM3U", false, kNone, L""},
        {L"#EXTINFO:3,x", false, kNone, L""},
        {L"C:\\music\\song.mp3", false, kNone, L""},
    };
    for (const Case& c : cases) {
        const auto hint = ParseExtInf(c.line);
        ASSERT_EQ(hint.has_value(), c.isExtInf) << c.line;
        // The assertion above has already matched the missing hint to the table, so this skip
        // hides no failure and keeps the lines below from reading an empty optional.
        if (!hint) continue;
        EXPECT_EQ(hint->lengthMs, c.lengthMs) << c.line;
        EXPECT_EQ(hint->title, c.title) << c.line;
    }
}

TEST(ExtInf, TheLineASavedPlaylistWrites) {
    // Part of a second is cut off, not rounded: 225'900 ms is written as 225.
    EXPECT_EQ(ExtInfLine({.lengthMs = 225'900, .title = L"Sinnerman", .artist = L"Nina Simone"}),
              L"#EXTINF:225,Nina Simone - Sinnerman");
    EXPECT_EQ(ExtInfLine({.lengthMs = 225'000, .title = L"Sinnerman"}), L"#EXTINF:225,Sinnerman");
    EXPECT_EQ(ExtInfLine({.lengthMs = 61'000}), L"#EXTINF:61,");
    // An unknown length is written as -1, which the parser turns back into no length.
    EXPECT_EQ(ExtInfLine({.title = L"Radio"}), L"#EXTINF:-1,Radio");
    // The carriage return and the line feed each become a space, hence two spaces. Left in, they
    // would split the entry over two lines.
    EXPECT_EQ(ExtInfLine({.lengthMs = 1'000, .title = L"Two\r\nlines"}), L"#EXTINF:1,Two  lines");
    // What is written reads back.
    const auto back = ParseExtInf(ExtInfLine({.lengthMs = 3'723'000, .title = L"T", .artist = L"A"}));
    // A length of whole seconds survives the round trip, but artist and title don't come back
    // apart: the parser returns them joined as one title.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lengthMs, 3'723'000u);
    EXPECT_EQ(back->title, L"A - T");
}

TEST(PlaylistDurations, PlsXspfAndAsxForms) {
    struct Case {
        std::optional<std::uint32_t> (*parse)(std::wstring_view);
        const wchar_t* text;
        std::optional<std::uint32_t> ms;
    };
    // Zero is a length and differs from no value. 99999999999 doesn't fit in 32 bits, whose
    // largest value is 4'294'967'295. A clock time takes one to three parts, so 03:45.5 is 3 * 60
    // + 45.5 seconds, or 225'500 ms.
    const Case cases[] = {
        {SecondsToMs, L"225", 225'000u},
        {SecondsToMs, L" 7 ", 7'000u},
        {SecondsToMs, L"-1", std::nullopt},
        {SecondsToMs, L"", std::nullopt},
        {SecondsToMs, L"2x", std::nullopt},
        {MillisecondsText, L"225500", 225'500u},
        {MillisecondsText, L"0", 0u},
        {MillisecondsText, L"-5", std::nullopt},
        {MillisecondsText, L"99999999999", std::nullopt},
        {ClockTimeToMs, L"00:03:45.00", 225'000u},
        {ClockTimeToMs, L"1:02:03", 3'723'000u},
        {ClockTimeToMs, L"03:45.5", 225'500u},
        {ClockTimeToMs, L"45", 45'000u},
        {ClockTimeToMs, L"1:2:3:4", std::nullopt},
        {ClockTimeToMs, L"a:00", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.parse(c.text), c.ms) << c.text;
}

std::vector<std::pair<std::uint32_t, SongHint>> HintsOf(std::string_view bytes, PlaylistKind kind) {
    PlaylistHints hints;
    // The reader fills the hints through a pointer, so the collector has to live until the read is
    // over. The XML walker stays empty because the callers here read line and PLS playlists.
    PlaylistDecoders decoders{.fromAnsi = test::FromCp1252, .walkXml = {}, .hints = &hints};
    EXPECT_TRUE(ReadPlaylistSongs(bytes, kind, L"C:\\lists\\", decoders));
    return hints.songs;
}

TEST(PlaylistHints, M3uExtInfBelongsToTheSongAfterIt) {
    // The index counts songs, not lines: ten.mp3 is the third song and gets index 2. The song
    // without a hint takes index 1 but adds no pair. The 61 second hint isn't passed on to
    // ten.mp3, while a plain comment between a hint and its song doesn't part them.
    const auto hints = HintsOf(
        "#EXTM3U\r\n#EXTINF:225,Nina Simone - Sinnerman\r\nsinnerman.mp3\r\nno-hint.mp3\r\n"
        "#EXTINF:61,Lost: nothing follows\r\n\r\n#EXTINF:10,Ten\r\n# a comment\r\nten.mp3\r\n#EXTINF:5,At the end\r\n",
        PlaylistKind::Lines);
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[0].first, 0u);
    EXPECT_EQ(hints[0].second, (SongHint{.lengthMs = 225'000, .title = L"Nina Simone - Sinnerman"}));
    EXPECT_EQ(hints[1].first, 2u);
    EXPECT_EQ(hints[1].second, (SongHint{.lengthMs = 10'000, .title = L"Ten"}));
}

TEST(PlaylistHints, PlsLengthAndTitleByTheirNumber) {
    // Keys may come in any order and before their file: Title2 precedes File2. File numbers start
    // at 1 and hint indexes at 0. Length1=-1 leaves just the title, File3 has no hint, and Title9
    // is dropped for want of a File9.
    const auto hints = HintsOf(
        "[playlist]\r\nTitle2=Second\r\nFile1=one.mp3\r\nFile2=two.mp3\r\nLength2=61\r\nLength1=-1\r\n"
        "Title1=First\r\nFile3=three.mp3\r\nTitle9=No such file\r\nNumberOfEntries=3\r\n",
        PlaylistKind::Pls);
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[0].first, 0u);
    EXPECT_EQ(hints[0].second, (SongHint{.title = L"First"}));
    EXPECT_EQ(hints[1].first, 1u);
    EXPECT_EQ(hints[1].second, (SongHint{.lengthMs = 61'000, .title = L"Second"}));
}

TEST(PlaylistHints, NotAskedForNotGiven) {
    // Readers without a place for hints read the same songs.
    const std::string m3u = "#EXTINF:225,A\r\na.mp3\r\n";
    const auto songs = ReadPlaylistSongs(m3u, PlaylistKind::Lines, L"C:\\", PlaylistDecoders{test::FromCp1252, {}});
    ASSERT_TRUE(songs);
    EXPECT_EQ(songs->Size(), 1u);
}

}  // namespace
}  // namespace veltra
