// The undo history: every kind of change, undone and redone, brings back exactly the songs, their
// order, the selection and the current track.

#include <gtest/gtest.h>

#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "playlist/Arrange.h"
#include "playlist/Playlist.h"

namespace veltra {
namespace {

// What an undo has to bring back. The songs are held by value, so later changes to the list do not
// reach a snapshot already taken. The defaulted comparison takes in the three members, so a wrong
// selection or current track fails a test just as a wrong song does.
struct Snapshot {
    std::vector<Entry> entries;
    // Counted from 0, with -1 for no selection.
    std::ptrdiff_t selected;
    // Counted from 1, unlike selected: the song at index 2 is track 3. An empty list has 1 here.
    std::size_t tnum;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const Playlist& list) { return {list.Entries(), list.Selected(), list.TNum()}; }

std::wstring Path(const wchar_t* name) { return std::wstring(L"C:\\m\\") + name + L".mp3"; }

// Adds one song the way a single file is added, through a filled Staging. Outside an open Step
// each call makes its own AddFile step.
void Stage(Playlist& list, const wchar_t* name) {
    Staging staged{std::wstring(name) + L".mp3", Path(name), name};
    list.AddToPL(staged);
}

SongStore Batch(std::initializer_list<const wchar_t*> names) {
    SongStore songs;
    for (auto n : names) songs.AddFile(Path(n));
    return songs;
}

// Five songs a..e, song 3 the current track, song 1 (b) selected.
Playlist Five() {
    // Selecting index 2 and double-clicking makes c the current track, so TNum is 3. The selection
    // then moves to b, so that the selected song and the current track differ and a test can tell
    // them apart.
    Playlist list;
    for (auto n : {L"a", L"b", L"c", L"d", L"e"}) Stage(list, n);
    list.Select(2);
    list.PlNames_DblClick();
    list.Select(1);
    return list;
}

void Load(Playlist& list, std::initializer_list<const wchar_t*> names) {
    // The step stays open until Load returns, so clearing, filling and setting the track are
    // undone together. It needs a name: an unnamed temporary would end on this line, before the
    // changes it should cover.
    const Playlist::Step step(list, StepLabel::LoadPlaylist);
    // Append keeps the songs already there, so the old ones must go first.
    list.PlClear();
    list.Append(Batch(names));
    list.SetTNum(1);
    list.SetUpDn();
}

struct Case {
    const char* name;
    std::ptrdiff_t selected;  // before the change
    // Run on a fresh Five() with the selection above already set. It must leave exactly one step,
    // since a single Undo has to give back the starting state.
    std::function<void(Playlist&)> change;
    StepLabel label;
};

TEST(Undo, EveryKindOfChangeIsUndoneAndRedoneExactly) {
    const Case cases[] = {
        {"add a file", 1, [](Playlist& l) { Stage(l, L"f"); }, StepLabel::AddFile},
        {"drop of three files", 3,
         [](Playlist& l) {
             // Without this enclosing step the three Stage calls would be three AddFile steps, and
             // one Undo would take away h alone.
             const Playlist::Step step(l, StepLabel::Drop);
             for (auto n : {L"f", L"g", L"h"}) Stage(l, n);
         },
         StepLabel::Drop},
        {"folder scan in three batches", -1,
         [](Playlist& l) {
             // The same variable goes to the three Append calls, which ties the batches together:
             // a single Undo has to remove s1 to s5.
             Playlist::StepId scan = 0;
             l.Append(Batch({L"s1", L"s2"}), StepLabel::AddFolder, scan);
             l.Append(Batch({L"s3"}), StepLabel::AddFolder, scan);
             l.Append(Batch({L"s4", L"s5"}), StepLabel::AddFolder, scan);
             // Set after the last batch, outside any step. Undo must still go back to track 3, and
             // Redo must return to 1, the value held when the step was undone.
             l.SetTNum(1);
         },
         StepLabel::AddFolder},
        {"load", 4,
         [](Playlist& l) {
             Load(l, {L"x", L"y"});
         },
         StepLabel::LoadPlaylist},
        {"load of an empty playlist", 1, [](Playlist& l) { Load(l, {}); }, StepLabel::LoadPlaylist},
        {"delete in the middle", 1, [](Playlist& l) { l.MenuDel(); }, StepLabel::Delete},
        {"delete the last", 4, [](Playlist& l) { l.MenuDel(); }, StepLabel::Delete},
        {"delete the first", 0, [](Playlist& l) { l.MenuDel(); }, StepLabel::Delete},
        {"all songs", 2, [](Playlist& l) { l.MenuClear(); }, StepLabel::DeleteAll},
        {"move up", 1, [](Playlist& l) { l.MovePLe(-1); }, StepLabel::Move},
        {"move down", 3, [](Playlist& l) { l.MovePLe(+1); }, StepLabel::Move},
        {"drag to the last place", 1, [](Playlist& l) { l.MoveTo(1, 4); }, StepLabel::Move},
        {"drag to the first place", 2, [](Playlist& l) { l.MoveTo(3, 0); }, StepLabel::Move},
        {"reverse", 1,
         [](Playlist& l) {
             l.Rearrange({4, 3, 2, 1, 0}, StepLabel::Reverse);
         },
         StepLabel::Reverse},
        {"remove the current track and the selected song", 2,
         [](Playlist& l) {
             // Drops b and c. Index 2 is c, both selected and current, so the selection is lost
             // and the current track passes to d, now second: TNum 2.
             l.Rearrange({0, 3, 4}, StepLabel::RemoveDuplicates);
         },
         StepLabel::RemoveDuplicates},
        {"remove every song", 1, [](Playlist& l) { l.Rearrange({}, StepLabel::RemoveMissingFiles); },
         StepLabel::RemoveMissingFiles},
        {"songs found again where they stand", 2,
         [](Playlist& l) {
             // Pairs of a song's index and its new path. The title follows the new file name, so c
             // becomes C.
             const std::pair<std::size_t, std::wstring> moved[] = {{0, L"D:\\n\\a.mp3"}, {2, L"D:\\n\\C.MP3"}};
             l.Relocate(moved, StepLabel::FindMovedFiles);
         },
         StepLabel::FindMovedFiles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playlist list = Five();
        list.Select(c.selected);
        const Snapshot before = Take(list);
        c.change(list);
        const Snapshot after = Take(list);
        // A change that did nothing would make the undo checks below pass without proving
        // anything.
        ASSERT_NE(after, before);
        ASSERT_EQ(list.UndoLabel(), c.label);
        ASSERT_FALSE(list.CanRedo());

        ASSERT_TRUE(list.Undo());
        EXPECT_EQ(Take(list), before);
        EXPECT_TRUE(list.UpDownEnabled());
        EXPECT_EQ(list.RedoLabel(), c.label);
        ASSERT_TRUE(list.Redo());
        EXPECT_EQ(Take(list), after);
        // False after redoing a change that empties the list, such as the load of an empty
        // playlist.
        EXPECT_EQ(list.UpDownEnabled(), list.Count() > 0);
        // Undoing a second time shows that Redo put back a step that can itself be undone.
        ASSERT_TRUE(list.Undo());
        EXPECT_EQ(Take(list), before);
    }
}

TEST(Undo, SongsFoundAgainKeepTheirPlacesSelectionAndCurrentTrack) {
    Playlist list = Five();
    list.Select(2);
    const std::pair<std::size_t, std::wstring> moved[] = {{0, L"D:\\n\\a.mp3"}, {2, L"D:\\n\\C.MP3"}};
    ASSERT_TRUE(list.Relocate(moved, StepLabel::FindMovedFiles));
    EXPECT_EQ(list.Entries(), (std::vector<Entry>{{L"a", L"D:\\n\\a.mp3"},
                                                  {L"b", Path(L"b")},
                                                  {L"C", L"D:\\n\\C.MP3"},
                                                  {L"d", Path(L"d")},
                                                  {L"e", Path(L"e")}}));
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_EQ(list.TNum(), 3u);
    // With no pairs there is nothing to change, so the call reports false.
    EXPECT_FALSE(list.Relocate({}, StepLabel::FindMovedFiles));
    EXPECT_EQ(list.UndoLabel(), StepLabel::FindMovedFiles);
}

TEST(Undo, CommandsWithNothingToActOnAreNoSteps) {
    Playlist list = Five();
    // Counted after the adds in Five(). The commands below cover no selection, the first song
    // moved up, the last moved down and an empty Staging.
    const std::size_t steps = list.StepCount();
    list.Select(-1);
    list.MenuDel();
    list.MovePLe(-1);
    list.Select(0);
    list.MovePLe(-1);
    list.Select(4);
    list.MovePLe(+1);
    Staging nothing;
    list.AddToPL(nothing);
    EXPECT_EQ(list.StepCount(), steps);
    EXPECT_EQ(list.UndoLabel(), StepLabel::AddFile);
}

TEST(Undo, ChainsGoBackAndForthThroughEveryState) {
    Playlist list = Five();
    // states[i] is the list after step i, with states[0] the start. Six changes give seven states,
    // so the loops below undo from 6 down to 1 and redo from 1 up to 6.
    std::vector<Snapshot> states = {Take(list)};
    list.MenuDel();  // b
    states.push_back(Take(list));
    list.MovePLe(+1);
    states.push_back(Take(list));
    Load(list, {L"x", L"y", L"z"});
    list.Select(2);  // a redo brings back the selection as it was when the step was undone
    states.push_back(Take(list));
    list.MoveTo(2, 0);
    states.push_back(Take(list));
    list.MenuClear();
    states.push_back(Take(list));
    Stage(list, L"n");
    states.push_back(Take(list));

    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(list.Undo());
        EXPECT_EQ(Take(list), states[i - 1]) << "after undoing step " << i;
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(list.Redo());
        EXPECT_EQ(Take(list), states[i]) << "after redoing step " << i;
    }
    EXPECT_FALSE(list.Redo());
}

TEST(Undo, AChangeAfterAnUndoDropsTheStepsUndone) {
    Playlist list = Five();
    list.MenuDel();
    list.MenuDel();
    ASSERT_TRUE(list.Undo());
    ASSERT_TRUE(list.Undo());
    const Snapshot before = Take(list);
    list.MovePLe(+1);
    // The two deletes undone above can no longer be redone, because they belong to a list that the
    // move has since changed.
    EXPECT_FALSE(list.CanRedo());
    EXPECT_EQ(list.UndoLabel(), StepLabel::Move);
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Take(list), before);
    EXPECT_EQ(list.RedoLabel(), StepLabel::Move);
}

TEST(Undo, ScanBatchesAroundAUserChangeStayApartFromIt) {
    Playlist list = Five();
    const Snapshot start = Take(list);
    Playlist::StepId scan = 0;
    list.Append(Batch({L"s1", L"s2"}), StepLabel::AddFolder, scan);
    const Snapshot firstBatch = Take(list);
    // Appending leaves the selection on b, so this deletes b and puts a Delete step on top of the
    // scan's first one.
    list.MenuDel();  // the user deletes b while the scan runs
    const Snapshot deleted = Take(list);
    // The batch cannot join the scan's first step, which now lies under the delete, so it starts a
    // new one. The next batch, s4, joins that, and one Undo removes s3 and s4 together.
    list.Append(Batch({L"s3"}), StepLabel::AddFolder, scan);
    list.Append(Batch({L"s4"}), StepLabel::AddFolder, scan);

    ASSERT_EQ(list.UndoLabel(), StepLabel::AddFolder);
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Take(list), deleted);
    ASSERT_EQ(list.UndoLabel(), StepLabel::Delete);
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Take(list), firstBatch);
    ASSERT_EQ(list.UndoLabel(), StepLabel::AddFolder);
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Take(list), start);
}

