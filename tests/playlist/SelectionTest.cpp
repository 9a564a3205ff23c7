// Many songs selected at once: the bit set itself, and the commands that act on every selected song
// (delete, move by one place, a drag to a gap, a paste after them) with the selection they leave, each
// undone and redone exactly. Lists are written as letters, one song each, and selections as a mark under
// each song ("x" selected).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "playlist/Playlist.h"
#include "playlist/Selection.h"

namespace veltra {
namespace {

// The title is the letter alone, which is what lets Order turn a list back into a string.
Playlist Letters(const std::string& songs) {
    Playlist list;
    for (const char c : songs) {
        const std::wstring name(1, static_cast<wchar_t>(c));
        list.Append(name, L"C:\\m\\" + name + L".mp3");
    }
    return list;
}

// Takes the first character of each title, so a title that gained a suffix such as " (picture)"
// still counts as one letter.
std::string Order(const Playlist& list) {
    std::string order;
    for (std::size_t i = 0; i < list.Count(); ++i) order += static_cast<char>(list.TitleAt(i)[0]);
    return order;
}

// One mark for each song in list order, so the result lines up with that of Order.
std::string Marks(const Playlist& list) {
    std::string marks;
    for (std::size_t i = 0; i < list.Count(); ++i) marks += list.IsSelected(i) ? 'x' : '.';
    return marks;
}

// The selection must be cleared first, because toggling a song that is already selected would
// unselect it.
void SelectMarked(Playlist& list, const std::string& marks) {
    list.Select(-1);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == 'x') list.ToggleSelected(i);
    }
}

// Ranges include their first place and exclude their last. 60 to 130 marks 70 songs, clearing 64
// and 65 takes 2 away and 199 adds 1. A run is a first place and a length, so {66, 64} covers 66
// to 129.
TEST(Selection, RangesAcrossWordsAndTheirRuns) {
    Selection s(200);
    s.SetRange(60, 130, true);
    s.Set(199, true);
    s.SetRange(64, 66, false);
    EXPECT_EQ(s.Count(), 70u - 2u + 1u);
    EXPECT_EQ(s.Runs(), (std::vector<veltra::Run>{{60, 4}, {66, 64}, {199, 1}}));
    EXPECT_EQ(s.First(), 60);
    EXPECT_EQ(s.Last(), 199);
    EXPECT_EQ(s.Next(64), 66);
    EXPECT_EQ(s.Next(130), 199);
    EXPECT_EQ(s.Previous(198), 129);
    EXPECT_EQ(s.Previous(59), -1);
    EXPECT_EQ(s.CountBefore(66), 4u);
    EXPECT_EQ(s.CountBefore(200), s.Count());

    // The run from 66 is cut to 66 to 99, which is 34 songs; with the 4 before it that makes 38.
    s.Resize(100);  // the songs past 100 went, and their marks with them
    EXPECT_EQ(s.Runs(), (std::vector<veltra::Run>{{60, 4}, {66, 34}}));
    // Growing again must add unmarked places. If old marks past 100 had merely been hidden, the
    // count would go above 38 here.
    s.Resize(300);
    EXPECT_EQ(s.Count(), 38u);
    EXPECT_FALSE(s.Test(250));

    // 130 is not a multiple of 64, so marks set beyond the end would show up as a longer run or a
    // failed All.
    Selection all(130);
    all.SetAll();
    EXPECT_TRUE(all.All());
    EXPECT_EQ(all.Runs(), (std::vector<veltra::Run>{{0, 130}}));
}

