// Adding songs to the real program: files dragged from a second process onto the list and onto the
// window, and "&Add Dir" with the real folder picker, checked in the list and in the hand-off file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Input.h"
#include "support/ProgramDriver.h"
#include "support/Scratch.h"
#include "support/Wait.h"
#include "support/WindowSearch.h"

namespace veltra::test {
namespace {

class AddingEndToEnd : public ::testing::Test {
protected:
    ScratchFolder program_;
    ScratchFolder music_;
};

TEST_F(AddingEndToEnd, ThreeFilesDroppedOnTheListOrTheWindowAreAppendedInTheDropsOrder) {
    const std::wstring music = music_.Path();
    const std::vector<std::wstring> files = {music + L"03 - Zulu_Song.mp3", music + L"alpha.mp3",
                                             music + L"Mid Cover.JPG"};
    for (const auto& f : files) WriteBytes(f, "ID3");
    Program app(program_.Path());
    ASSERT_TRUE(app.Started());
    const RECT list = app.ListPlace();  // the list as it is seen
    const POINT onList{(list.left + list.right) / 2, (list.top + list.bottom) / 2};
    // Below the list, clear of every hot zone: the window's own background.
    const POINT onBackground = app.Screen({150, 275});
    ASSERT_FALSE(PtInRect(&list, onBackground));

    EXPECT_EQ(RunDropSource(onList, {L"--text", L"not a file"}), 100) << "text shows no-drop";
    EXPECT_EQ(RunDropSource(onList, files), 111) << "files show the copy effect and are taken";
    ASSERT_TRUE(app.WaitForTitles({L"Zulu Song", L"alpha", L"Mid Cover (picture)"}));

    EXPECT_EQ(RunDropSource(onBackground, {files[2], files[0], files[1]}), 111);
    ASSERT_TRUE(app.WaitForTitles(
        {L"Zulu Song", L"alpha", L"Mid Cover (picture)", L"Mid Cover (picture)", L"Zulu Song", L"alpha"}));
    EXPECT_FALSE(Exists(app.HandOff())) << "a drop hands nothing over";
}

TEST_F(AddingEndToEnd, AFolderPickedInTheRealPickerIsScannedBreadthFirst) {
    // S holds A and B; A holds A1. Songs come folder by folder: S, A, B, A1.
    ScratchFolder tree;
    const std::wstring s = tree.Folder(L"S");
    tree.File(L"S\\A\\A1\\a1.mp3");
    tree.File(L"S\\A\\a.mp3");
    tree.File(L"S\\B\\b.mp3");
    tree.File(L"S\\s.mp3");
    tree.File(L"S\\cover.jpg");
    Program app(program_.Path());
    ASSERT_TRUE(app.Started());

    HWND picker = app.ChooseAddDir();
    ASSERT_NE(picker, nullptr) << "\"&Add Dir\" shows the folder picker";
    ConfirmFolderPicker(picker, app.Pid(), s);
    const std::string folder(s.begin(), s.end());  // the temporary folder is plain ASCII here
    const std::string scanned =
        folder + "s.mp3\r\n" + folder + "A\\a.mp3\r\n" + folder + "B\\b.mp3\r\n" + folder + "A\\A1\\a1.mp3\r\n";
    ASSERT_TRUE(app.WaitForTitles({L"s", L"a", L"b", L"a1"}));
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()) == scanned; }))
        << ReadBytes(app.HandOff()).value_or("<missing>");

    // A cancelled picker adds nothing but still writes the hand-off file.
    DeleteFileW(app.HandOff().c_str());
    picker = app.ChooseAddDir();
    ASSERT_NE(picker, nullptr);
    CancelDialog(picker);
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(app.HandOff()) == scanned; }))
        << ReadBytes(app.HandOff()).value_or("<missing>");
    EXPECT_EQ(app.Count(), 4);
}

}  // namespace
}  // namespace veltra::test
