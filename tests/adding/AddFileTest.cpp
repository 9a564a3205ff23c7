/*
 * Tests adding single files through a dialog and adding dropped files, with a scripted dialog in
 * place of a real one and invented paths. AddFileState carries the last folder, the last filter
 * and the staged pick from one MenuAddoneFile call to the next, so the tests repeat the call with
 * the same state and read its effect from the next recorded request. DropFiles needs neither
 * dialog nor state and works on the playlist alone.
 */
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "adding/AddFile.h"
#include "EntryPrinter.h"

namespace veltra {
namespace {

// Plays the user: answers each ShowOpen with the next scripted result (nothing = Cancel) and keeps
// what the dialog was asked to show.
class ScriptedDialog : public FileDialog {
public:
    // The request is kept before the answer is taken, so requests[i] belongs to call i even when
    // that call is cancelled. Each call uses up one answer, and a test must script enough of them:
    // front() on an empty deque is undefined.
    std::optional<FileDialogResult> ShowOpen(const FileDialogRequest& request) override {
        requests.push_back(request);
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Fails the test but answers as a cancel, so the rest of it still runs.
    std::optional<FileDialogResult> ShowSave(const FileDialogRequest&) override {
        ADD_FAILURE() << "the add-file command shows no save dialog";
        return std::nullopt;
    }

    std::deque<std::optional<FileDialogResult>> answers;
    std::vector<FileDialogRequest> requests;
};

// The name is what follows the last backslash: D:\Cover.JPG gives Cover.JPG. A path without a
// backslash is its own name, as npos + 1 wraps to 0.
FileDialogResult Picked(std::wstring path, int filter = 1) {
    return {path, path.substr(path.rfind(L'\\') + 1), filter};
}

TEST(MenuAddoneFile, PicksStagesAndAppends) {
    Playlist list;
    ScriptedDialog dialog;
    AddFileState state;
    dialog.answers = {Picked(L"D:\\Music\\Rock\\01 - Song_Title.mp3"), Picked(L"D:\\Cover.JPG")};

    MenuAddoneFile(list, dialog, state);
    // A reference into the vector, good only until the next call adds a request and may move the
    // elements.
    const FileDialogRequest& first = dialog.requests[0];
    EXPECT_EQ(first.title, L"Open Media file");
    EXPECT_EQ(first.filter, L"MPEG Audio Files|*.MP?|All Files|*.*");
    EXPECT_EQ(first.filterIndex, 1);
    EXPECT_EQ(first.initialFolder, L"");
    EXPECT_EQ(state.staged.AddName, L"01 - Song_Title.mp3");
    EXPECT_EQ(state.staged.AddPath, L"D:\\Music\\Rock\\01 - Song_Title.mp3");
    EXPECT_EQ(state.DefPath, L"D:\\Music\\Rock\\");
    EXPECT_EQ(list.TNum(), 1u);
    EXPECT_TRUE(list.UpDownEnabled());

    // The next dialog opens where the last pick was; a pick at a drive's root leaves "D:\".
    MenuAddoneFile(list, dialog, state);
    EXPECT_EQ(dialog.requests[1].initialFolder, L"D:\\Music\\Rock\\");
    EXPECT_EQ(state.DefPath, L"D:\\");
    // The titles are derived from the file names: the leading "01 - " and the extension go, the
    // underscore becomes a space, and a picture is marked as such.
    const std::vector<Entry> expected = {{L"Song Title", L"D:\\Music\\Rock\\01 - Song_Title.mp3"},
                                         {L"Cover (picture)", L"D:\\Cover.JPG"}};
    EXPECT_EQ(list.Entries(), expected);
}

TEST(MenuAddoneFile, FilterIsRememberedOnlyOnAConfirmedPick) {
    Playlist list;
    ScriptedDialog dialog;
    AddFileState state;
    // Confirmed with "All Files"; then a cancel (the user had switched back, which must not count);
    // then a pick of a typed name of a file that does not exist.
    dialog.answers = {Picked(L"C:\\a\\x.wav", 2), std::nullopt, Picked(L"C:\\b\\typed-missing.mp3", 1), std::nullopt};
    MenuAddoneFile(list, dialog, state);
    MenuAddoneFile(list, dialog, state);
    MenuAddoneFile(list, dialog, state);
    // Cancelled as well; it is there for its request, which shows what the third call left behind.
    MenuAddoneFile(list, dialog, state);
    ASSERT_EQ(dialog.requests.size(), 4u);
    EXPECT_EQ(dialog.requests[1].filterIndex, 2);
    EXPECT_EQ(dialog.requests[2].filterIndex, 2);
    EXPECT_EQ(dialog.requests[2].initialFolder, L"C:\\a\\");
    EXPECT_EQ(dialog.requests[3].filterIndex, 1);
    EXPECT_EQ(dialog.requests[3].initialFolder, L"C:\\b\\");
    // Two of the four calls were confirmed.
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.At(1).path, L"C:\\b\\typed-missing.mp3");
}

TEST(MenuAddoneFile, CancelAppendsNothingAndKeepsEverythingButTheName) {
    Playlist list;
    ScriptedDialog dialog;
    AddFileState state;
    dialog.answers = {std::nullopt};
    MenuAddoneFile(list, dialog, state);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.TNum(), 0u);
    EXPECT_FALSE(list.UpDownEnabled());
    EXPECT_EQ(state.LastFilter, 1);
    EXPECT_EQ(state.DefPath, L"");

