/*
 * Checks the tag reader against audio files built byte by byte. Most tests write a file into the
 * fixture's folder, tag it with TagLib where needed, and compare what ReadSongTags returns; others
 * pass the bytes straight to ReadSongTagsFromBytes. Cut, mislabelled and changing files check that
 * the reader copes with bad input. The code page test changes a setting shared by the whole
 * process and has to restore it.
 */
#include <gtest/gtest.h>

#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/xiphcomment.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "AudioFiles.h"
#include "tags/TagFile.h"

#ifdef _WIN32
#include "platform/Text.h"
#include "tags/Latin1Text.h"
#endif

namespace veltra {
namespace {

namespace fs = std::filesystem;
using test::WriteFile;

// Files of the test's own in a fresh folder, removed at the end.
class TagFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test runs at the same time out of each other's folders.
        folder_ = fs::temp_directory_path() / ("veltra-tags-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload does not throw, so a file that cannot be deleted does not fail
        // the test.
        fs::remove_all(folder_, ignored);
    }
    fs::path File(const std::string& name, const std::string& bytes) const {
        const fs::path path = folder_ / name;
        WriteFile(path.string(), bytes);
        return path;
    }
    static std::optional<SongTags> Read(const fs::path& path) { return ReadSongTags(path.wstring()); }

    fs::path folder_;
};

// The milliseconds of so many MPEG-1 Layer III frames at 44.1 kHz (1152 samples each).
std::uint32_t FramesMs(std::uint64_t frames) {
    // The product is formed in 64 bits: 8,614 frames give 9,923,328,000 before the division, too
    // much for 32 bits. The result is rounded down, here to 225,018 ms.
    return static_cast<std::uint32_t>(frames * test::kMpegSamplesPerFrame * 1000 / test::kMpegSampleRate);
}

// Adds an ID3v2 tag to an existing MPEG file. The TagLib file closes on return, so the caller can
// then read the result. A failed ASSERT here leaves only this function, and the calling test goes
// on.
void TagMpeg(const fs::path& path) {
#ifdef _WIN32
    TagLib::MPEG::File file(path.wstring().c_str());
#else
    TagLib::MPEG::File file(path.string().c_str());
#endif
    ASSERT_TRUE(file.isValid());
    // True creates the tag when the file has none, as with the generated files.
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    // A Cyrillic title shows whether text outside Latin-1 survives the round trip.
    tag->setTitle(TagLib::String(L"Группа крови"));
    tag->setArtist("Kino");
    tag->setAlbum("Gruppa krovi");
    tag->setTrack(1);
    tag->setYear(1988);
    // TagLib's general setters do not cover album artist and disc, so their frames are built by
    // hand. addFrame takes ownership, so they must not be deleted here.
    auto* albumArtist = new TagLib::ID3v2::TextIdentificationFrame("TPE2", TagLib::String::UTF8);
    albumArtist->setText("Viktor Tsoi");
    tag->addFrame(albumArtist);
    auto* disc = new TagLib::ID3v2::TextIdentificationFrame("TPOS", TagLib::String::UTF8);
    disc->setText("2/2");
    tag->addFrame(disc);
    ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2));
}

TEST_F(TagFileTest, ConstantBitrateMp3WithId3v2) {
    // 2,000 frames of 417 bytes at 128 kbit/s: 52.1 s by its size and bitrate.
    const fs::path path = File("cbr.mp3", test::SilentMpeg(2000));
    TagMpeg(path);
    const auto tags = Read(path);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->title, L"Группа крови");
    EXPECT_EQ(tags->artist, L"Kino");
    EXPECT_EQ(tags->album, L"Gruppa krovi");
    EXPECT_EQ(tags->albumArtist, L"Viktor Tsoi");
    EXPECT_EQ(tags->track, 1u);
    EXPECT_EQ(tags->disc, 2u);
    EXPECT_EQ(tags->year, 1988u);
    // Bits divided by kbit/s give milliseconds: 2000 * 417 * 8 / 128 = 52,125. Counting samples
    // would give about 52,245, outside the tolerance of 30, because the generated frames leave out
    // padding.
    EXPECT_NEAR(tags->lengthMs, 2000.0 * 417 * 8 / 128, 30);
    EXPECT_EQ(tags->bitrate, 128u);
    EXPECT_EQ(tags->sampleRate, 44100u);
    EXPECT_EQ(tags->channels, 2u);
}