TEST(Undo, KeepsTheNewestHundredSteps) {
    Playlist list = Five();
    list.Select(0);
    // Song a moves down and up in turn. Of the 5 adds and 150 moves, the newest 100 stay; undoing
    // them leaves 50 moves done, an even number, so a is first again.
    for (int i = 0; i < 150; ++i) list.MovePLe(i % 2 == 0 ? +1 : -1);
    EXPECT_EQ(list.StepCount(), Playlist::kMaxSteps);
    int undone = 0;
    while (list.Undo()) ++undone;
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(list.Selected(), 0) << "the state after the first 50 moves";
    EXPECT_EQ(list.At(0).title, L"a");
}

TEST(Undo, AllSongsGivesTheSameSongsBackWithoutCopyingThem) {
    Playlist list;
    SongStore songs;
    for (int i = 0; i < 10000; ++i) songs.AddFile(L"D:\\Music\\" + std::to_wstring(i) + L" - Song.mp3");
    list.Append(std::move(songs));
    list.Select(9999);
    // Taken after the append, once the text lies where the list keeps it. The same addresses after
    // the undo prove that the text was neither copied nor moved.
    const wchar_t* firstText = list.PathAt(0).data();
    const wchar_t* lastText = list.PathAt(9999).data();
    list.MenuClear();
    ASSERT_TRUE(list.Undo());
    ASSERT_EQ(list.Count(), 10000u);
    EXPECT_EQ(list.PathAt(0).data(), firstText);
    EXPECT_EQ(list.PathAt(9999).data(), lastText);
    // The number stays in the title: only a number of one or two digits before the dash is cut.
    EXPECT_EQ(list.TitleAt(9999), L"9999 - Song");
    EXPECT_EQ(list.Selected(), 9999);
}

