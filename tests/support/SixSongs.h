#pragma once

// The list most end-to-end tests start from: six songs in an M3U playlist in a Music folder of the program's
// folder, five of them beside it and one on another drive, loaded through File/Open. A fixture, so every
// test of the window begins from the same list; included by test files only (it uses GoogleTest).

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/Bytes.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"

namespace veltra::test {

inline const std::wstring kFirst = L"First Song", kSecond = L"Second", kThird = L"Third Song", kFourth = L"Fourth",
                          kFifth = L"Fifth", kSixth = L"Sixth Song";
inline constexpr char kSixthFile[] = "06 - Sixth_Song.mp3";

class SixSongsTest : public ::testing::Test {
protected:
    // The sixth song's file name, for a test that needs a title of its own there (one the list cuts short).
    explicit SixSongsTest(std::string sixthFile = kSixthFile)
        : handOffLines_{"Music\\01 - First_Song.mp3",   "Music\\02-Second.mp3",     "Music\\Third_Song.mp3",
                        "Music\\Live\\04 - Fourth.mp3", "D:\\Elsewhere\\Fifth.mp3", "Music\\" + sixthFile},
          sixthFile_(std::move(sixthFile)) {}

    void SetUp() override {
        CreateDirectoryW((folder_.Path() + L"Music").c_str(), nullptr);
        WriteBytes(SongsPath(),
                   "01 - First_Song.mp3\r\n"
                   "02-Second.mp3\r\n"
                   "Third_Song.mp3\r\n"
                   "Live\\04 - Fourth.mp3\r\n"
                   "D:\\Elsewhere\\Fifth.mp3\r\n" +
                       sixthFile_ + "\r\n");
    }

    std::wstring SongsPath() const { return folder_.Path() + L"Music\\songs.m3u"; }

    // What the player reads: the hand-off lines of the songs given (0 to 5, in the playlist's order), songs
    // inside the program folder relative to it.
    std::string Lines(std::initializer_list<int> songs) const {
        std::string out;
        for (const int song : songs) out += handOffLines_[static_cast<std::size_t>(song)] + "\r\n";
        return out;
    }
    // The lines from the song first to the last.
    std::string LinesFrom(int first) const {
        std::string out;
        for (int song = first; song < 6; ++song) out += handOffLines_[static_cast<std::size_t>(song)] + "\r\n";
        return out;
    }

    // Starts the program and loads the six songs through File/Open; the whole list is handed over.
    void StartWithSongs(Program& app,
                        std::vector<std::wstring> titles = {kFirst, kSecond, kThird, kFourth, kFifth, kSixth}) {
        ASSERT_TRUE(app.Started());
        app.LoadThroughDialog(SongsPath());
        ASSERT_TRUE(app.WaitForTitles(titles)) << "the loaded songs do not show";
        ASSERT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()) == LinesFrom(0); }))
            << "a load hands the whole list over";
    }

    ScratchFolder folder_;

private:
    std::vector<std::string> handOffLines_;
    std::string sixthFile_;
};

}  // namespace veltra::test
