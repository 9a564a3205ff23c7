// Reading [Player] Name out of Playlist.dat's bytes. One table of files: each is read here with stand-in
// code pages (Latin-1 for ANSI, UTF-8), and under Windows also written to a real file and read both by the
// system's GetPrivateProfileStringW and as a tick reads it, which must agree on every case.

#include "tracking/IniText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "platform/Files.h"
#include "platform/Text.h"
#endif

namespace veltra::tracking {
namespace {

using namespace std::string_literals;

// Maps each byte to the character of the same number, which is all Latin-1 is, so no input can
// fail and the length stays the same.
std::wstring Latin1(std::string_view bytes) {
    std::wstring text;
    for (const char c : bytes) {
        // The step through unsigned char matters where char is signed: \xE9 is then -23 and would
        // widen to 0xFFE9 instead of 0x00E9.
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return text;
}

// Enough UTF-8 for the table: one, two and three bytes, well formed.
std::wstring Utf8(std::string_view bytes) {
    std::wstring text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The first byte alone tells the length: below 0x80 one byte, below 0xE0 two, otherwise
        // three. A stray continuation byte would count as the start of two, so rows have to be
        // well formed.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        // Keeps only the payload bits of the first byte. For the euro sign, E2 82 AC, that is 2;
        // the loop then makes it 0x82 and finally 0x20AC.
        unsigned code = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
        // The second condition stops at the end of the bytes, so a sequence cut short is not read
        // past its end.
        for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k) {
            code = code << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        // Three bytes carry at most 4 + 6 + 6 = 16 bits, so the code fits even a 16-bit wchar_t
        // and needs no surrogate pair.
        text.push_back(static_cast<wchar_t>(code));
        i += length;
    }
    return text;
}

// Writes the byte order mark first and then two bytes per unit. A row that wants a file without
// the mark drops it with substr(2).
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // The bytes are split by shifting, not copied from memory, so the result does not depend
        // on the machine's own byte order: 0x041F becomes 1F 04 in little endian and 04 1F in big
        // endian.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The round brackets choose the constructor from a count and a character; braces would select the
// one from a list of characters.
std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

// The bytes are a std::string because some rows hold a NUL. Such a row needs the s suffix on its
// literal, or the string would end at the first NUL and the row would test something shorter.
struct Case {
    const char* what;
    std::string bytes;
    std::wstring value;
};

std::vector<Case> Cases() {
    // The running alphabet makes a cut at the wrong place visible: 254 letters end in t, 253 in s.
    const std::string letters300 = [] {
        std::string text;
        for (int i = 0; i < 300; ++i) {
            text += static_cast<char>('a' + i % 26);
        }
        return text;
    }();
    // Copying char by char into wide characters is right here only because the letters are all
    // ASCII.
    const std::wstring wide300(letters300.begin(), letters300.end());
    // Quotes and the length limit interact: 253 quoted letters come back whole, 254 come back as
    // 253, and 255 as 254. When adding rows, remember that a hex escape swallows any hex digits
    // after it, so \xE9 must not be followed directly by a letter from a to f or a digit.
    return {
        {"CR LF", "[Player]\r\nName=Bench Player\r\n", L"Bench Player"},
        {"LF", "[Player]\nName=Bench Player\n", L"Bench Player"},
        {"CR alone ends a line too", "[Player]\rName=Bench Player\r", L"Bench Player"},
        {"no line end after the last line", "[Player]\r\nName=Bench Player", L"Bench Player"},
        {"names in any case", "[pLAYER]\r\nnAME=Bench", L"Bench"},
        {"spaces and tabs around names and value", "  [ \tPlayer  ]  \r\n\t Name \t=  \t Bench Player \t \r\n",
         L"Bench Player"},
        {"blank lines and other keys around", "\r\n[Player]\r\n\r\n   \r\nVolume=3\r\nName=Bench\r\n\r\nSkin=x\r\n",
         L"Bench"},
        {"double quotes dropped, spaces inside kept", "[Player]\r\nName=\"  Bench Player \"", L"  Bench Player "},
        {"single quotes dropped", "[Player]\r\nName='Bench'", L"Bench"},
        {"quotes that do not match stay", "[Player]\r\nName=\"Bench'", L"\"Bench'"},
        {"a lone quote stays", "[Player]\r\nName=\"", L"\""},
        {"two quotes are an empty value", "[Player]\r\nName=\"\"", L""},
        {"quotes inside stay", "[Player]\r\nName=a \"b\" c", L"a \"b\" c"},
        {"only one pair goes", "[Player]\r\nName=\"\"Bench\"\"", L"\"Bench\""},
        {"'=' inside the value", "[Player]\r\nName=a=b", L"a=b"},
        {"empty value", "[Player]\r\nName=\r\n", L""},
        {"key without '=' reads empty, and hides later ones", "[Player]\r\nName\r\nName=Later", L""},
        {"the first of two keys", "[Player]\r\nName=First\r\nName=Second", L"First"},
        {"keys that only begin like it", "[Player]\r\nNames=1\r\nName2=2\r\nNam=3\r\nName=Bench", L"Bench"},
        {"comment lines", ";Name=x\r\n[Player]\r\n;Name=Old\r\n; Name=Old\r\nName=New", L"New"},
        {"a commented header opens nothing", "[Other]\r\n;[Player]\r\nName=Wrong\r\n[Player]\r\nName=Right", L"Right"},
        {"'#' is no comment sign, and names no key", "[Player]\r\n#Name=Hash\r\nName=Plain", L"Plain"},
        {"text after the header's bracket", "[Player] ; the player\r\nName=Bench", L"Bench"},
        {"a header runs to the last bracket", "[Player]x]\r\nName=Wrong\r\n[Player]\r\nName=Right", L"Right"},
        {"a header without its bracket is an ordinary line", "[Player]\r\n[Broken\r\nName=Bench", L"Bench"},
        {"no header at all", "[Player\r\nName=Bench", L""},
        {"the key in another section", "[Other]\r\nName=Wrong\r\n[Player]\r\nTitle=Bench", L""},
        {"the key before any section", "Name=Wrong\r\n[Player]\r\n", L""},
        {"a section that only begins like it", "[Players]\r\nName=Wrong\r\n[Play]\r\nName=Wrong", L""},
        {"an empty section name", "[]\r\nName=Wrong", L""},
        {"the first of two sections, which has the key", "[Player]\r\nName=First\r\n[player]\r\nName=Second", L"First"},
        {"the first of two sections, without the key", "[Player]\r\nVolume=3\r\n[Player]\r\nName=Second", L""},
        {"no [Player] section", "[Other]\r\nName=Wrong", L""},
        {"empty file", "", L""},
        {"254 characters of a longer value", "[Player]\r\nName=" + letters300, wide300.substr(0, 254)},
        {"exactly 254 characters", "[Player]\r\nName=" + letters300.substr(0, 254), wide300.substr(0, 254)},
        {"253 characters in quotes", "[Player]\r\nName=\"" + letters300.substr(0, 253) + "\"", wide300.substr(0, 253)},
        {"254 characters in quotes lose their last one", "[Player]\r\nName=\"" + letters300.substr(0, 254) + "\"",
         wide300.substr(0, 253)},
        {"255 characters in quotes: the first 254", "[Player]\r\nName=\"" + letters300.substr(0, 255) + "\"",
         wide300.substr(0, 254)},
        {"the length counts after trimming",
         "[Player]\r\nName=" + Repeat(' ', 100) + letters300.substr(0, 200) + Repeat(' ', 100), wide300.substr(0, 200)},
        {"a NUL ends the value", "[Player]\r\nName=Bench\0Player\r\n"s, L"Bench"},
        {"a NUL ends a name", "[Player\0x]\r\nName\0x=Bench\r\n"s, L"Bench"},
        {"^Z at the end counts as space", "[Player]\r\nName=Bench\x1a", L"Bench"},
        {"ANSI", "[Player]\r\nName=Caf\xE9 \xC4rger", L"Caf\u00e9 \u00c4rger"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Player]\r\nName=Caf\xC3\xA9 \xE2\x82\xAC", L"Caf\u00e9 \u20ac"},
        {"UTF-8 without a mark reads as ANSI", "[Player]\r\nName=Caf\xC3\xA9", L"Caf\u00c3\u00a9"},
        {"the UTF-8 mark alone", "\xEF\xBB\xBF", L""},
        {"UTF-16 LE with its mark", Utf16(u"[Player]\r\nName=\u041f\u043b\u0435\u0435\u0440 \u00e9\r\n", false),
         L"\u041f\u043b\u0435\u0435\u0440 \u00e9"},
        {"UTF-16 BE with its mark", Utf16(u"[Player]\r\nName=\u041f\u043b\u0435\u0435\u0440\r\n", true),
         L"\u041f\u043b\u0435\u0435\u0440"},
        {"UTF-16 LE with an odd last byte", Utf16(u"[Player]\r\nName=Bench\r\n", false) + "x", L"Bench"},
        {"UTF-16 LE without a mark reads as ANSI and finds nothing", Utf16(u"[Player]\r\nName=Bench", false).substr(2),
         L""},
    };
}

TEST(IniText, PlayerNameAsTheProfileFunctionsReadIt) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The two decoders have the same signature, so swapping them would still compile: ANSI
        // goes first, UTF-8 second. The row with C3 A9 and no mark would notice, as it expects two
        // characters.
        EXPECT_EQ(IniValue(c.bytes, L"Player", L"Name", Latin1, Utf8), c.value);
    }
}

