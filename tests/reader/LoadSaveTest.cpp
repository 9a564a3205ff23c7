// The Open and Save commands with a scripted dialog: what each dialog is asked to show, and what the user's
// answer does to the list, the playlist file and the hand-off file.

#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "platform/FileDialog.h"
#include "platform/Text.h"
#include "playlist/Playlist.h"
#include "playlistfiles/LoadSave.h"
#include "playlistfiles/PlaylistWriter.h"

namespace veltra {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Answers each showing with the next scripted result (nothing = Cancel) and keeps what it was asked.
class ScriptedDialog final : public FileDialog {
public:
    std::optional<FileDialogResult> ShowOpen(const FileDialogRequest& request) override {
        return Answer(request, false);
    }
    std::optional<FileDialogResult> ShowSave(const FileDialogRequest& request) override {
        return Answer(request, true);
    }

    // Queues an accepted answer. The display name is whatever follows the last backslash. For a
    // path without one, rfind gives npos and adding 1 wraps to 0, so the whole text becomes the
    // name.
    void Choose(const std::wstring& path, int filterIndex = 1, int choice = 0) {
        answers.push_back(FileDialogResult{path, path.substr(path.rfind(L'\\') + 1), filterIndex, choice});
    }
    // A cancel takes its own place in the queue, so a test can script it between two accepted
    // answers.
    void Cancel() { answers.push_back(std::nullopt); }

