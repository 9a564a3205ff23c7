/*
 * Checks the texts shown for song lengths, counts and titles, the choice of how Latin-1 tag text
 * is read, and the order in which songs are sorted by album. Lengths, list times, titles and code
 * pages are each checked by looping over a local table that pairs inputs with the expected result.
 * The album tests build a list of optional keys, sort it once and compare the whole list of
 * positions. The tests share no variables, so they do not depend on running in order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tags/AlbumOrder.h"
#include "tags/Latin1Text.h"
#include "tags/TagTexts.h"

namespace veltra {
namespace {

// Part seconds are dropped, not rounded: 225'999 ms still reads 3:45. Minutes get a leading zero
// only once there is an hour before them, and hours run on past a day: 360'000'000 ms is
// 100:00:00.
TEST(LengthText, MinutesAndSecondsThenHours) {
    struct Case {
        std::uint64_t ms;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L"0:00"},
        {999, L"0:00"},
        {7'000, L"0:07"},
        {225'000, L"3:45"},
        {225'999, L"3:45"},
        {599'000, L"9:59"},
        {600'000, L"10:00"},
        {3'599'000, L"59:59"},
        {3'600'000, L"1:00:00"},
        {3'723'000, L"1:02:03"},
        {36'000'000, L"10:00:00"},
        {360'000'000, L"100:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(LengthText(c.ms), c.text) << c.ms;
}

// The values sit on both sides of each new separator, 999 against 1'000, and 1'000 also shows that
// zeros inside a group are kept.
TEST(CountText, GroupsOfThree) {
    EXPECT_EQ(CountText(0), L"0");
    EXPECT_EQ(CountText(999), L"999");
    EXPECT_EQ(CountText(1'000), L"1,000");
    EXPECT_EQ(CountText(1'234), L"1,234");
    EXPECT_EQ(CountText(100'000), L"100,000");
    EXPECT_EQ(CountText(1'000'000), L"1,000,000");
}

// In the longest row 12'307'000 ms is 12'307 s, that is 3 h, 25 min and 7 s. The "+" needs both a
// known length and songs still pending: 50 songs that are all pending show neither time nor "+".
TEST(TimeText, CountTimeAndWhetherSongsAreStillToCome) {
    struct Case {
        ListTime time;
        const wchar_t* list;
        const wchar_t* selection;
    };
    const Case cases[] = {
        {{.songs = 0}, L"0 songs", L"0 songs selected"},
        {{.songs = 1, .withLength = 1, .knownMs = 225'000}, L"1 song, 3:45", L"1 song selected, 3:45"},
        {{.songs = 1'234, .withLength = 1'234, .knownMs = 12'307'000},
         L"1,234 songs, 3:25:07",
         L"1,234 songs selected, 3:25:07"},
        {{.songs = 14, .withLength = 14, .knownMs = 3'130'000}, L"14 songs, 52:10", L"14 songs selected, 52:10"},
        // Some not read yet: the time so far, and "+".
        {{.songs = 1'234, .withLength = 1'000, .knownMs = 12'307'000, .pending = 234},
         L"1,234 songs, 3:25:07+",
         L"1,234 songs selected, 3:25:07+"},
        // None known yet, or none has a length (URLs, unreadable files): the count alone.
        {{.songs = 50, .pending = 50}, L"50 songs", L"50 songs selected"},
        {{.songs = 3}, L"3 songs", L"3 songs selected"},
        // Songs read without a length add nothing and are not waited for.
        {{.songs = 3, .withLength = 2, .knownMs = 60'000}, L"3 songs, 1:00", L"3 songs selected, 1:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListTimeText(c.time), c.list);
        EXPECT_EQ(SelectionTimeText(c.time), c.selection);
    }
}

// The title decides: without one the described text is shown, and an artist alone is not used.
TEST(TitleFromTags, ArtistDashTitleElseWhatIsThere) {
    struct Case {
        const wchar_t* artist;
        const wchar_t* title;
        const wchar_t* described;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"Nina Simone", L"Sinnerman", L"07 sinnerman", L"Nina Simone - Sinnerman"},
        {L"", L"Sinnerman", L"07 sinnerman", L"Sinnerman"},
        {L"Nina Simone", L"", L"07 sinnerman", L"07 sinnerman"},
        {L"", L"", L"07 sinnerman", L"07 sinnerman"},
        {L"Кино", L"Группа крови", L"01", L"Кино - Группа крови"},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleFromTags(c.artist, c.title, c.described), c.shown);
}

// 1252, 28591, 65001 and 0 keep Latin-1; the other code pages listed take the ANSI code page.
TEST(Latin1TagText, TheAnsiCodePageWhereItIsNotLatin1) {
    struct Case {
        unsigned codePage;
        Latin1TagText rule;
    };
    const Case cases[] = {
        {1252, Latin1TagText::Latin1},       {28591, Latin1TagText::Latin1},      {65001, Latin1TagText::Latin1},
        {0, Latin1TagText::Latin1},          {1251, Latin1TagText::AnsiCodePage},  // Cyrillic
        {1253, Latin1TagText::AnsiCodePage},                                       // Greek
        {1250, Latin1TagText::AnsiCodePage},                                       // Central European
        {1254, Latin1TagText::AnsiCodePage},                                       // Turkish
        {932, Latin1TagText::AnsiCodePage},                                        // Japanese
        {936, Latin1TagText::AnsiCodePage},                                        // Simplified Chinese
        {874, Latin1TagText::AnsiCodePage},                                        // Thai
    };
    for (const Case& c : cases) EXPECT_EQ(Latin1TagTextFor(c.codePage), c.rule) << c.codePage;
}

// Returns an optional so that known keys and std::nullopt can stand in one list. The title matters
// only where artist, album, disc and track are all equal, so most rows leave it empty.
std::optional<AlbumKey> Key(const wchar_t* artist, const wchar_t* album, unsigned disc, unsigned track,
                            const wchar_t* title = L"") {
    return AlbumKey{.artist = artist, .album = album, .disc = disc, .track = track, .title = title};
}

TEST(SortedByAlbum, ArtistAlbumDiscTrackTitleThenTheUnknownInTheirOrder) {
    const std::vector<std::optional<AlbumKey>> keys = {
        Key(L"beatles", L"Abbey Road", 1, 2),             // 0
        std::nullopt,                                     // 1: not read yet
        Key(L"The Band", L"Music from Big Pink", 1, 10),  // 2
        Key(L"Beatles", L"Abbey Road", 1, 1),             // 3: case does not count
        Key(L"The Band", L"Music from Big Pink", 1, 9),   // 4: 9 before 10
        std::nullopt,                                     // 5
        Key(L"Beatles", L"Abbey Road", 2, 1),             // 6: the second disc after the first
        Key(L"Beatles", L"Abbey Road 2", 0, 1),           // 7: album "Abbey Road" before "Abbey Road 2"
        Key(L"Beatles", L"Abbey Road", 1, 0, L"b"),       // 8: no track number: before track 1, by title
        Key(L"Beatles", L"Abbey Road", 1, 0, L"A"),       // 9
        Key(L"Album 10", L"x", 0, 0),                     // 10: natural: "Album 9" before "Album 10"
        Key(L"Album 9", L"x", 0, 0),                      // 11
        Key(L"Beatles", L"Abbey Road", 1, 2),             // 12: equal to 0: stays after it
    };
    // The positions are indices into keys, listed in sorted order, so 11 in front means that
    // keys[11] comes first. Album is compared before disc: key 7 has disc 0 and still follows key
    // 6 on disc 2. "The" counts as part of the artist, or "The Band" would come before "Beatles".
    const AlbumOrder order = SortedByAlbum(keys);
    EXPECT_EQ(order.positions, (std::vector<std::uint32_t>{11, 10, 9, 8, 3, 0, 12, 6, 7, 4, 2, 1, 5}));
    // The two empty keys, 1 and 5, end the list in their original order and are the ones counted
    // here.
    EXPECT_EQ(order.notPlaced, 2u);
}

TEST(SortedByAlbum, NothingKnownKeepsTheList) {
    // Four value-initialised optionals, all empty.
    const std::vector<std::optional<AlbumKey>> keys(4);
    const AlbumOrder order = SortedByAlbum(keys);
    EXPECT_EQ(order.positions, (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(order.notPlaced, 4u);
}

}  // namespace
}  // namespace veltra
