// Hostile XSPF, WPL and ASX files loaded through File/Open of the real program under Wine: entities that
// would expand to gigabytes, 50 MB that turn out broken at the very end, nesting a million deep, a file cut
// short, and encodings that lie. Each time the program keeps answering, its memory stays in proportion to the
// file, and the list, the current track's hand-off and the titles on the screen stay as they were.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"
#include "ProcessCounts.h"

namespace veltra::reliability {
namespace {

using namespace std::chrono_literals;
using test::Program;
using test::ScratchFolder;

bool Responds(const Program& program, std::chrono::milliseconds timeout) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(program.Window(), WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeout.count()),
                               &result) != 0;
}

struct HostileXml {
    std::string name;
    std::string bytes;
};

std::string Utf16Le(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

std::vector<HostileXml> HostileFiles() {
    std::vector<HostileXml> files;
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += (i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";");
        laughs += "\">\n";
    }
    laughs += "]>\n<playlist><trackList><track><location>&lol9;</location></track></trackList></playlist>\n";
    files.push_back({"laughs.xspf", laughs});

    // 50 MB of tracks that the reader walks to the end, where the document turns out cut short.
    std::string big = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\"><trackList>\n";
    big.reserve(52u << 20);
    char track[160];
    for (std::size_t i = 0; big.size() < (50u << 20); ++i) {
        std::snprintf(track, sizeof track,
                      "<track><location>file:///D:/Music/Artist%%20%03zu/Song%%20%07zu.mp3</location></track>\n",
                      i % 1000, i);
        big += track;
    }
    big += "</trackList";
    files.push_back({"fifty-megabytes.xspf", std::move(big)});

    std::string deep = "<smil><body><seq><media src=\"a.mp3\"/>";
    for (int i = 0; i < 1000000; ++i) deep += "<x>";
    for (int i = 0; i < 1000000; ++i) deep += "</x>";
    deep += "</seq></body></smil>";
    files.push_back({"deep.wpl", std::move(deep)});

    files.push_back(
        {"truncated.asx", "<ASX VERSION=\"3.0\"><Entry><Ref HREF=\"mms://x.example/a\"/></Entry><Entry><Ref HR"});
    // Windows-1252 bytes in a document that says nothing of its encoding, so is UTF-8.
    files.push_back({"cp1252.asx", "<asx><entry><ref href=\"D:\\Music\\Caf\xE9.mp3\"/></entry></asx>"});
    // A UTF-16 byte-order mark before UTF-8 text, and UTF-16 text that declares UTF-8.
    files.push_back({"mark-lies.wpl", "\xFF\xFE<smil><body><seq><media src=\"a.mp3\"/></seq></body></smil>"});
    files.push_back({"declaration-lies.xspf",
                     Utf16Le("<?xml version=\"1.0\" encoding=\"UTF-8\"?><playlist><trackList><track><location>a.mp3"
                             "</location></track></trackList></playlist>")
                         .substr(2)});
    files.push_back({"unknown-encoding.xspf",
                     "<?xml version=\"1.0\" encoding=\"x-made-up\"?><playlist><trackList><track><location>a.mp3"
                     "</location></track></trackList></playlist>"});
    return files;
}

// Loads a playlist that is listed as `titles` and waits for its hand-off; the hand-off's bytes, nothing when
// the list or the hand-off did not come.
std::optional<std::string> LoadAndHandOver(Program& program, const std::wstring& list,
                                           const std::vector<std::wstring>& titles) {
    program.LoadThroughDialog(list);
    if (!program.WaitForTitles(titles)) return std::nullopt;
    if (!test::WaitUntil([&] { return test::ReadBytes(program.HandOff()).has_value(); })) return std::nullopt;
    return test::ReadBytes(program.HandOff());
}