TEST_F(TagFileTest, VariableBitrateMp3TakesItsLengthFromTheXingHeader) {
    // 8,614 frames of 1152 samples at 44.1 kHz: 3:45.02, in a file of three frames.
    const fs::path path = File("vbr.mp3", test::XingMpeg(8614));
    TagMpeg(path);
    const auto tags = Read(path);
    ASSERT_TRUE(tags);
    // The expected length is 225,018 ms. The three frames really present last only about 78 ms, so
    // a length taken from the audio would fail.
    EXPECT_NEAR(tags->lengthMs, FramesMs(8614), 2);
    EXPECT_EQ(tags->artist, L"Kino");
}

TEST_F(TagFileTest, FlacWithVorbisComment) {
    const fs::path path = File("song.flac", test::FlacStreamInfo(44100ull * 200, 44100, 2));
    {
#ifdef _WIN32
        TagLib::FLAC::File file(path.wstring().c_str());
#else
        TagLib::FLAC::File file(path.string().c_str());
#endif
        ASSERT_TRUE(file.isValid());
        // The generated stream holds nothing but STREAMINFO, so the comment block has to be
        // created.
        TagLib::Ogg::XiphComment* comment = file.xiphComment(true);
        comment->setTitle("Sinnerman");
        comment->setArtist("Nina Simone");
        comment->addField("ALBUMARTIST", "Various");
        comment->addField("DISCNUMBER", "3");
        comment->setTrack(7);
        ASSERT_TRUE(file.save());
    }
    // The TagLib file was closed at the end of its block, so this reads what save() wrote.
    const auto tags = Read(path);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->title, L"Sinnerman");
    EXPECT_EQ(tags->artist, L"Nina Simone");
    EXPECT_EQ(tags->albumArtist, L"Various");
    EXPECT_EQ(tags->disc, 3u);
    EXPECT_EQ(tags->track, 7u);
    // 8,820,000 samples at 44,100 Hz are exactly 200 seconds, so no tolerance is needed.
    EXPECT_EQ(tags->lengthMs, 200'000u);
    EXPECT_EQ(tags->sampleRate, 44100u);
}