    struct Shown {
        FileDialogRequest request;
        bool save;
    };
    // Requests are stored by value, so a test can still inspect them after the command that built
    // them has returned.
    std::vector<Shown> shown;
    std::deque<std::optional<FileDialogResult>> answers;

private:
    // The showing is recorded before an answer is looked up, so a cancelled dialog counts in
    // `shown` as well.
    std::optional<FileDialogResult> Answer(const FileDialogRequest& request, bool save) {
        shown.push_back({request, save});
        // Running out of scripted answers acts as Cancel. The check also keeps front() from being
        // called on an empty deque, which is undefined.
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// GoogleTest builds a new fixture for each test, so the list, the scripted answers and the path
// style never carry over from one test to another.
class LoadSaveTest : public testing::Test {
protected:
    // MenuSave both reads this and writes the user's choice back to it, so later saves in the same
    // test start from that choice.
    PathStyle paths_ = PathStyle::AsBefore;
    // Appends songs numbered from 1, with a space in the title but none in the path. Only list
    // entries are made; no mp3 files are created on disk.
    void Fill(int count) {
        for (int i = 1; i <= count; ++i) {
            list.Append(L"song " + std::to_wstring(i), music + L"song" + std::to_wstring(i) + L".mp3");
        }
        // Track numbers count from 1, so this makes the first song current.
        list.SetTNum(1);
    }
    // Builds the bytes expected for songs first to last, both included: full ANSI paths, each
    // ended by CR LF. Full paths fit the default style because the music folder is not the folder
    // the playlists are saved in. The conversion is checked with EXPECT because a gtest ASSERT
    // cannot be used in a function that returns a value.
    std::string Lines(int first, int last) const {
        std::string bytes;
        for (int i = first; i <= last; ++i) {
            std::string line;
            EXPECT_TRUE(platform::TryToAnsi(music + L"song" + std::to_wstring(i) + L".mp3", line));
            bytes += line + "\r\n";
        }
        return bytes;
    }

    // Members are initialised in declaration order. The scratch folder has to precede the three
    // paths made from it, and the program path and the recorder have to precede the writer that
    // receives them.
    test::ScratchFolder temp;
    std::wstring program = temp.Folder(L"program");
    std::wstring lists = temp.Folder(L"lists");
    std::wstring music = temp.Folder(L"music");
    test::MessageRecorder messages;
    PlaylistWriter writer{program, messages};
    ScriptedDialog dialog;
    Playlist list;
};

TEST_F(LoadSaveTest, TheLoadDialogStartsOnTheM3uFilterInDefPathEveryTime) {
    WriteBytes(lists + L"a.pls", "[playlist]\nFile1=a.mp3\n");
    dialog.Choose(lists + L"a.pls", 2);  // the user switched to the PLS filter
    dialog.Cancel();
    MenuLoad(list, dialog, writer, L"D:\\Music\\Rock\\");
    MenuLoad(list, dialog, writer, L"");

    ASSERT_EQ(dialog.shown.size(), 2u);
    // Both showings must look the same. The first answer switched to filter 2, yet the second
    // request asks for filter 1 again.
    for (const auto& shown : dialog.shown) {
        EXPECT_FALSE(shown.save);
        EXPECT_EQ(shown.request.title, L"Load Playlist");
        EXPECT_EQ(shown.request.filter,
                  L"MP3 Playlists (*.M3U)|*.M3U|Playlists (*.PLS)|*.PLS|TXT Playlists (*.TXT)|*.TXT|"
                  L"XSPF Playlists (*.XSPF)|*.XSPF|Windows Media Playlists (*.WPL)|*.WPL|"
                  L"ASX Playlists (*.ASX)|*.ASX|"
                  L"All Playlists (*.M3U8;*.M3U;*.PLS;*.TXT;*.XSPF;*.WPL;*.ASX)|"
                  L"*.M3U8;*.M3U;*.PLS;*.TXT;*.XSPF;*.WPL;*.ASX|ALL files (*.*)|*.*");
        EXPECT_EQ(shown.request.filterIndex, 1);
        EXPECT_EQ(shown.request.fileName, L"");
    }
    // The folder goes to the dialog exactly as the caller gave it, even when it is empty.
    EXPECT_EQ(dialog.shown[0].request.initialFolder, L"D:\\Music\\Rock\\");
    EXPECT_EQ(dialog.shown[1].request.initialFolder, L"");
}

TEST_F(LoadSaveTest, LoadReadsTheChosenFileAndCancelChangesNothing) {
    Fill(2);
    // Track 2 is made current so that an unwanted reset to track 1 would show after the cancel.
    list.SetTNum(2);
    // Known text in the hand-off file makes any rewrite of it visible.
    WriteBytes(writer.HandOffPath(), "before\r\n");

    dialog.Cancel();
    MenuLoad(list, dialog, writer, lists);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.TNum(), 2u);
    EXPECT_EQ(ReadBytes(writer.HandOffPath()), "before\r\n");

    // A name typed for a file that does not exist acts like a cancel: the list and the hand-off
    // file stay, and the check at the end of the test shows that no message appeared.
    dialog.Choose(lists + L"typed but missing.m3u");
    MenuLoad(list, dialog, writer, lists);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(ReadBytes(writer.HandOffPath()), "before\r\n");

    // A successful load replaces the two old songs, goes back to track 1 and rewrites the hand-off
    // file. The bare names are resolved against the playlist's folder, so x.mp3 is handed off as a
    // full path under `lists`.
    WriteBytes(lists + L"three.m3u", "#EXTM3U\r\nx.mp3\r\ny.mp3\r\nz.mp3\r\n");
    dialog.Choose(lists + L"three.m3u");
    MenuLoad(list, dialog, writer, lists);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.TNum(), 1u);
    std::string expected;
    ASSERT_TRUE(platform::TryToAnsi(lists + L"x.mp3\r\n" + lists + L"y.mp3\r\n" + lists + L"z.mp3\r\n", expected));
    EXPECT_EQ(ReadBytes(writer.HandOffPath()), expected);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LoadSaveTest, TheSaveDialogHasOneFilterAnEmptyNameBoxAndOpensInDefPath) {
    dialog.Cancel();
    MenuSave(list, dialog, writer, L"D:\\Music\\Rock\\", paths_);

    ASSERT_EQ(dialog.shown.size(), 1u);
    const auto& shown = dialog.shown[0];
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.request.title, L"Save Playlist");
    EXPECT_EQ(shown.request.filter, L"MP3 Playlists (*.M3U)|*.M3U");
    EXPECT_EQ(shown.request.filterIndex, 1);
    EXPECT_EQ(shown.request.initialFolder, L"D:\\Music\\Rock\\");
    EXPECT_EQ(shown.request.fileName, L"");
}