// A solid block is a single run of at most 16 bytes, where a bit for each of the million songs
// would take 125,000. Every other song selected means 500,000 runs of one, so there the bits must
// be chosen. Either form has to restore an equal selection.
TEST(Selection, KeptAsRunsOrBitsWhicheverIsSmaller) {
    Selection block(1'000'000);
    block.SetRange(10, 20'010, true);
    const Selection::Saved blockSaved = block.Save();
    EXPECT_EQ(blockSaved.runs.size(), 1u);
    EXPECT_LE(blockSaved.Bytes(), 16u);
    EXPECT_EQ(Selection::Restore(blockSaved), block);

    Selection everyOther(1'000'000);
    for (std::size_t i = 0; i < everyOther.Size(); i += 2) everyOther.Set(i, true);
    const Selection::Saved scattered = everyOther.Save();
    EXPECT_LE(scattered.Bytes(), everyOther.Size() / 8) << "a bit per song at most";
    EXPECT_EQ(Selection::Restore(scattered), everyOther);

    EXPECT_EQ(Selection::Restore(Selection(5).Save()), Selection(5));
}

// Moves shift each run by one place, and a run already against the end stays put. A drag gathers
// the selected songs at the gap in their old order: a, c and f dragged to gap 2 follow b, giving
// bacfdegh. A delete selects the place of the first song removed, or the new last song if that
// place is gone: without b, d and g the mark falls on c at place 1.
TEST(Selection, WhatEachCommandDoesToTheSongsAndTheSelection) {
    struct Case {
        const char* name;
        std::string marks;  // the selection before, over "abcdefgh"
        int command;        // -1 / +1: MovePLe; 100 + gap: a drag to the gap; 50: delete
        std::string order, after;
    };
    // Gaps run from 0 to 8, so drags take 100 to 108. That keeps them clear of the delete code and
    // of the -1 and +1 for moves.
    constexpr int kDelete = 50, kDrag = 100;
    const Case cases[] = {
        {"move one up", "..x.....", -1, "acbdefgh", ".x......"},
        {"move a run up", "..xxx...", -1, "acdebfgh", ".xxx...."},
        {"move two runs up", ".x..xx.x", -1, "bacefdhg", "x..xx.x."},
        {"a run at the top stays, the next moves", "xx.x..x.", -1, "abdcegfh", "xxx..x.."},
        {"everything at the top: nothing moves", "xxx.....", -1, "abcdefgh", "xxx....."},
        {"move a run down", "..xx....", +1, "abecdfgh", "...xx..."},
        {"a run at the bottom stays, the one above moves", "x.....xx", +1, "bacdefgh", ".x....xx"},
        {"everything at the bottom: nothing moves", "......xx", +1, "abcdefgh", "......xx"},
        {"drag a scattered set to the top", ".x.x..x.", kDrag + 0, "bdgacefh", "xxx....."},
        {"drag a scattered set to the end", "x.x..x..", kDrag + 8, "bdeghacf", ".....xxx"},
        {"drag into the middle of the set", "x.x..x..", kDrag + 2, "bacfdegh", ".xxx...."},
        {"drag a block just after itself: nothing moves", "..xx....", kDrag + 4, "abcdefgh", "..xx...."},
        {"drag a block just before itself: nothing moves", "..xx....", kDrag + 2, "abcdefgh", "..xx...."},
        {"drag a block down", "xx......", kDrag + 5, "cdeabfgh", "...xx..."},
        {"delete scattered", ".x.x..x.", kDelete, "acefh", ".x..."},
        {"delete up to the end", ".....xxx", kDelete, "abcde", "....x"},
        {"delete every song", "xxxxxxxx", kDelete, "", ""},
        {"nothing selected: nothing moves", "........", -1, "abcdefgh", "........"},
        {"nothing selected: nothing goes", "........", kDelete, "abcdefgh", "........"},
        {"nothing selected: nothing is dragged", "........", kDrag + 0, "abcdefgh", "........"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playlist list = Letters("abcdefgh");
        list.SetTNum(3);
        SelectMarked(list, c.marks);
        // Taken before the command runs, as both the undo checks and the focused song's title
        // below need the old state.
        const std::string order = Order(list), marks = Marks(list);
        const std::ptrdiff_t focus = list.Focused();
        const std::size_t steps = list.StepCount();
        if (c.command == kDelete) {
            list.MenuDel();
        } else if (c.command >= kDrag) {
            list.MoveSelectionTo(static_cast<std::size_t>(c.command - kDrag));
        } else {
            list.MovePLe(c.command);
        }
        EXPECT_EQ(Order(list), c.order);
        EXPECT_EQ(Marks(list), c.after);
        EXPECT_EQ(list.TNum(), 3u) << "deletes and moves leave the current track";
        // An unchanged list must not leave a step behind, or the user would press Undo and see
        // nothing happen. The rest of the loop is skipped because this command has no step to
        // undo.
        if (c.order == order && c.after == marks) {
            EXPECT_EQ(list.StepCount(), steps) << "nothing done, no step";
            continue;
        }
        const std::ptrdiff_t focusAfter = list.Focused();
        // Deletes are left out, since the focused song may itself be gone. For moves, order[focus]
        // is the letter that had the focus before, and the new focus must be on that same letter.
        if (c.command != kDelete && focus >= 0) {
            EXPECT_TRUE(list.IsSelected(static_cast<std::size_t>(focusAfter))) << "the focus goes with its song";
            EXPECT_EQ(list.TitleAt(static_cast<std::size_t>(focusAfter)), std::wstring(1, order[focus]));
        }
        // ASSERT, because if Undo failed the comparisons and the Redo after it would only repeat
        // the failure. Undo has to bring back the order, the marks and the focus together, and
        // Redo the state read right after the command.
        ASSERT_TRUE(list.Undo());
        EXPECT_EQ(Order(list), order);
        EXPECT_EQ(Marks(list), marks);
        EXPECT_EQ(list.Focused(), focus);
        ASSERT_TRUE(list.Redo());
        EXPECT_EQ(Order(list), c.order);
        EXPECT_EQ(Marks(list), c.after);
        EXPECT_EQ(list.Focused(), focusAfter);
    }
}

// The steps build on one another, so their order matters: each range starts from the anchor that
// an earlier click left. Without the second argument a range replaces the selection; with true it
// adds to it.
TEST(Selection, KeysAndClicksChooseSongs) {
    Playlist list = Letters("abcdefgh");
    list.SelectAll();
    EXPECT_EQ(Marks(list), "xxxxxxxx");
    list.Select(2);  // a plain click after Ctrl+A: one song
    EXPECT_EQ(Marks(list), "..x.....");
    list.SelectRange(5, false);  // Shift+click from the anchor
    EXPECT_EQ(Marks(list), "..xxxx..");
    list.SelectRange(0, false);  // the anchor stays where the range began
    EXPECT_EQ(Marks(list), "xxx.....");
    EXPECT_EQ(list.Focused(), 0);
    list.ToggleSelected(6);     // Ctrl+click adds one and is the new anchor
    list.SelectRange(7, true);  // Ctrl+Shift+click adds a range from it
    EXPECT_EQ(Marks(list), "xxx...xx");
    list.ToggleSelected(1);
    EXPECT_EQ(Marks(list), "x.x...xx");
    EXPECT_EQ(list.Selected(), 0) << "the focused song is not selected: the first selected one is";
    list.FocusOn(4);  // Ctrl+arrow moves only the focus
    EXPECT_EQ(Marks(list), "x.x...xx");
    EXPECT_TRUE(list.PlNames_DblClick());
    EXPECT_EQ(list.TNum(), 5u) << "Enter plays from the focused song";
    // One place after the last selected song, h at 7, even though the focus is on place 4.
    EXPECT_EQ(list.PastePlace(), 8u);

    // On an empty list neither command may leave a step to undo.
    Playlist empty;
    empty.SelectAll();
    empty.MenuDel();
    EXPECT_EQ(empty.SelectedCount(), 0u);
    EXPECT_FALSE(empty.CanUndo());
}

// The last selected song is c at place 2, so the paste goes in at 3. The pasted songs replace the
// old selection, which Undo must bring back along with the order.
TEST(Selection, APasteLandsAfterTheLastSelectedSongAndIsSelected) {
    Playlist list = Letters("abcd");
    SelectMarked(list, "x.x.");
    list.Insert(list.PastePlace(), {{L"y", L"C:\\y.mp3"}, {L"z", L"C:\\z.jpg"}}, StepLabel::Paste);
    EXPECT_EQ(Order(list), "abcyzd");
    EXPECT_EQ(Marks(list), "...xx.");
    EXPECT_EQ(list.TitleAt(4), L"z (picture)");
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Order(list), "abcd");
    EXPECT_EQ(Marks(list), "x.x.");
    ASSERT_TRUE(list.Redo());
    EXPECT_EQ(Order(list), "abcyzd");
    EXPECT_EQ(Marks(list), "...xx.");
}

// The slot operations against a plain vector, on random sets: a fault in one of the walks moves the wrong
// song, which the letters show.
TEST(Selection, SetOperationsOfTheStoreAgreeWithAPlainList) {
    // A fixed seed gives the same sets on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Sizes from 1 to 150 reach past 64 and 128, so ranges that cross those places are covered
        // as well as very short lists.
        const std::size_t size = 1 + random() % 150;
        Playlist list;
        std::vector<std::wstring> plain;
        for (std::size_t i = 0; i < size; ++i) {
            plain.push_back(std::to_wstring(i));
            list.Append(plain.back(), L"C:\\" + plain.back());
        }
        Selection chosen(size);
        for (std::size_t i = 0; i < size; ++i) chosen.Set(i, random() % 3 == 0);
        const std::vector<veltra::Run> runs = chosen.Runs();
        const std::size_t gap = random() % (size + 1);
        std::vector<std::wstring> before, moved, after;
        // The gap counts places in the list before the move. Unselected songs before it come
        // first, then the chosen ones, then the rest, each group in its old order.
        for (std::size_t i = 0; i < size; ++i) (chosen.Test(i) ? moved : i < gap ? before : after).push_back(plain[i]);
        std::vector<std::wstring> expected = before;
        expected.insert(expected.end(), moved.begin(), moved.end());
        expected.insert(expected.end(), after.begin(), after.end());

        // Works on the store directly, so that a fault shows in the slot operations themselves and
        // not in the selection handling of Playlist.
        SongStore songs = list.Songs();
        songs.MoveSet(runs, gap);
        for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(songs.Title(i), expected[i]) << "round " << round;
        // PlaceAfterSetMove must agree with the move actually made: it takes a song's old place to
        // its new one. With song 1 alone moved to gap 3, the order is 0, 2, 1, 3 and place 1 maps
        // to 2.
        for (std::size_t i = 0; i < size; ++i) {
            ASSERT_EQ(songs.Title(PlaceAfterSetMove(runs, gap, i)), plain[i]) << "round " << round;
        }
        // Needs the same runs and gap as the move it reverses. The old order must be back before
        // the erase below, because chosen marks places in that order.
        songs.UnmoveSet(runs, gap);
        for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(songs.Title(i), plain[i]) << "round " << round;

        const SongStore removed = songs.EraseSelected(chosen);
        ASSERT_EQ(songs.Size() + removed.Size(), size);
        // A removed song maps to a negative place; the others move up by the number removed before
        // them. With songs 1 and 2 removed, song 4 maps to 2.
        for (std::size_t i = 0; i < size; ++i) {
            const std::ptrdiff_t place = PlaceAfterRemove(runs, i);
            ASSERT_EQ(place < 0, chosen.Test(i));
            if (place >= 0) {
                ASSERT_EQ(songs.Title(static_cast<std::size_t>(place)), plain[i]);
            }
        }
        // The marks say which places the removed songs go back to, so it must be the same set as
        // for the erase. Paths are compared this time, to show that they travelled with their
        // titles through both steps.
        songs.InsertSelected(chosen, removed);
        for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(songs.Path(i), L"C:\\" + plain[i]) << "round " << round;
    }
}

}  // namespace
}  // namespace veltra