TEST_F(TagFileTest, WhatCannotBeReadGivesNothing) {
    fs::create_directories(folder_ / "folder.mp3");
    File("empty.mp3", "");
    File("text.mp3", std::string(5000, 'x'));
    File("picture.flac", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\0'));
    // The first name is never created, and the second is a directory. The rest exist but hold no
    // audio of the kind their extension promises.
    for (const char* name : {"missing.mp3", "folder.mp3", "empty.mp3", "text.mp3", "picture.flac"})
        EXPECT_FALSE(Read(folder_ / name)) << name;
}

TEST_F(TagFileTest, AnId3v2TagClaiming256MegabytesInASmallFile) {
    // Size 0x0FFFFFFF as four 7-bit bytes: the largest an ID3v2 header can claim.
    std::string bytes = std::string("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10) + "TIT2" + std::string(200, 'a');
    // Twenty frames of 417 bytes bring the file to 8,554 bytes, far below the size claimed.
    bytes += test::SilentMpeg(20);
    // The tag swallows the whole file: its frames cannot be found, so there is no length.
    for (const auto& tags : {ReadSongTagsFromBytes(bytes), Read(File("huge-tag.mp3", bytes))})
        EXPECT_TRUE(!tags || tags->lengthMs == SongTags::kNoLength);
}

TEST_F(TagFileTest, EveryKindCutShortAnywhere) {
    std::string mp3 = test::SilentMpeg(30);
    const fs::path tagged = File("tagged.mp3", mp3);
    TagMpeg(tagged);
    const std::string kinds[] = {
        [&] {
            // TagLib wrote the tag to disk, so the tagged bytes are read back from there to be cut
            // in memory.
            std::string bytes(fs::file_size(tagged), '\0');
            std::FILE* f = std::fopen(tagged.string().c_str(), "rb");
            const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            bytes.resize(got);
            return bytes;
        }(),
        test::XingMpeg(1000, 5) + test::Id3v1("title", "artist"),
        test::FlacStreamInfo(441000),
    };
    // The fixed seed repeats the same cuts on every run, so a failure can be reproduced.
    std::mt19937 random(30);
    for (const std::string& whole : kinds) {
        // Each kind must be readable when whole, or its cuts would prove nothing about truncation.
        ASSERT_TRUE(ReadSongTagsFromBytes(whole));
        for (int i = 0; i < 200; ++i) {
            // The upper bound is size - 1, so at least one byte is always missing.
            const std::size_t cut = std::uniform_int_distribution<std::size_t>(0, whole.size() - 1)(random);
            // For most cuts either answer is accepted; what counts is that the reader returns.
            const auto tags = ReadSongTagsFromBytes(whole.substr(0, cut));
            // Cut before the first audio frame, a file has no length to give.
            if (tags && cut < 10) {
                EXPECT_EQ(tags->lengthMs, SongTags::kNoLength) << cut;
            }
        }
    }
    // The same through a real file, cut at a few places.
    for (const std::size_t cut : {0u, 3u, 10u, 100u, 500u})
        Read(File("cut-" + std::to_string(cut) + ".mp3", kinds[0].substr(0, cut)));
}

// One thread keeps rewriting and deleting the file while the other reads it 300 times. The results
// are ignored because any of them may be right at that moment.
TEST_F(TagFileTest, AFileRewrittenOrRemovedWhileItIsRead) {
    const fs::path path = File("changing.mp3", test::XingMpeg(5000, 10));
    std::atomic<bool> done{false};
    std::thread changer([&] {
        for (unsigned i = 0; !done; ++i) {
            std::error_code ignored;
            if (i % 3 == 2) {
                fs::remove(path, ignored);
            } else {
                // An exception leaving the thread's function would end the whole process.
                try {
                    // The file gets 1 to 40 frames and is then cut to at most 50 to 2,049 bytes.
                    // Round 0 keeps 50 bytes of a single 417-byte frame, which ends inside the
                    // Xing byte count; round 1 keeps 147 bytes of two frames.
                    WriteFile(path.string(), test::XingMpeg(5000, 1 + i % 40).substr(0, 50 + (i * 97) % 2000));
                } catch (const std::exception&) {
                    // Open by the reader where the system does not share it: the next round tries again.
                }
            }
        }
    });
    for (int i = 0; i < 300; ++i) Read(path);
    // Must come before join(), since the changer loops until it sees the flag.
    done = true;
    changer.join();
}

#ifdef _WIN32
TEST_F(TagFileTest, AWidePath) {
    const fs::path path = folder_ / L"Кино — Группа крови 血液型.mp3";
    {
        const std::string bytes = test::XingMpeg(100);
        // WriteFile takes a narrow path, and the ANSI code page may lack some of these characters,
        // so the file is opened by its wide name.
        std::FILE* f = _wfopen(path.wstring().c_str(), L"wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    TagMpeg(path);
    const auto tags = Read(path);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->title, L"Группа крови");
}

TEST_F(TagFileTest, Latin1TagTextInACyrillicCodePage) {
    // "Привет" and "Кино" as a Russian system's tagger wrote them: Windows-1251 bytes in ID3v1.
    const std::string bytes = test::XingMpeg(100) + test::Id3v1("\xCF\xF0\xE8\xE2\xE5\xF2", "\xCA\xE8\xED\xEE");
    const auto previous = platform::SetAnsiConversion({.codePage = 1251});
    // Called after each change of conversion, including the last, so that the following reads go
    // by the code page now set.
    ReadLatin1TagsByCodePage();
    const auto cyrillic = ReadSongTagsFromBytes(bytes);
    platform::SetAnsiConversion({.codePage = 1252});
    ReadLatin1TagsByCodePage();
    const auto latin1 = ReadSongTagsFromBytes(bytes);
    // Restored before the assertions, because a failed ASSERT leaves the test at once and later
    // tests would run with code page 1252.
    platform::SetAnsiConversion(previous);
    ReadLatin1TagsByCodePage();
    ASSERT_TRUE(cyrillic && latin1);
    EXPECT_EQ(cyrillic->title, L"Привет");
    EXPECT_EQ(cyrillic->artist, L"Кино");
    // The same bytes, read by the other code page: 0xCF is П in 1251 and Ï in 1252.
    EXPECT_EQ(latin1->title, L"\u00CF\u00F0\u00E8\u00E2\u00E5\u00F2");  // "Ïðèâåò"
}
#endif

}  // namespace
}  // namespace veltra