TEST_F(LoadSaveTest, SaveAtTrackThreeOfFiveWritesAllFiveAndTheHandOffKeepsThree) {
    Fill(5);
    // Select counts rows from 0 while TNum counts from 1, so row 2 becomes track 3 after the
    // double click.
    list.Select(2);
    ASSERT_TRUE(list.PlNames_DblClick());
    // This writes the hand-off file from the current track onward, songs 3 to 5. The save that
    // follows must leave those bytes alone.
    ASSERT_TRUE(writer.PlayIt(list));
    ASSERT_EQ(list.TNum(), 3u);

    dialog.Choose(lists + L"saved.m3u");
    MenuSave(list, dialog, writer, lists, paths_);

    EXPECT_EQ(ReadBytes(lists + L"saved.m3u"), Lines(1, 5));
    EXPECT_EQ(ReadBytes(writer.HandOffPath()), Lines(3, 5));
    EXPECT_EQ(list.TNum(), 3u);
    EXPECT_EQ(list.Count(), 5u);
}

TEST_F(LoadSaveTest, SaveUsesTheNameAsTypedReplacesWithoutAskingAndCancelWritesNothing) {
    Fill(2);
    dialog.Cancel();
    MenuSave(list, dialog, writer, lists, paths_);
    EXPECT_FALSE(test::Exists(lists + L"mylist"));

    dialog.Choose(lists + L"mylist");  // no extension is added
    MenuSave(list, dialog, writer, lists, paths_);
    EXPECT_EQ(ReadBytes(lists + L"mylist"), Lines(1, 2));
    EXPECT_FALSE(test::Exists(lists + L"mylist.m3u"));

    WriteBytes(lists + L"old.m3u", "an old playlist that is longer than the new one\r\n");
    dialog.Choose(lists + L"old.m3u");
    MenuSave(list, dialog, writer, lists, paths_);
    EXPECT_EQ(ReadBytes(lists + L"old.m3u"), Lines(1, 2));

    // Songs in the playlist's own folder are written relative to it and load back whole.
    Playlist inFolder;
    inFolder.Append(L"here", lists + L"here.mp3");
    dialog.Choose(lists + L"relative.m3u");
    MenuSave(inFolder, dialog, writer, lists, paths_);
    EXPECT_EQ(ReadBytes(lists + L"relative.m3u"), "here.mp3\r\n");
    // The saved line holds no title, so the "here" expected below has to come from the file name.
    // The load also replaces the two songs that were in `list`.
    dialog.Choose(lists + L"relative.m3u");
    MenuLoad(list, dialog, writer, lists);
    EXPECT_EQ(list.Entries(), (std::vector<Entry>{{L"here", lists + L"here.mp3"}}));
    EXPECT_TRUE(messages.shown.empty());
}