TEST(HostileXml, NothingHangsMemoryStaysBoundedAndTheListIsKept) {
    ScratchFolder lists;
    const std::wstring good = lists.Path() + L"good.m3u";
    test::WriteBytes(good, "D:\\Music\\One.mp3\r\nD:\\Music\\Two.mp3\r\nD:\\Music\\Three.mp3\r\n");
    const std::vector<std::wstring> titles = {L"One", L"Two", L"Three"};

    for (const HostileXml& file : HostileFiles()) {
        SCOPED_TRACE(file.name);
        const std::wstring path = lists.Path() + std::wstring(file.name.begin(), file.name.end());
        test::WriteBytes(path, file.bytes);

        // A fresh program for each file, so that its peak memory belongs to this file alone.
        ScratchFolder folder;
        Program program(folder.Path());
        ASSERT_TRUE(program.Started());
        const auto handOff = LoadAndHandOver(program, good, titles);
        ASSERT_TRUE(handOff);
        ASSERT_TRUE(Responds(program, 10s));
        const std::size_t before = WorkingSet(program.Pid());

        const auto start = std::chrono::steady_clock::now();
        program.LoadThroughDialog(path);
        ASSERT_TRUE(Responds(program, 120s)) << "the program hangs after the load";
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(program.Running()) << "the program ended";

        EXPECT_EQ(program.Titles(), titles);
        EXPECT_EQ(test::ReadBytes(program.HandOff()), handOff);
        const std::size_t peak = PeakWorkingSet(program.Pid());
        const std::size_t growth = peak - std::min(peak, before);
        std::printf("[ figures  ] %-22s %9zu bytes, refused in %.2f s, peak working set %zu MB, growth %zu MB\n",
                    file.name.c_str(), file.bytes.size(), seconds, peak >> 20, growth >> 20);
        EXPECT_LE(growth, 3 * file.bytes.size() + (100u << 20)) << "memory out of proportion";
    }
}

// Playlists cut short: right after an end tag, and inside a text. Wine's XmlLite closes the elements left
// open and reports a clean end where Windows' reports an error; either way the file is not well-formed and
// the list, the hand-off file and the titles stay as they were. The files whole load.
TEST(HostileXml, FilesCutShortLeaveTheListAsItWas) {
    const struct {
        std::string name;
        std::string whole;
        std::string afterEndTag;  // where the cut right after an end tag falls
        std::string inText;       // and the one inside a text
        std::vector<std::wstring> titles;
    } kinds[] = {
        {"list.xspf",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">"
         "<trackList><track><location>file:///D:/Music/Alpha.mp3</location></track>"
         "<track><location>file:///D:/Music/Beta.mp3</location></track></trackList></playlist>\n",
         "</trackList>",
         "Bet",
         {L"Alpha", L"Beta"}},
        {"list.wpl",
         "<?wpl version=\"1.0\"?>\n<smil><head><title>Mix</title></head><body><seq>"
         "<media src=\"D:\\Music\\Alpha.mp3\"/><media src=\"D:\\Music\\Beta.mp3\"/></seq></body></smil>\n",
         "</seq></body>",
         "<title>Mi",
         {L"Alpha", L"Beta"}},
        {"list.asx",
         "<asx version=\"3.0\"><title>Mix</title><entry><ref href=\"D:\\Music\\Alpha.mp3\"/></entry>"
         "<entry><ref href=\"D:\\Music\\Beta.mp3\"/></entry></asx>\n",
         "</entry><entry><ref href=\"D:\\Music\\Beta.mp3\"/></entry>",
         "<title>Mi",
         {L"Alpha", L"Beta"}},
    };

    ScratchFolder lists;
    const std::wstring good = lists.Path() + L"good.m3u";
    test::WriteBytes(good, "D:\\Music\\One.mp3\r\nD:\\Music\\Two.mp3\r\n");
    const std::vector<std::wstring> titles = {L"One", L"Two"};
    ScratchFolder folder;
    Program program(folder.Path());
    ASSERT_TRUE(program.Started());
    const auto handOff = LoadAndHandOver(program, good, titles);
    ASSERT_TRUE(handOff);

    for (const auto& kind : kinds) {
        const std::size_t afterEndTag = kind.whole.find(kind.afterEndTag);
        const std::size_t inText = kind.whole.find(kind.inText);
        ASSERT_NE(afterEndTag, std::string::npos);
        ASSERT_NE(inText, std::string::npos);
        const std::string cuts[] = {kind.whole.substr(0, afterEndTag + kind.afterEndTag.size()),
                                    kind.whole.substr(0, inText + kind.inText.size())};
        for (const std::string& cut : cuts) {
            SCOPED_TRACE(cut);
            const std::wstring path = lists.Path() + L"cut-" + std::wstring(kind.name.begin(), kind.name.end());
            test::WriteBytes(path, cut);
            program.LoadThroughDialog(path);
            ASSERT_TRUE(Responds(program, 10s));
            EXPECT_EQ(program.Titles(), titles);
            EXPECT_EQ(test::ReadBytes(program.HandOff()), handOff);
        }
    }
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::wstring path = lists.Path() + std::wstring(kind.name.begin(), kind.name.end());
        test::WriteBytes(path, kind.whole);
        program.LoadThroughDialog(path);
        EXPECT_TRUE(program.WaitForTitles(kind.titles)) << "the whole file loads";
        program.LoadThroughDialog(good);
        ASSERT_TRUE(program.WaitForTitles(titles));
    }
}

}  // namespace
}  // namespace veltra::reliability