    list.Append(L"kept", L"C:\\kept.mp3");
    // In order: the folder, the filter, and the staged name, path and title of an earlier pick.
    state = {L"C:\\Music\\", 2, {L"old.mp3", L"C:\\old.mp3", L"old"}};
    dialog.answers = {std::nullopt};
    MenuAddoneFile(list, dialog, state);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_TRUE(list.UpDownEnabled());
    // The emptied name is the only trace of the cancel. Path and title still describe the earlier
    // pick, so they are no sign of a new one.
    EXPECT_EQ(state.staged.AddName, L"");
    EXPECT_EQ(state.staged.AddPath, L"C:\\old.mp3");
    EXPECT_EQ(state.staged.AddTitle, L"old");
    EXPECT_EQ(state.DefPath, L"C:\\Music\\");
    EXPECT_EQ(state.LastFilter, 2);
}

TEST(DropFiles, AppendsEveryItemInTheDropsOrder) {
    Playlist list;
    list.Append(L"before", L"C:\\before.mp3");
    // The names are out of alphabetical order on purpose. A dropped folder becomes one entry and
    // is not scanned, and a text file is taken as well. The number in 03_Zebra stays in the title,
    // while the "01 - " before Apple is dropped.
    DropFiles(list, {L"C:\\m\\03_Zebra.mp3", L"C:\\m\\Albums", L"C:\\m\\01 - Apple.mp3", L"C:\\m\\Front.JPG",
                     L"C:\\m\\notes.txt"});
    const std::vector<Entry> expected = {
        {L"before", L"C:\\before.mp3"},
        {L"03 Zebra", L"C:\\m\\03_Zebra.mp3"},
        {L"Albums", L"C:\\m\\Albums"},
        {L"Apple", L"C:\\m\\01 - Apple.mp3"},
        {L"Front (picture)", L"C:\\m\\Front.JPG"},
        {L"notes", L"C:\\m\\notes.txt"},
    };
    EXPECT_EQ(list.Entries(), expected);
}

TEST(DropFiles, FirstDropSetsTheTrackAndEnablesUpDown) {
    Playlist list;
    // On an empty list this turns Up and Down off, so the drop has something to change.
    list.SetUpDn();
    ASSERT_FALSE(list.UpDownEnabled());
    DropFiles(list, {L"C:\\a.mp3"});
    EXPECT_EQ(list.TNum(), 1u);
    EXPECT_TRUE(list.UpDownEnabled());
}

}  // namespace
}  // namespace veltra