TEST(IniText, OtherSectionsAndKeys) {
    const std::string file = "Top=level\r\n[Player]\r\nName=Bench\r\n[Skin]\r\nFile = \"blue.bmp\"\r\n";
    // The line has spaces around its equals sign and quotes around its value; both must be gone
    // from the result.
    EXPECT_EQ(IniValue(file, L"Skin", L"File", Latin1, Utf8), L"blue.bmp");
    EXPECT_EQ(IniValue(file, L" skin ", L" FILE ", Latin1, Utf8), L"blue.bmp") << "names asked for are trimmed";
    EXPECT_EQ(IniValue(file, L"", L"Top", Latin1, Utf8), L"level") << "the section before the first header";
    // Name exists, but under [Player]: a search has to stay within its own section and not run on
    // through the file.
    EXPECT_EQ(IniValue(file, L"Skin", L"Name", Latin1, Utf8), L"");
}

#ifdef _WIN32

// Every case as a real file: the system's profile function and the tick's own reading give the same value.
TEST(IniText, SameAsGetPrivateProfileStringOnRealFiles) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps two test runs at the same time out of each other's files. GetTempPathW
    // ends its path with a backslash, so none is added before the name.
    const std::wstring folder = std::wstring(temp) + L"veltra-ini-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    // A folder that is already there is accepted, since a fatal assertion in the loop returns
    // before the clean-up and can leave one behind.
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    // The expected ANSI values hold only for the Western code page. Under any other, the test
    // still compares the two readers with each other.
    const bool westernCodePage = GetACP() == 1252;
    int number = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // A file of its own for each case: the profile functions keep files they have read.
        const std::wstring path = folder + L"Playlist" + std::to_wstring(++number) + L".dat";
        HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        // The size comes from the string, not from a search for a terminator, so rows with a NUL
        // reach the disk whole.
        WriteFile(file, c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &written, nullptr);
        // The file was opened without sharing, so it must be closed before either reader can open
        // it.
        CloseHandle(file);

        // Room for 254 characters and the terminator, which is where the 254 in the table comes
        // from.
        wchar_t buffer[255] = {};
        // The full path is needed: a bare file name would be looked for in the Windows folder. The
        // empty default makes a missing key read as empty.
        const DWORD copied = GetPrivateProfileStringW(L"Player", L"Name", L"", buffer, 255, path.c_str());
        const std::wstring system(buffer, copied);
        std::string bytes;
        ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
        EXPECT_EQ(IniValue(bytes, L"Player", L"Name", platform::FromAnsi, platform::FromUtf8), system);
        if (westernCodePage) {
            EXPECT_EQ(system, c.value) << "the table's Latin-1 stands for code page 1252 here";
        }
        DeleteFileW(path.c_str());
    }
    // RemoveDirectoryW takes only an empty folder, hence the deletion of each file inside the
    // loop.
    RemoveDirectoryW(folder.c_str());

    // No file: empty, as the system gives it.
    std::string bytes;
    EXPECT_FALSE(platform::ReadWholeFile(folder + L"missing.dat", bytes));
}

#endif

}  // namespace
}  // namespace veltra::tracking