TEST(Undo, RearrangeKeepsSelectionAndCurrentTrackOnTheirSongs) {
    // Five() has a..e, c (3) the current track. kept: the old positions in the new order.
    struct Row {
        const char* name;
        std::vector<std::uint32_t> kept;
        std::ptrdiff_t selectedBefore;
        std::ptrdiff_t selectedAfter;
        std::size_t tnumAfter;
    };
    // In "rotate", e goes from index 4 to 1 and c from 2 to 4, hence track 5. With {0, 1, 4} kept,
    // c and d are gone and e, the next song that stays, is third: track 3. With {1, 0} nothing
    // after c stays, so the last place, 2, is taken.
    const Row rows[] = {
        {"reverse", {4, 3, 2, 1, 0}, 1, 3, 3},
        {"rotate", {3, 4, 0, 1, 2}, 4, 1, 5},
        {"selected song removed", {0, 2, 3}, 1, Playlist::kNoSelection, 2},
        {"current track removed: the next song that stays", {0, 1, 4}, 0, 0, 3},
        {"current track and all after it removed: the last song", {1, 0}, -1, Playlist::kNoSelection, 2},
        {"everything removed", {}, 2, Playlist::kNoSelection, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Playlist list = Five();
        list.Select(row.selectedBefore);
        const std::vector<Entry> before = list.Entries();
        ASSERT_TRUE(list.Rearrange(row.kept, StepLabel::SortByPath));
        ASSERT_EQ(list.Count(), row.kept.size());
        // Compared with the old list: place i must hold the song that stood at kept[i].
        for (std::size_t i = 0; i < row.kept.size(); ++i) EXPECT_EQ(list.At(i), before[row.kept[i]]);
        EXPECT_EQ(list.Selected(), row.selectedAfter);
        EXPECT_EQ(list.TNum(), row.tnumAfter);
        EXPECT_EQ(list.UpDownEnabled(), !row.kept.empty());
    }
}

TEST(Undo, ShuffleInPlaceIsTheOrderShuffledDraws) {
    for (std::uint64_t seed : {1u, 2u, 3u, 12345u}) {
        Playlist drawn = Five(), inPlace = Five();
        // A seed may draw the order the list already has. Then there is no change, and both ways
        // must say so.
        const bool changes = drawn.Rearrange(Shuffled(5, seed), StepLabel::Shuffle);
        EXPECT_EQ(inPlace.Shuffle(seed), changes);
        EXPECT_EQ(Take(inPlace), Take(drawn)) << "seed " << seed;
    }
}

TEST(Undo, RearrangeThatChangesNothingIsNoStep) {
    Playlist list = Five();
    const std::size_t steps = list.StepCount();
    // The order is compared with the present one, so sorting a list already sorted adds nothing to
    // undo.
    EXPECT_FALSE(list.Rearrange({0, 1, 2, 3, 4}, StepLabel::SortByTitle));
    EXPECT_EQ(list.StepCount(), steps);
    EXPECT_EQ(list.UndoLabel(), StepLabel::AddFile);
}

TEST(Undo, SongsAddedAroundARearrangeKeepTheirText) {
    // The arranged list and the one kept for undo share text blocks; songs added to either afterwards
    // must not write over each other's.
    Playlist list = Five();
    std::vector<Snapshot> states = {Take(list)};
    ASSERT_TRUE(list.Rearrange({4, 2, 0}, StepLabel::RemoveMissingFiles));
    states.push_back(Take(list));
    Stage(list, L"after");
    states.push_back(Take(list));
    ASSERT_TRUE(list.Undo());
    ASSERT_TRUE(list.Undo());
    // The list is back to its five songs, so this one lands at index 5. It also drops the undone
    // arrangement and the song added after it.
    Stage(list, L"instead");  // appended to the list kept for undo
    EXPECT_EQ(list.At(5).path, Path(L"instead"));
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Take(list), states[0]);
    // The label only names the step: an order labelled Shuffle may leave songs out, here all but b
    // and d.
    ASSERT_TRUE(list.Rearrange({1, 3}, StepLabel::Shuffle));
    Stage(list, L"last");
    EXPECT_EQ(list.Entries(), (std::vector<Entry>{{L"b", Path(L"b")}, {L"d", Path(L"d")}, {L"last", Path(L"last")}}));
}

