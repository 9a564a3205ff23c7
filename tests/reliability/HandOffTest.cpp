// The hand-off file under a second process that reads it while the playlist rewrites it: the player must
// only ever see one complete list, never a torn or an empty one.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ConcurrentReader.h"
#include "support/Bytes.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "platform/Files.h"
#include "playlistfiles/PlaylistWriter.h"

namespace veltra::reliability {
namespace {

// Lists of different lengths whose lines all differ, so that a read mixing two versions matches none.
struct Version {
    Playlist list;
    std::string bytes;  // what the hand-off file holds after writing it
};

std::vector<Version> MakeVersions(std::size_t count) {
    std::vector<Version> versions(count);
    for (std::size_t v = 0; v < count; ++v) {
        const std::size_t length = 1 + (v * 7) % 23;
        for (std::size_t s = 0; s < length; ++s) {
            const std::string path = "D:\\Music\\Version " + std::to_string(v) + "\\Song " + std::to_string(s) + ".mp3";
            versions[v].list.Append(L"t", std::wstring(path.begin(), path.end()));
            versions[v].bytes += path + "\r\n";
        }
    }
    return versions;
}

// The identity of the file now at path: a replace gives a new one, a rewrite in place keeps it.
ULONGLONG FileIdentity(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

std::string Printable(const std::string& bytes) {
    std::string out;
    for (char c : bytes.substr(0, 400))
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n\n") : std::string(1, c);
    return out;
}

// Every content the reader saw is one of the versions written.
void ExpectOnlyWholeVersions(const ReaderReport& report, const std::vector<Version>& versions) {
    std::set<std::string> whole;
    for (const Version& v : versions) whole.insert(v.bytes);
    for (const auto& [content, count] : report.contents) {
        EXPECT_TRUE(whole.count(content))
            << count << " read(s) of " << content.size() << " bytes matching no complete version:\n"
            << Printable(content);
    }
}

struct WriteFigures {
    std::size_t writes = 0;
    std::size_t failed = 0;
    std::size_t inPlace = 0;
    std::string lastWritten;
};

// Writes the versions round after round as fast as possible.
WriteFigures WriteRounds(PlaylistWriter& writer, const std::vector<Version>& versions, std::size_t writes) {
    WriteFigures figures;
    const std::wstring target = writer.HandOffPath();
    ULONGLONG identity = FileIdentity(target);
    for (std::size_t i = 0; i < writes; ++i) {
        const Version& version = versions[i % versions.size()];
        ++figures.writes;
        if (!writer.WritePL(version.list, target, 1)) {
            ++figures.failed;
            continue;
        }
        figures.lastWritten = version.bytes;
        const ULONGLONG now = FileIdentity(target);
        if (now == identity) ++figures.inPlace;
        identity = now;
    }
    return figures;
}

// Each test writes in a fresh folder of its own.
class HandOff : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()) << "no scratch folder"; }

    test::ScratchFolder scratch_;
    const std::wstring folder_ = scratch_.Path();
};

TEST_F(HandOff, ReaderInATightLoopOnlySeesWholeLists) {
    const std::vector<Version> versions = MakeVersions(40);
    test::MessageRecorder messages;
    PlaylistWriter writer(folder_, messages);
    ASSERT_TRUE(writer.WritePL(versions.back().list, writer.HandOffPath(), 1));

    ConcurrentReader reader;
    ASSERT_TRUE(reader.Start(writer.HandOffPath(), ConcurrentReader::Mode::Loop));
    const WriteFigures figures = WriteRounds(writer, versions, 600);
    const ReaderReport report = reader.Stop();

    std::printf(
        "[ figures  ] %zu writes, %zu failed, %zu rewritten in place; reader: %lu reads, %lu failed opens, "
        "%zu distinct contents\n",
        figures.writes, figures.failed, figures.inPlace, report.reads, report.failedOpens, report.contents.size());
    EXPECT_EQ(figures.failed, 0u);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_GT(report.reads, 100u) << "the reader must overlap the writes to prove anything";
    EXPECT_GT(report.contents.size(), 10u) << "the reader saw too few of the versions";
    ExpectOnlyWholeVersions(report, versions);
    EXPECT_EQ(test::ReadBytes(writer.HandOffPath()), figures.lastWritten);
    EXPECT_EQ(test::FilesIn(folder_), std::vector<std::wstring>{L"playlist.txt"}) << "a temporary file was left behind";
}

TEST_F(HandOff, ReaderHoldingTheFileWithoutDeleteSharing) {
    // Windows, and Wine likewise, refuse to replace a file that is open. A reader that keeps it open
    // longer than the writer waits gets it rewritten in place. Each write either succeeds or says so
    // once.
    const std::vector<Version> versions = MakeVersions(40);
    test::MessageRecorder messages;
    PlaylistWriter writer(folder_, messages);
    ASSERT_TRUE(writer.WritePL(versions.back().list, writer.HandOffPath(), 1));

    ConcurrentReader holder;
    ASSERT_TRUE(holder.Start(writer.HandOffPath(), ConcurrentReader::Mode::Hold, 3000));
    const WriteFigures figures = WriteRounds(writer, versions, 40);
    const ReaderReport report = holder.Stop();

    // A rewrite in place can be caught half done by a read that starts at that moment; the old list
    // is never lost, though: no read is empty, and the file ends whole.
    std::set<std::string> whole;
    for (const Version& v : versions) whole.insert(v.bytes);
    unsigned long torn = 0;
    for (const auto& [content, count] : report.contents) {
        EXPECT_FALSE(content.empty()) << count << " empty read(s)";
        if (!whole.count(content)) torn += count;
    }
    std::printf(
        "[ figures  ] %zu writes, %zu failed, %zu rewritten in place; holder: %lu reads, %lu failed opens, "
        "%lu caught a rewrite in place half done\n",
        figures.writes, figures.failed, figures.inPlace, report.reads, report.failedOpens, torn);
    EXPECT_EQ(messages.shown.size(), figures.failed) << "every failed write is reported once";
    for (const std::wstring& text : messages.shown) EXPECT_EQ(text, L"Unable to write Playlist!");
    EXPECT_GT(figures.inPlace, 0u) << "the holder never blocked a replace; the in-place path went untested";
    EXPECT_GT(report.reads, 10u);
    EXPECT_EQ(test::ReadBytes(writer.HandOffPath()), figures.lastWritten);
    EXPECT_EQ(test::FilesIn(folder_), std::vector<std::wstring>{L"playlist.txt"}) << "a temporary file was left behind";
}

}  // namespace
}  // namespace veltra::reliability
