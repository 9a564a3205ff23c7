// XSPF, WPL and ASX files through ReadPL and the system's XmlLite: what the list and the hand-off file hold
// after a real file, in the encodings real files come in, and that a file which is not well-formed XML,
// declares a document type or nests without end changes nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "platform/Text.h"
#include "platform/XmlLiteWalker.h"
#include "playlist/Playlist.h"
#include "playlistfiles/PlaylistReader.h"
#include "playlistfiles/PlaylistWriter.h"

namespace veltra {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Starts with the byte order mark FF FE, then puts the low byte of each unit first: U+65E5 becomes
// E5 65. A wchar_t is one UTF-16 unit on Windows, so surrogate pairs need no special care.
std::string Utf16Le(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

class XmlFilesTest : public testing::Test {
protected:
    // The second song is current and alone in the hand-off file. This is the state that a refused
    // file has to leave as it was, and 2 can't be mistaken for the track 1 that a load sets.
    void SetUp() override {
        list.Append(L"old one", L"C:\\Old\\one.mp3");
        list.Append(L"old two", L"C:\\Old\\two.mp3");
        list.SetTNum(2);
        WriteBytes(writer.HandOffPath(), "C:\\Old\\two.mp3\r\n");
    }

    std::vector<std::wstring> Paths() const {
        std::vector<std::wstring> paths;
        for (const Entry& e : list.Entries()) paths.push_back(e.path);
        return paths;
    }

    // Reads the file and expects the list untouched: the old songs, the old current track, the old hand-off.
    void ExpectRefused(const std::string& name, const std::string& bytes) {
        SCOPED_TRACE(name);
        // The name is widened character by character, which is right for the ASCII names used
        // here.
        const std::wstring path = lists + std::wstring(name.begin(), name.end());
        WriteBytes(path, bytes);
        // Calls can follow one another in a test because a refusal leaves the state from the setup
        // in place for the next. A file taken by mistake would therefore make the later calls fail
        // too.
        EXPECT_FALSE(ReadPL(list, path, writer));
        EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"C:\\Old\\one.mp3", L"C:\\Old\\two.mp3"}));
        EXPECT_EQ(list.TNum(), 2u);
        EXPECT_EQ(ReadBytes(writer.HandOffPath()), "C:\\Old\\two.mp3\r\n");
    }

    // Members are built in this order: the folders come out of the scratch folder, and the writer
    // takes the program folder and the recorder.
    test::ScratchFolder temp;
    std::wstring program = temp.Folder(L"program");
    std::wstring lists = temp.Folder(L"lists");
    test::MessageRecorder messages;
    PlaylistWriter writer{program, messages};
    Playlist list;
};

