// XSPF, WPL and ASX on tables of documents given as the events a parser would give: which elements name
// songs and what their text means. The same rules on real files through the system's parser are in
// XmlFilesTest.cpp.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CodePages.h"
#include "playlistfiles/LoadSave.h"
#include "playlistfiles/PlaylistReader.h"
#include "playlistfiles/XmlPlaylists.h"

namespace veltra {
namespace {

// Ends in a backslash and stands for the playlist's own folder. Relative entries resolve against
// it: Sub\e.mp3 becomes C:\Lists\Sub\e.mp3, and ..\Music\a.wma climbs out to C:\Music\a.wma.
const std::wstring kBase = L"C:\\Lists\\";

// A Close carries no name, just as EndElement takes none, so the order of the events alone tells
// which element ends. A table that misses a Close shifts the nesting of all that follows.
struct Event {
    enum Type { Open, Text, Close } type;
    std::wstring name;  // element name or text
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
};

Event Open(std::wstring name, std::vector<std::pair<std::wstring, std::wstring>> attributes = {}) {
    return {Event::Open, std::move(name), std::move(attributes)};
}
Event Text(std::wstring text) { return {Event::Text, std::move(text), {}}; }
Event Close() { return {Event::Close, L"", {}}; }

// Replays the events in order and does not check that opens and closes balance, so a table may
// stop in mid-document, as brokenHalfway does further down.
void Feed(XmlHandler& handler, const std::vector<Event>& events) {
    for (const Event& e : events) {
        switch (e.type) {
        case Event::Open: {
            // Built anew for each element and gone at the end of this case, so the handler has to
            // take what it needs during StartElement. Attribute order is kept as the table gives
            // it.
            std::vector<XmlAttribute> attributes;
            for (const auto& [name, value] : e.attributes) attributes.push_back({name, value});
            handler.StartElement(e.name, attributes);
            break;
        }
        case Event::Text:
            handler.Text(e.name);
            break;
        case Event::Close:
            handler.EndElement();
            break;
        }
    }
}

// Keeps the store's order and makes strings of its own, so a comparison with the result checks
// order and number of songs as well as the paths, and the result may outlive the store.
std::vector<std::wstring> Paths(const SongStore& songs) {
    std::vector<std::wstring> paths;
    for (std::size_t i = 0; i < songs.Size(); ++i) paths.emplace_back(songs.Path(i));
    return paths;
}

// Uses a new handler for each document, so no half-read track carries over into the next case. It
// goes past ReadPlaylistSongs, so neither the checks on the bytes nor a walker's verdict play a
// part here.
std::vector<std::wstring> Songs(PlaylistKind kind, const std::vector<Event>& events) {
    XmlPlaylistSongs songs(kind, kBase);
    Feed(songs, events);
    return Paths(songs.Take());
}

// <playlist><trackList><track><location>text</location></track></trackList></playlist>
std::vector<Event> XspfTrack(const std::wstring& location) {
    return {Open(L"track"), Open(L"location"), Text(location), Close(), Close()};
}
std::vector<Event> Xspf(std::vector<std::vector<Event>> tracks) {
    std::vector<Event> events = {Open(L"playlist", {{L"version", L"1"}}), Open(L"trackList")};
    // Splices the tracks in between the opening of trackList and the two closes below, which end
    // trackList and then playlist.
    for (auto& track : tracks) events.insert(events.end(), track.begin(), track.end());
    events.push_back(Close());
    events.push_back(Close());
    return events;
}

// The form of the location decides how it is read. In file URLs and relative references percent
// escapes are UTF-8 bytes, so %C3%A9 turns into one U+00E9, while a path written with backslashes
// keeps its "100%20" as it stands, and an http address is not touched. A file URL's host is
// dropped when it is localhost and otherwise starts a \\server\share path.
TEST(XspfTest, EachTracksLocationByWhatItNames) {
    const struct {
        const wchar_t* location;
        const wchar_t* path;
    } cases[] = {
        {L"file:///C:/Music/a%20b.mp3", L"C:\\Music\\a b.mp3"},
        {L"file:///D:/%D0%9F%D0%B5%D1%81%D0%BD%D1%8F.mp3", L"D:\\\u041f\u0435\u0441\u043d\u044f.mp3"},
        {L"file://localhost/C:/x.ogg", L"C:\\x.ogg"},
        {L"file://server/share/y.mp3", L"\\\\server\\share\\y.mp3"},
        {L"http://radio.example/stream?a=1&b=2", L"http://radio.example/stream?a=1&b=2"},
        {L"Sub/caf%C3%A9%20one.mp3", L"C:\\Lists\\Sub\\caf\u00e9 one.mp3"},
        {L"../Other/z.mp3", L"C:\\Other\\z.mp3"},
        {L"/Music/rooted.mp3", L"\\Music\\rooted.mp3"},
        {L"C:\\Music\\written by hand 100%20.mp3", L"C:\\Music\\written by hand 100%20.mp3"},
        {L"\\\\server\\share\\w.mp3", L"\\\\server\\share\\w.mp3"},
        {L"\n      file:///C:/padded.mp3\n    ", L"C:\\padded.mp3"},
    };
    for (const auto& c : cases) {
        // Names the failing location; the padded one shows its line breaks as escapes.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.location)));
        // The expected list has exactly one path, so a location that gave no song or two would
        // fail as well.
        EXPECT_EQ(Songs(PlaylistKind::Xspf, Xspf({XspfTrack(c.location)})), std::vector<std::wstring>{c.path});
    }
}

TEST(XspfTest, OnlyTheFirstLocationOfATrackAndNoOtherElements) {
    const std::vector<Event> events = {
        Open(L"playlist"),
        Open(L"title"),
        Text(L"Mix"),
        Close(),
        Open(L"location"),
        Text(L"http://example.org/this-playlist.xspf"),
        Close(),  // the playlist's own
        Open(L"trackList"),
        Open(L"track"),
        Open(L"title"),
        Text(L"One"),
        Close(),
        Open(L"location"),
        Text(L"file:///C:/"),
        Text(L"one.mp3"),
        Close(),  // text in pieces
        Open(L"location"),
        Text(L"http://mirror/one.mp3"),
        Close(),  // an alternative
        Open(L"image"),
        Text(L"file:///C:/cover.jpg"),
        Close(),
        Close(),
        Open(L"track"),
        Open(L"location"),
        Text(L"   "),
        Close(),  // names nothing: the next one counts
        Open(L"location"),
        Text(L"two.mp3"),
        Close(),
        Close(),
        Open(L"track"),
        Open(L"title"),
        Text(L"no location"),
        Close(),
        Close(),
        Open(L"track"),
        Open(L"extension"),
        Open(L"location"),
        Text(L"ext.mp3"),
        Close(),
        Close(),
        Close(),
        Close(),
        Close(),
    };
    EXPECT_EQ(Songs(PlaylistKind::Xspf, events), (std::vector<std::wstring>{L"C:\\one.mp3", L"C:\\Lists\\two.mp3"}));
}

// Seven media elements give five songs: one without src and one with an empty src are passed over
// without ending the list. The second has tid before src, so src must be found by name and not by
// position.
TEST(WplTest, EachMediaSrcRelativeToThePlaylistsFolder) {
    const std::vector<Event> events = {
        Open(L"smil"),
        Open(L"head"),
        Open(L"meta", {{L"name", L"Generator"}, {L"content", L"Microsoft"}}),
        Close(),
        Open(L"title"),
        Text(L"Rock"),
        Close(),
        Close(),
        Open(L"body"),
        Open(L"seq"),
        Open(L"media", {{L"src", L"..\\Music\\a.wma"}, {L"tid", L"{1}"}}),
        Close(),
        Open(L"media", {{L"tid", L"{2}"}, {L"src", L"D:\\Music\\b & c.mp3"}}),
        Close(),
        Open(L"media", {{L"src", L"\\\\nas\\music\\d.mp3"}}),
        Close(),
        Open(L"media", {{L"src", L"http://radio.example/live"}}),
        Close(),
        Open(L"media", {{L"src", L"Sub\\e.mp3"}}),
        Close(),
        Open(L"media", {{L"tid", L"{no src}"}}),
        Close(),
        Open(L"media", {{L"src", L""}}),
        Close(),
        Close(),
        Close(),
        Close(),
    };
    EXPECT_EQ(Songs(PlaylistKind::Wpl, events),
              (std::vector<std::wstring>{L"C:\\Music\\a.wma", L"D:\\Music\\b & c.mp3", L"\\\\nas\\music\\d.mp3",
                                         L"http://radio.example/live", L"C:\\Lists\\Sub\\e.mp3"}));
}

// Both element and attribute names are matched without regard to case, unlike the fixed spelling
// in the tables above. The entry is the unit: it gives at most one song, whatever number of refs
// it holds.
TEST(AsxTest, FirstRefOfEachEntryWithNamesInAnyCase) {
    const std::vector<Event> events = {
        Open(L"ASX", {{L"VERSION", L"3.0"}}),
        Open(L"Title"),
        Text(L"Station"),
        Close(),
        Open(L"Ref", {{L"href", L"mms://outside.example/entry"}}),
        Close(),  // not inside an entry
        Open(L"Entry"),
        Open(L"REF", {{L"HREF", L"mms://main.example/live"}}),
        Close(),
        Open(L"ref", {{L"href", L"http://backup.example/live"}}),
        Close(),  // the fallback of the same song
        Close(),
        Open(L"entry"),
        Open(L"ref", {{L"Href", L""}}),
        Close(),
        Open(L"Ref", {{L"hReF", L"song.mp3"}}),
        Close(),
        Close(),
        Open(L"ENTRY"),
        Open(L"Ref", {{L"href", L"D:\\Music\\x.wma"}}),
        Close(),
        Close(),
        Open(L"EntryRef", {{L"href", L"http://example/more.asx"}}),
        Close(),
        Open(L"entry"),
        Open(L"title"),
        Text(L"no ref"),
        Close(),
        Close(),
        Close(),
    };
    // Four entries give three songs. In the second, the empty Href does not use up the entry's one
    // song, so song.mp3 after it counts; the last has no ref at all. The ref outside an entry and
    // the EntryRef add nothing.
    EXPECT_EQ(Songs(PlaylistKind::Asx, events),
              (std::vector<std::wstring>{L"mms://main.example/live", L"C:\\Lists\\song.mp3", L"D:\\Music\\x.wma"}));
}

TEST(XmlKindsTest, NamesTitlesAndTheDialogsFilter) {
    EXPECT_EQ(KindOf(L"C:\\Lists\\mix.xspf"), PlaylistKind::Xspf);
    EXPECT_EQ(KindOf(L"C:\\Lists\\MIX.XSPF"), PlaylistKind::Xspf);
    EXPECT_EQ(KindOf(L"C:\\Lists\\mixxspf"), PlaylistKind::Xspf);  // the last four characters, as M3U by three
    EXPECT_EQ(KindOf(L"C:\\Lists\\library.wpl"), PlaylistKind::Wpl);
    EXPECT_EQ(KindOf(L"C:\\Lists\\radio.Asx"), PlaylistKind::Asx);
    // Only the end of the path counts, so an xspf in the middle of the name does not make it a
    // playlist.
    EXPECT_EQ(KindOf(L"C:\\Lists\\mix.xspf.bak"), PlaylistKind::Unknown);
    EXPECT_EQ(KindOf(L"C:\\Lists\\radio.wax"), PlaylistKind::Unknown);

    // The first three entries as they always were, so the dialog still opens on M3U.
    EXPECT_EQ(
        LoadFilter(),
        L"MP3 Playlists (*.M3U)|*.M3U|Playlists (*.PLS)|*.PLS|TXT Playlists (*.TXT)|*.TXT|"
        L"XSPF Playlists (*.XSPF)|*.XSPF|Windows Media Playlists (*.WPL)|*.WPL|ASX Playlists (*.ASX)|*.ASX|"
        L"All Playlists (*.M3U8;*.M3U;*.PLS;*.TXT;*.XSPF;*.WPL;*.ASX)|*.M3U8;*.M3U;*.PLS;*.TXT;*.XSPF;*.WPL;*.ASX|"
        L"ALL files (*.*)|*.*");

    // Titles come from the path as for every other kind; a URL is its own title.
    XmlPlaylistSongs songs(PlaylistKind::Wpl, kBase);
    // The media elements stand here without smil, body or seq around them and are still taken. The
    // first title loses both folder and extension: Sub\Artist - Song.mp3 gives "Artist - Song".
    Feed(songs, {Open(L"media", {{L"src", L"Sub\\Artist - Song.mp3"}}), Close(),
                 Open(L"media", {{L"src", L"http://radio.example/live"}}), Close()});
    const SongStore store = songs.Take();
    // Stops the test here when a song is missing, before the lines below index the store.
    ASSERT_EQ(store.Size(), 2u);
    EXPECT_EQ(store.Title(0), L"Artist - Song");
    EXPECT_EQ(store.Title(1), L"http://radio.example/live");
}

TEST(XmlKindsTest, ADocumentThatIsNotWellFormedGivesNoListAtAll) {
    // The walker saw a first song before it found the fault: still nothing, so the old list stays.
    const XmlWalker brokenHalfway = [](std::string_view, XmlHandler& handler) {
        Feed(handler, {Open(L"smil"), Open(L"body"), Open(L"seq"), Open(L"media", {{L"src", L"a.mp3"}}), Close()});
        return false;
    };
    // Ignores its bytes and reports the same single song each time. In the table of encodings a
    // refusal therefore comes from the check of the bytes and not from the parse.
    const XmlWalker whole = [](std::string_view, XmlHandler& handler) {
        Feed(handler, {Open(L"smil"), Open(L"media", {{L"src", L"a.mp3"}}), Close(), Close()});
        return true;
    };
    for (PlaylistKind kind : {PlaylistKind::Xspf, PlaylistKind::Wpl, PlaylistKind::Asx}) {
        // A false result means no list at all. The walker's return value has to decide this, since
        // the handler has already been given a complete media element by then.
        EXPECT_FALSE(ReadPlaylistSongs("<x", kind, kBase, PlaylistDecoders{test::FromCp1252, brokenHalfway}));
        // Without a parser (the native build) the XML kinds are not read.
        EXPECT_FALSE(ReadPlaylistSongs("<x/>", kind, kBase, PlaylistDecoders{test::FromCp1252, {}}));
    }
    // The counterpart to the loop above: the same media element with a walker that returns true
    // gives the list, its path resolved against kBase.
    const auto songs =
        ReadPlaylistSongs("<smil/>", PlaylistKind::Wpl, kBase, PlaylistDecoders{test::FromCp1252, whole});
    ASSERT_TRUE(songs);
    EXPECT_EQ(Paths(*songs), std::vector<std::wstring>{L"C:\\Lists\\a.mp3"});

    // Bytes that are not UTF-8 in a document that is UTF-8 by its declaration or for want of one, whatever
    // a lenient parser would make of them; a document in another declared encoding is the parser's to read.
    using namespace std::string_literals;
    const struct {
        // The s suffix keeps the NUL bytes: "<\0s\0/\0>\0"s is 8 bytes long, while a plain literal
        // would end at the first NUL and leave "<". The digits of UTF-16 are written as \x31 and
        // \x36 because a 1 or 6 straight after \0 would be read as part of an octal escape.
        std::string bytes;
        // Whether a list comes back. \xE9 and \xC3 each begin a longer UTF-8 sequence that the "<"
        // after them breaks off, and \xFF occurs nowhere in UTF-8; \xC3\xA9 is a complete
        // character.
        bool read;
    } encodings[] = {
        {"<smil>\xE9</smil>"s, false},
        {"\xEF\xBB\xBF<smil>\xC3</smil>"s, false},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><smil>\xFF</smil>"s, false},
        {"<?xml version='1.0' encoding='UTF-8'?><smil>\xC3\xA9</smil>"s, true},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><smil>\xE9</smil>"s, true},
        {"\xFF\xFE<\0s\0/\0>\0"s, true},
        // UTF-16 without a mark: only with a declaration that says UTF-16.
        {"<\0?\0x\0m\0l\0 \0e\0n\0c\0o\0d\0i\0n\0g\0=\0'\0U\0T\0F\0-\0\x31\0\x36\0'\0?\0>\0<\0s\0/\0>\0"s, true},
        {"<\0?\0x\0m\0l\0 \0e\0n\0c\0o\0d\0i\0n\0g\0=\0'\0U\0T\0F\0-\0\x38\0'\0?\0>\0<\0s\0/\0>\0"s, false},
        {"<\0s\0/\0>\0"s, false},
    };
    for (const auto& e : encodings) {
        SCOPED_TRACE(testing::PrintToString(e.bytes));
        EXPECT_EQ(
            ReadPlaylistSongs(e.bytes, PlaylistKind::Wpl, kBase, PlaylistDecoders{test::FromCp1252, whole}).has_value(),
            e.read);
    }
}

}  // namespace
}  // namespace veltra
