// "Find moved files" on a real folder tree: an album found by its trailing folders, a tie left alone, a
// song outside the picked folder found through the folder move the others share, and one undo step.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "adding/FindMoved.h"
#include "platform/ParallelFileChecker.h"
#include "platform/WindowIds.h"
#include "support/Scratch.h"
#include "support/TestWindow.h"
#include "support/Wait.h"

namespace veltra {
namespace {

TEST(FindMovedOnARealTree, MatchesRelocatesInPlaceAndUndoesInOneStep) {
    test::ScratchFolder tree;
    const std::wstring old = tree.Path() + L"old\\";
    const std::wstring now = tree.Path() + L"new\\Music\\";
    tree.File(L"new\\Music\\Artist\\Album\\01 First.mp3");
    // Differs from the listed "02 Second.mp3" in case alone: it must still match, and the list
    // then takes the spelling on disk.
    tree.File(L"new\\Music\\Artist\\Album\\02 second.MP3");
    // This file and the next share just Tie\03.mp3 with the old path, so neither is the better
    // match.
    tree.File(L"new\\Music\\Artist\\Album\\Extra\\Tie\\03.mp3");
    tree.File(L"new\\Music\\Artist\\Album\\Other\\Tie\\03.mp3");
    tree.File(L"new\\Music\\Artist\\Single\\05.mp3");  // outside the folder picked
    tree.File(L"present.mp3");

    Playlist list;
    const std::vector<std::wstring> before = {
        old + L"Artist\\Album\\01 First.mp3", tree.Path() + L"present.mp3",    old + L"Artist\\Album\\02 Second.mp3",
        old + L"Somewhere\\Tie\\03.mp3",      old + L"Artist\\Single\\05.mp3", old + L"Artist\\Album\\04 gone.mp3",
    };
    for (const std::wstring& path : before) list.Append(L"t", path);
    // The search must leave this value and the selection alone; both are checked again afterwards.
    list.SetTNum(3);
    list.Select(2);

    const std::wstring picked = now + L"Artist\\Album\\";
    // The first callback stands in for the folder picker. The second asks the disk whether a path
    // exists, which is needed for a song that lies outside the scanned folder.
    FindMovedCommand command(
        list, [&](WindowHandle) { return picked; },
        [](const std::wstring& path) { return platform::FileAttributesCheck(path) == FileCheck::Present; });
    std::wstring status;
    test::TestWindow window([&](UINT message, WPARAM, LPARAM) {
        if (message != kMovedFilesMessage) return false;
        status = command.OnDone();
        return true;
    });
    // Row 1 is left out because its file is still there.
    ASSERT_TRUE(command.Start(window.Handle(), {0, 2, 3, 4, 5}));
    ASSERT_TRUE(test::PumpUntil([&] { return !command.Running(); }, std::chrono::seconds(60)));

    EXPECT_EQ(status, L"3 found again, 1 with several candidates, 1 not found");
    std::vector<std::wstring> after;
    for (std::size_t i = 0; i < list.Count(); ++i) after.emplace_back(list.PathAt(i));
    // Rows keep their positions, and those without a single match keep their old paths.
    EXPECT_EQ(after, (std::vector<std::wstring>{now + L"Artist\\Album\\01 First.mp3", tree.Path() + L"present.mp3",
                                                now + L"Artist\\Album\\02 second.MP3", before[3],
                                                now + L"Artist\\Single\\05.mp3", before[5]}));
    // The title was "t" and now comes from the name of the file found.
    EXPECT_EQ(list.Entries()[2].title, L"02 second");
    EXPECT_EQ(list.TNum(), 3u);
    EXPECT_EQ(list.Selected(), 2);

    // One undo must bring back all three changed paths together.
    ASSERT_TRUE(list.Undo());
    std::vector<std::wstring> undone;
    for (std::size_t i = 0; i < list.Count(); ++i) undone.emplace_back(list.PathAt(i));
    EXPECT_EQ(undone, before);
    ASSERT_TRUE(list.Redo());
    EXPECT_EQ(list.PathAt(4), now + L"Artist\\Single\\05.mp3");
}

TEST(FindMovedOnARealTree, ACancelledPickerOrSearchChangesNothing) {
    test::ScratchFolder tree;
    tree.File(L"new\\a.mp3");
    Playlist list;
    list.Append(L"a", tree.Path() + L"old\\a.mp3");
    // Captured by reference, so the second Start sees the path assigned further down.
    std::wstring picked;
    FindMovedCommand command(
        list, [&](WindowHandle) { return picked; }, [](const std::wstring&) { return false; });
    bool done = false;
    test::TestWindow window([&](UINT message, WPARAM, LPARAM) {
        if (message != kMovedFilesMessage) return false;
        EXPECT_EQ(command.OnDone(), L"");
        done = true;
        return true;
    });
    EXPECT_FALSE(command.Start(window.Handle(), {0}));  // the picker cancelled

    // This folder holds a file with the song's name, so the search has a candidate that the cancel
    // must keep out of the list.
    picked = tree.Path() + L"new\\";
    ASSERT_TRUE(command.Start(window.Handle(), {0}));
    // No messages are pumped between Start and Cancel, so OnDone cannot have run yet, even if the
    // search has already ended.
    command.Cancel();
    // Waits for done and not for Running, because the checks below mean something only once OnDone
    // has had its chance to change the list.
    ASSERT_TRUE(test::PumpUntil([&] { return done; }, std::chrono::seconds(60)));
    EXPECT_EQ(list.PathAt(0), tree.Path() + L"old\\a.mp3");
    // Appending the song may have left a step of its own, so the test asks only that the latest
    // step is not a search.
    EXPECT_NE(list.UndoLabel(), StepLabel::FindMovedFiles);
}

}  // namespace
}  // namespace veltra