TEST_F(XmlFilesTest, EachKindReplacesTheListAndIsHandedOver) {
    // The scratch folder's path isn't known until the test runs, so LISTS and ROOT at the start of
    // an expected path are replaced below. The inputs mix percent escapes, CDATA, character
    // references, tag names in varying case and three encodings. The ASX entry with two references
    // gives one song, from the first of them.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::wstring> paths;
    } cases[] = {
        {"mix.xspf",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>\n"
         "<track><location>file:///D:/Music/Caf%C3%A9.mp3</location></track>\n"
         "<track><title>&lt;B&gt;</title><location><![CDATA[Sub/b&c.mp3]]></location></track>\n"
         "<track><location>http://radio.example/a?x=1&amp;y=2</location></track>\n"
         "</trackList></playlist>\n",
         {L"D:\\Music\\Caf\u00e9.mp3", L"LISTSSub\\b&c.mp3", L"http://radio.example/a?x=1&y=2"}},
        {"library.wpl",
         "\xEF\xBB\xBF<?wpl version=\"1.0\"?>\r\n<smil>\r\n<head><meta name=\"Generator\" content=\"x\"/></head>\r\n"
         "<body><seq>\r\n<media src=\"..\\Music\\\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F.wma\"/>\r\n"
         "<media src=\"D:\\Music\\Rock &amp; Roll.mp3\" tid=\"{1}\"/>\r\n</seq></body>\r\n</smil>\r\n",
         {L"ROOTMusic\\\u041f\u0435\u0441\u043d\u044f.wma",
          L"D:\\Music\\Rock & Roll.mp3"}},  // ".." goes up from the lists
        {"radio.ASX",
         "<ASX VERSION=\"3.0\">\r\n<TITLE>Station</TITLE>\r\n<Entry><Ref HREF=\"mms://main.example/live\"/>"
         "<REF href=\"http://backup.example/live\"/></Entry>\r\n<ENTRY><ref Href=\"song.mp3\"/></ENTRY>\r\n</ASX>\r\n",
         {L"mms://main.example/live", L"LISTSsong.mp3"}},
        {"utf16.wpl",
         Utf16Le(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><smil><body><seq>"
                 L"<media src=\"C:\\\u65e5\u672c.mp3\"/></seq></body></smil>"),
         {L"C:\\\u65e5\u672c.mp3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = lists + std::wstring(c.name, c.name + std::strlen(c.name));
        WriteBytes(path, c.bytes);
        // Each case starts from a list with one old song, so a load that appended instead of
        // replacing would show up in the comparison.
        list.PlClear();
        list.Append(L"old", L"C:\\Old\\one.mp3");
        ASSERT_TRUE(ReadPL(list, path, writer));
        std::vector<std::wstring> expected;
        for (const std::wstring& p : c.paths) {
            // The prefix is cut off by its length, 5 for LISTS and 4 for ROOT, and the rest is
            // joined to a folder that ends in a backslash. "LISTSsong.mp3" becomes song.mp3 in the
            // lists folder.
            expected.push_back(p.starts_with(L"LISTS")  ? lists + p.substr(5)
                               : p.starts_with(L"ROOT") ? temp.Path() + p.substr(4)
                                                        : p);
        }
        EXPECT_EQ(Paths(), expected);
        EXPECT_EQ(list.TNum(), 1u);
        std::string handOff;
        for (const std::wstring& p : expected) {
            std::string line;
            // The hand-off file is in the code page. A path that doesn't fit, such as the Japanese
            // one under a Western code page, is expected in its best-fit form, and the load still
            // succeeds.
            if (!platform::TryToAnsi(p, line)) platform::ToAnsiBestFit(p, line);
            handOff += line + "\r\n";
        }
        EXPECT_EQ(ReadBytes(writer.HandOffPath()), handOff);
    }
    // Writing a best-fit name to the hand-off file shows the user no message.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(XmlFilesTest, FilesThatAreNotWellFormedChangeNothing) {
    // A well-formed playlist with two songs. The cuts below are taken from it, so the missing end
    // is the one thing wrong with them, and most leave a complete first song that must not reach
    // the list.
    const std::string good =
        "<?xml version=\"1.0\"?><playlist><trackList><track><location>a.mp3</location></track>"
        "<track><location>b.mp3</location></track></trackList></playlist>";
    // The two closing tags at the end are 12 and 11 characters long. Dropping 20 of these 23
    // leaves "</t", a tag broken off after its first letter.
    ExpectRefused("truncated.xspf", good.substr(0, good.size() - 20));
    // Ends in "</lo", inside the end tag of the first location, before any track is complete.
    ExpectRefused("cut-in-tag.xspf", good.substr(0, good.find("</location>") + 4));
    // Each element has an end tag, but body is closed before the seq inside it.
    ExpectRefused("mismatched.wpl", "<smil><body><seq><media src=\"a.mp3\"/></body></seq></smil>");
    // The ampersand in the address starts a reference, and "&b=2" isn't one. Written as &amp; the
    // same address would be well-formed.
    ExpectRefused("bare-amp.asx", "<asx><entry><ref href=\"http://x/?a=1&b=2\"/></entry></asx>");
    // Each element is well-formed by itself, but a document has exactly one root.
    ExpectRefused("two-roots.wpl", "<smil/><smil/>");
    // Cut right after an end tag, and inside a text: Wine's XmlLite closes what is open and reports a clean
    // end, Windows' an error; the root's end tag is not in the file either way.
    ExpectRefused("cut-after-end-tag.xspf", good.substr(0, good.find("</trackList>") + 12));
    // Keeps three characters of the second name, so the file ends in "b.m" with its location,
    // track and root still open.
    ExpectRefused("cut-in-text.xspf", good.substr(0, good.find("b.mp3") + 3));
    ExpectRefused("cut-after-end-tag-utf16.xspf",
                  Utf16Le(L"<playlist><trackList><track><location>a.mp3</location></track></trackList>"));
    // The file does end in </smil>, but that tag closes the inner element of the same name and the
    // root stays open. Finding the root's name in the last end tag is therefore no proof that the
    // document is complete.
    ExpectRefused("inner-of-the-roots-name.wpl", "<smil><body><seq><media src=\"a.mp3\"/></seq></body><smil></smil>");
    // The root is closed here, so the check can't stop at the root's end tag: what follows it has
    // to be well-formed too.
    ExpectRefused("comment-left-open.asx", "<asx><entry><ref href=\"a.mp3\"/></entry></asx><!-- cut");
    // These lines would do as a text playlist. The kind comes from the extension, so they are read
    // as XML and refused.
    ExpectRefused("text.xspf", "file:///C:/a.mp3\r\nfile:///C:/b.mp3\r\n");
    ExpectRefused("empty.asx", "");
    // The bytes FF and FE don't occur in UTF-8, which is the encoding the file declares.
    ExpectRefused("bad-utf8.xspf",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><playlist><trackList><track><location>C:\\\xFF\xFE"
                  "x.mp3</location></track></trackList></playlist>");
    ExpectRefused("unknown-encoding.wpl",
                  "<?xml version=\"1.0\" encoding=\"x-no-such-encoding\"?><smil><body><seq>"
                  "<media src=\"a.mp3\"/></seq></body></smil>");
}

// After its root a document may hold comments, processing instructions and white space; in UTF-16 too.
TEST_F(XmlFilesTest, WhatMayFollowTheRootIsTaken) {
    // The first file also has a space before the closing bracket of its root's end tag, which XML
    // allows. The second has an empty root, so a playlist without songs is still a valid file.
    const struct {
        std::string name;
        std::string bytes;
    } files[] = {
        {"trailing.xspf",
         "<playlist><trackList><track><location>a.mp3</location></track></trackList></playlist >\r\n"
         "<!-- saved by hand --> <?done?>\n\n"},
        {"empty-root-then-comment.asx", "<asx/><!-- nothing -->"},
        {"trailing-utf16.wpl", Utf16Le(L"<smil><body><seq><media src=\"a.mp3\"/></seq></body></smil>\r\n<!-- x -->")},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::wstring path = lists + std::wstring(file.name.begin(), file.name.end());
        WriteBytes(path, file.bytes);
        EXPECT_TRUE(ReadPL(list, path, writer));
    }
    // One song, although two of the files name a.mp3: each load replaces the list, and this is
    // what the last file left.
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{lists + L"a.mp3"}));
}