TEST(Undo, RearrangeStepsHoldOnlyTheirSlots) {
    // 10,000 songs with 200-character paths (4 MB of text): three arrangements hold 16 bytes a song
    // each, not the text again, which stays shared with the list.
    Playlist list;
    SongStore songs;
    for (int i = 0; i < 10'000; ++i) songs.AddFile(std::wstring(200, L'a') + std::to_wstring(i));
    list.Append(std::move(songs));
    std::vector<std::uint32_t> reversed(10'000);
    for (std::uint32_t i = 0; i < 10'000; ++i) reversed[i] = 9'999 - i;
    std::vector<std::uint32_t> half(reversed.begin(), reversed.begin() + 5'000);
    ASSERT_TRUE(list.Rearrange(reversed, StepLabel::Reverse));
    ASSERT_TRUE(list.Rearrange(reversed, StepLabel::Reverse));
    ASSERT_TRUE(list.Rearrange(half, StepLabel::RemoveMissingFiles));
    // At most 480,000 bytes, far below the size of the text, so a single copy of it would fail
    // this.
    EXPECT_LE(list.HeldBytes(), 3 * 10'000 * 16u);
    // Once the list lets go of its text (All songs), the text is counted, once.
    list.MenuClear();
    EXPECT_GE(list.HeldBytes(), 10'000 * 200 * sizeof(wchar_t));
    // Room for 210 characters a song, where the longest path has 204, plus four sets of slots and
    // 1 MiB to spare. Counting the text twice would go past it.
    EXPECT_LE(list.HeldBytes(), 10'000 * 210 * sizeof(wchar_t) + 4 * 10'000 * 16u + (std::size_t{1} << 20));
    // Four undos for the clear, the removal and the two reversals, back to the order in which the
    // songs were added.
    ASSERT_TRUE(list.Undo());
    ASSERT_TRUE(list.Undo());
    ASSERT_TRUE(list.Undo());
    ASSERT_TRUE(list.Undo());
    ASSERT_EQ(list.Count(), 10'000u);
    EXPECT_EQ(list.PathAt(0), std::wstring(200, L'a') + L"0");
}

TEST(Undo, MemoryHeldByOlderStepsIsBounded) {
    // With a bound of 1 MiB, lists of 40 songs with 10,000-character paths (800 KB each): the second
    // clear is past the bound, and the oldest list goes.
    constexpr std::size_t kBound = std::size_t{1} << 20;
    const auto bigList = [](Playlist& list, wchar_t fill) {
        SongStore songs;
        for (int i = 0; i < 40; ++i) songs.AddFile(std::wstring(10'000, fill) + std::to_wstring(i));
        list.Append(std::move(songs));
    };
    Playlist list(kBound);
    for (wchar_t fill : {L'a', L'b', L'c'}) {
        bigList(list, fill);
        // Until here the text belongs to the list. After the clear only the history holds it, so
        // it counts against the bound.
        list.MenuClear();
    }
    // 10,002 characters cover the fill and an index of up to two digits; the 4,096 bytes leave
    // room for the slots and other small costs.
    const std::size_t oneList = 40 * 10'002 * sizeof(wchar_t) + 4096;
    // With two-byte characters the limit is about 1.85 million bytes: two lists of 800 KB fit,
    // three do not.
    EXPECT_LE(list.HeldBytes(), kBound + oneList) << "beyond the bound only the newest step";
    ASSERT_EQ(list.UndoLabel(), StepLabel::DeleteAll);
    ASSERT_TRUE(list.Undo());
    ASSERT_EQ(list.Count(), 40u);
    EXPECT_EQ(list.PathAt(0)[0], L'c');
}

}  // namespace
}  // namespace veltra