// The three songs cover a neighbouring folder, the playlist's own folder and another drive. Their
// titles equal their file names without the extension, because loaded titles are derived from
// those names and whole entries are compared.
TEST_F(LoadSaveTest, EachPathChoiceLoadsBackTheSameSongsAndRelativeOnesMoveWithTheirTree) {
    const std::wstring distant = L"Q:\\Elsewhere\\far.mp3";
    list.Append(L"song1", music + L"song1.mp3");
    list.Append(L"here", lists + L"here.mp3");
    list.Append(L"far", distant);
    const std::wstring copy = temp.Folder(L"copy");
    CreateDirectoryW((copy + L"lists").c_str(), nullptr);
    const std::wstring copyLists = copy + L"lists\\";
    auto ansi = [](const std::wstring& text) {
        std::string bytes;
        EXPECT_TRUE(platform::TryToAnsi(text, bytes));
        return bytes;
    };
    // Choice 0 shortens only songs in the playlist's own folder, choice 1 also climbs to
    // neighbouring folders, and choice 2 shortens nothing. A song on another drive keeps its full
    // path in all three. Read from the copy, "..\music\song1.mp3" leaves copy\lists and gives
    // copy\music\song1.mp3, although no such file exists there.
    const struct {
        int choice;
        std::string lines;
        std::vector<std::wstring> fromCopy;  // the songs the playlist names when its tree is copied elsewhere
    } cases[] = {
        {0,
         ansi(music) + "song1.mp3\r\nhere.mp3\r\nQ:\\Elsewhere\\far.mp3\r\n",
         {music + L"song1.mp3", copyLists + L"here.mp3", distant}},
        {1,
         "..\\music\\song1.mp3\r\nhere.mp3\r\nQ:\\Elsewhere\\far.mp3\r\n",
         {copy + L"music\\song1.mp3", copyLists + L"here.mp3", distant}},
        {2,
         ansi(music) + "song1.mp3\r\n" + ansi(lists) + "here.mp3\r\nQ:\\Elsewhere\\far.mp3\r\n",
         {music + L"song1.mp3", lists + L"here.mp3", distant}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "choice " << c.choice);
        dialog.Choose(lists + L"saved.m3u", 1, c.choice);
        MenuSave(list, dialog, writer, lists, paths_);
        // The cast ties the numeric values of PathStyle to the order of the items in the dialog,
        // so reordering either one alone breaks saving.
        EXPECT_EQ(static_cast<int>(paths_), c.choice);
        EXPECT_EQ(ReadBytes(lists + L"saved.m3u"), c.lines);

        Playlist loaded;
        dialog.Choose(lists + L"saved.m3u");
        MenuLoad(loaded, dialog, writer, lists);
        EXPECT_EQ(loaded.Entries(), list.Entries());

        // FALSE lets the copy replace the one from the previous pass; with TRUE the second case
        // would fail here.
        ASSERT_TRUE(CopyFileW((lists + L"saved.m3u").c_str(), (copyLists + L"saved.m3u").c_str(), FALSE));
        dialog.Choose(copyLists + L"saved.m3u");
        MenuLoad(loaded, dialog, writer, lists);
        std::vector<std::wstring> paths;
        for (const Entry& e : loaded.Entries()) paths.push_back(e.path);
        EXPECT_EQ(paths, c.fromCopy);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LoadSaveTest, TheSaveDialogOffersHowPathsAreWrittenAndTheRunKeepsTheChoice) {
    Fill(1);
    dialog.Choose(lists + L"a.m3u", 1, 2);
    dialog.Cancel();
    dialog.Choose(lists + L"b.m3u", 1, 1);
    dialog.Cancel();
    for (int i = 0; i < 4; ++i) MenuSave(list, dialog, writer, lists, paths_);

    ASSERT_EQ(dialog.shown.size(), 4u);
    // This reference points into the recorded showings. It stays valid because no further dialog
    // is shown after it is taken.
    const std::optional<FileDialogChoice>& offered = dialog.shown[0].request.choice;
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(offered->label, L"Paths:");
    EXPECT_EQ(offered->items, (std::vector<std::wstring>{L"as before", L"relative to the playlist", L"full paths"}));
    // The first save starts on 0 and picks 2, the second starts on 2 and is cancelled, the third
    // starts on 2 and picks 1, and the fourth starts on 1.
    const int startedOn[] = {0, 2, 2, 1};  // a cancelled dialog keeps the choice before it
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.shown[i].request.choice->selected, startedOn[i]) << "save " << i;
}

TEST_F(LoadSaveTest, ASaveThatCannotBeWrittenSaysSoOnce) {
    Fill(1);
    // The parent folder is missing, so the file cannot be created. Comparing the whole message
    // list checks both the text and that it appeared once.
    dialog.Choose(lists + L"no such folder\\x.m3u");
    MenuSave(list, dialog, writer, lists, paths_);
    EXPECT_EQ(messages.shown, std::vector<std::wstring>{L"Unable to write Playlist!"});
}

}  // namespace
}  // namespace veltra