TEST_F(XmlFilesTest, DocumentTypesAndEndlessNestingAreRefused) {
    // Each entity stands for ten of the one before it, so lol9 would expand to 10^9 copies of
    // "lol", about 3 GB of text from a file of a few hundred bytes.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    laughs += "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n";
    for (int i = 2; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&lol" + std::to_string(i - 1) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<playlist><trackList><track><location>&lol9;</location></track></trackList></playlist>\n";
    ExpectRefused("laughs.xspf", laughs);
    // Here the document type is outside the file. The body is an ordinary playlist, so the
    // declaration is the reason for the refusal.
    ExpectRefused("external.wpl",
                  "<!DOCTYPE smil SYSTEM \"http://example.invalid/smil.dtd\"><smil><body><seq>"
                  "<media src=\"a.mp3\"/></seq></body></smil>");

    // The document is well-formed and its one song comes before the nesting. It is refused for
    // depth alone, and the song already passed must not reach the list.
    std::string deep = "<playlist><trackList><track><location>a.mp3</location></track>";
    for (int i = 0; i < 100000; ++i) deep += "<x>";
    for (int i = 0; i < 100000; ++i) deep += "</x>";
    deep += "</trackList></playlist>";
    ExpectRefused("deep.xspf", deep);

    // Nesting within the bound is an ordinary file.
    std::string fine = "<playlist><trackList>";
    // The playlist and trackList elements count towards the depth as well. With the bound at 256
    // this makes 246 + 2 = 248 levels. The song follows the nested elements, which shows that
    // unknown elements are skipped and reading goes on after them.
    for (unsigned i = 0; i < platform::kXmlMaxDepth - 10; ++i) fine += "<x>";
    for (unsigned i = 0; i < platform::kXmlMaxDepth - 10; ++i) fine += "</x>";
    fine += "<track><location>a.mp3</location></track></trackList></playlist>";
    WriteBytes(lists + L"fine.xspf", fine);
    EXPECT_TRUE(ReadPL(list, lists + L"fine.xspf", writer));
    EXPECT_EQ(Paths(), std::vector<std::wstring>{lists + L"a.mp3"});
}

// The walker's own limits at their edges, on the system's parser itself: 256 elements nested is a document,
// 257 is not; a document type declaration is refused in every form, even one that declares nothing, and
// with it nothing is walked past it.
TEST(XmlWalkerLimits, DepthAndDocumentTypesAtTheirEdges) {
    // Counts elements as they start, which shows how much of a document the walker passed on.
    struct Counter : XmlHandler {
        int elements = 0;
        void StartElement(std::wstring_view, std::span<const XmlAttribute>) override { ++elements; }
        void Text(std::wstring_view) override {}
        void EndElement() override {}
    };
    // Builds one chain of nested elements, so the depth is also the number of elements. The prolog
    // goes in front unchanged.
    const auto nested = [](int depth, const std::string& prolog = "") {
        std::string xml = prolog;
        for (int i = 0; i < depth; ++i) xml += "<x>";
        for (int i = 0; i < depth; ++i) xml += "</x>";
        return xml;
    };
    // The bound is on depth, not on the number of elements. Two chains of 255 side by side in one
    // root reach a depth of 256 with 1 + 255 + 255 = 511 elements, and pass. This also shows that
    // the depth goes down again when elements end.
    const struct {
        const char* name;
        std::string bytes;
        bool walked;
        int elements;  // seen when walked
    } cases[] = {
        {"one element", nested(1), true, 1},
        {"255 deep", nested(255), true, 255},
        {"256 deep, the bound", nested(256), true, 256},
        {"257 deep", nested(257), false, 0},
        {"256 deep twice, side by side", "<r>" + nested(255) + nested(255) + "</r>", true, 511},
        {"a declaration alone", nested(1, "<?xml version=\"1.0\"?>"), true, 1},
        {"a document type that declares nothing", nested(1, "<!DOCTYPE x>"), false, 0},
        {"an empty internal subset", nested(1, "<!DOCTYPE x []>"), false, 0},
        {"an external one", nested(1, "<!DOCTYPE x SYSTEM \"x.dtd\">"), false, 0},
        {"one entity, never used", nested(1, "<!DOCTYPE x [<!ENTITY e \"e\">]>"), false, 0},
    };
    for (const auto& c : cases) {
        // A new counter for each document, so the counts don't add up over the cases.
        Counter counter;
        EXPECT_EQ(platform::WalkXml(c.bytes, counter), c.walked) << c.name;
        // A refused document may have passed on some elements before the walker stopped, so the
        // count is compared for accepted ones only. The 0 in the refused rows isn't checked.
        if (c.walked) {
            EXPECT_EQ(counter.elements, c.elements) << c.name;
        }
    }
}

}  // namespace
}  // namespace veltra
