/*
 * Exercises the playlist model through its public commands: adding, clearing, deleting, moving,
 * choosing a track and searching titles. Tests build a small list, run a command and compare
 * titles, paths, selection and track number. Where notifications matter, a recording observer is
 * attached first and its log is read afterwards. Places in the list count from 0 with -1 for none,
 * while the track number counts from 1, so the two differ by one for the same song.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playlist/Playlist.h"

namespace veltra {
namespace {

// Records what a view would be told, to check that the model reports every change.
class RecordingView : public PlaylistObserver {
public:
    void OnListChanged(ListChange change, std::size_t first, std::size_t count) override {
        changes.push_back({change, first, count});
    }
    void OnSelectionChanged(std::ptrdiff_t selected) override { selection = selected; }
    void OnUpDownChanged(bool enabled) override { upDown = enabled; }

    struct Change {
        ListChange change;
        std::size_t first, count;
    };
    std::vector<Change> changes;
    // Neither a place nor the -1 that means no selection, so a test can tell that no selection was
    // reported yet.
    std::ptrdiff_t selection = -2;
    // An int rather than a bool, so that -1 can stand for not told yet; a report turns it into 0
    // or 1.
    int upDown = -1;
};

// Title and path are derived from the same name, so a list whose titles and paths drift apart
// shows it. No observer is attached while the list is filled, which keeps these additions out of a
// RecordingView set later.
Playlist ListOf(std::initializer_list<const wchar_t*> names) {
    Playlist list;
    for (auto n : names) list.Append(n, std::wstring(L"C:\\m\\") + n + L".mp3");
    list.SetUpDn();
    return list;
}

std::vector<std::wstring> Titles(const Playlist& list) {
    std::vector<std::wstring> out;
    for (const auto& e : list.Entries()) out.push_back(e.title);
    return out;
}

std::vector<std::wstring> Paths(const Playlist& list) {
    std::vector<std::wstring> out;
    for (const auto& e : list.Entries()) out.push_back(e.path);
    return out;
}

// Track number 0 means no track has been set yet, unlike the 1 that MenuClear leaves on an empty
// list.
TEST(Playlist, StartsEmptyWithNoTrackAndUpDownEnabled) {
    Playlist list;
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.TNum(), 0u);
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_TRUE(list.UpDownEnabled());
}

// The first song turns track number 0 into 1; the second finds it already set and leaves it alone.
TEST(Playlist, AddToPLAppendsStagedSongAndSetsFirstTrack) {
    Playlist list;
    RecordingView view;
    list.SetObserver(&view);
    Staging staged{L"a.mp3", L"C:\\m\\a.mp3", L"a"};
    list.AddToPL(staged);
    EXPECT_EQ(list.TNum(), 1u);
    EXPECT_TRUE(list.UpDownEnabled());
    Staging next{L"b.mp3", L"C:\\m\\b.mp3", L"b"};
    list.AddToPL(next);
    EXPECT_EQ(list.TNum(), 1u);
    EXPECT_EQ(Titles(list), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(Paths(list), (std::vector<std::wstring>{L"C:\\m\\a.mp3", L"C:\\m\\b.mp3"}));
    // ASSERT rather than EXPECT, because the lines below index changes[1] and must not run on a
    // shorter log.
    ASSERT_EQ(view.changes.size(), 2u);
    EXPECT_EQ(view.changes[1].change, ListChange::Appended);
    EXPECT_EQ(view.changes[1].first, 1u);
    EXPECT_EQ(list.Selected(), -1);  // appending does not select
}

// Up and Down start enabled even on an empty list, so the refresh is visible here: the state goes
// from true to false and the observer hears of it.
TEST(Playlist, AddToPLWithNothingStagedOnlyRefreshesUpDown) {
    Playlist list;
    RecordingView view;
    list.SetObserver(&view);
    Staging nothing;
    list.AddToPL(nothing);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.TNum(), 0u);
    EXPECT_FALSE(list.UpDownEnabled());
    EXPECT_EQ(view.upDown, 0);
}

// The ending is matched without regard to case, and jpeg is not among those that get the suffix.
// AddToPL changes the caller's Staging too, so its AddTitle must be compared after the call.
TEST(Playlist, PicturesGetSuffixInTheStagedTitleItself) {
    const struct {
        const wchar_t* path;
        const wchar_t* title;
    } cases[] = {
        {L"C:\\p\\x.jpg", L"x (picture)"},
        {L"C:\\p\\x.GIF", L"x (picture)"},
        {L"C:\\p\\x.Bmp", L"x (picture)"},
        {L"C:\\p\\x.jpeg", L"x"},
    };
    for (const auto& c : cases) {
        Playlist list;
        Staging staged{c.path, c.path, L"x"};
        list.AddToPL(staged);
        EXPECT_EQ(list.At(0).title, c.title) << testing::PrintToString(std::wstring(c.path));
        EXPECT_EQ(staged.AddTitle, c.title);
        EXPECT_EQ(list.At(0).path, c.path);
    }
}

TEST(Playlist, ClearEmptiesBothListsAndSetsTrackToOne) {
    Playlist list = ListOf({L"a", L"b"});
    list.Select(1);
    list.MenuClear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.TNum(), 1u);
    EXPECT_EQ(list.Selected(), -1);
    Staging staged{L"c.mp3", L"C:\\c.mp3", L"c"};
    list.AddToPL(staged);
    EXPECT_EQ(list.TNum(), 1u);
}

// The track number is set to 3 beforehand and must survive as a plain number, even when the list
// ends up with fewer than three songs.
TEST(Playlist, DeleteSelectsTheEntryThatTookThePlace) {
    const struct {
        std::size_t count;
        std::ptrdiff_t selected;
        std::ptrdiff_t selectedAfter;
        bool upDownAfter;
    } cases[] = {
        {5, 2, 2, true},    // the former entry 3 moves into place 2
        {5, 4, 3, true},    // the last one: its predecessor
        {1, 0, -1, false},  // the only one: nothing left, Up and Down disabled
    };
    for (const auto& c : cases) {
        Playlist list;
        // The title is the song's original number, so after the delete each remaining entry still
        // tells which one it was.
        for (std::size_t i = 0; i < c.count; ++i) list.Append(std::to_wstring(i), L"p" + std::to_wstring(i));
        list.SetTNum(3);
        list.Select(c.selected);
        list.MenuDel();
        EXPECT_EQ(list.Count(), c.count - 1);
        EXPECT_EQ(list.Selected(), c.selectedAfter);
        EXPECT_EQ(list.UpDownEnabled(), c.upDownAfter);
        EXPECT_EQ(list.TNum(), 3u);
        for (const auto& e : list.Entries()) {
            EXPECT_EQ(L"p" + e.title, e.path);  // title and path stay together
            EXPECT_NE(e.title, std::to_wstring(c.selected));
        }
    }
}

TEST(Playlist, DeleteWithoutSelectionChangesNothing) {
    Playlist list = ListOf({L"a", L"b"});
    list.MenuDel();
    EXPECT_EQ(Titles(list), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(list.Selected(), -1);
}

// The selection follows the song, but the track number stays 2 and so now refers to c instead of
// b. Two steps up then take b from place 2 to place 0.
TEST(Playlist, MoveSwapsBothListsAndSelectionFollows) {
    Playlist list = ListOf({L"a", L"b", L"c"});
    list.SetTNum(2);
    list.Select(1);
    list.MovePLe(+1);
    EXPECT_EQ(Titles(list), (std::vector<std::wstring>{L"a", L"c", L"b"}));
    EXPECT_EQ(Paths(list), (std::vector<std::wstring>{L"C:\\m\\a.mp3", L"C:\\m\\c.mp3", L"C:\\m\\b.mp3"}));
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_EQ(list.TNum(), 2u);
    list.MovePLe(-1);
    list.MovePLe(-1);
    EXPECT_EQ(Titles(list), (std::vector<std::wstring>{L"b", L"a", L"c"}));
    EXPECT_EQ(list.Selected(), 0);
}

// Besides the unchanged order, the empty log shows that a refused move reports no list change; a
// view would otherwise redraw for nothing.
TEST(Playlist, MovesPastTheEndsOrWithoutSelectionDoNothing) {
    const struct {
        std::ptrdiff_t selected;
        std::ptrdiff_t d;
    } cases[] = {{0, -1}, {2, +1}, {-1, -1}, {-1, +1}};
    for (const auto& c : cases) {
        Playlist list = ListOf({L"a", L"b", L"c"});
        list.Select(c.selected);
        RecordingView view;
        list.SetObserver(&view);
        list.MovePLe(c.d);
        EXPECT_EQ(Titles(list), (std::vector<std::wstring>{L"a", L"b", L"c"}));
        EXPECT_EQ(list.Selected(), c.selected);
        EXPECT_TRUE(view.changes.empty());
    }
}

// Place 4 becomes track 5, since tracks count from 1.
TEST(Playlist, DoubleClickMakesSelectionTheCurrentTrack) {
    Playlist list = ListOf({L"a", L"b", L"c", L"d", L"e"});
    list.Select(4);
    EXPECT_TRUE(list.PlNames_DblClick());
    EXPECT_EQ(list.TNum(), 5u);
}

TEST(Playlist, DoubleClickWithNothingSelectedDoesNothing) {
    Playlist list = ListOf({L"a", L"b"});
    list.SetTNum(2);
    EXPECT_FALSE(list.PlNames_DblClick());
    EXPECT_EQ(list.TNum(), 2u);
}

// 100001 does not fit in 16 bits: cut down to them it would read 34465, so a narrow count or track
// number anywhere on this path would show.
TEST(Playlist, HoldsMoreThanSixteenBitsOfSongs) {
    Playlist list;
    std::vector<Entry> batch(100000, Entry{L"t", L"p"});
    list.Append(std::move(batch));
    list.Append(L"last", L"q");
    EXPECT_EQ(list.Count(), 100001u);
    list.Select(100000);
    ASSERT_TRUE(list.PlNames_DblClick());
    EXPECT_EQ(list.TNum(), 100001u);
}

}  // namespace
}  // namespace veltra

namespace veltra {
namespace {

// The search looks at the start place itself first, in both directions, and comes back round to it
// last. Backwards for "ga" from 1 it passes 1, 0 and 3 before it finds gamma at 2. A start equal
// to the count, 4 here, wraps to 0.
TEST(FindTitle, GoesRoundTheListEitherWay) {
    Playlist list;
    for (auto n : {L"alpha", L"beta", L"gamma", L"alpine"}) list.Append(n, std::wstring(L"C:\\") + n + L".mp3");
    // The returned predicate holds a view, not a copy of the text, so the prefix must outlive it.
    // substr clips at the end of the title, so a title shorter than the prefix simply fails to
    // match.
    const auto startsWith = [](std::wstring_view prefix) {
        return [prefix](std::wstring_view title) { return title.substr(0, prefix.size()) == prefix; };
    };
    const struct {
        const wchar_t* prefix;
        std::size_t start;
        bool forward;
        std::ptrdiff_t found;
    } cases[] = {
        {L"al", 0, true, 0},  {L"al", 1, true, 3},  {L"al", 3, true, 3},  {L"al", 4, true, 0},  {L"be", 2, true, 1},
        {L"al", 2, false, 0}, {L"al", 0, false, 0}, {L"ga", 1, false, 2}, {L"zz", 0, true, -1}, {L"zz", 2, false, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindTitle(list, c.start, c.forward, startsWith(c.prefix)), c.found)
            << "prefix " << std::wstring(c.prefix).size() << " from " << c.start << (c.forward ? " on" : " back");
    }
    // Start 0 is already past the end of an empty list, and the answer must be -1 rather than a
    // read of entry 0.
    EXPECT_EQ(FindTitle(Playlist(), 0, true, startsWith(L"")), -1);
}

}  // namespace
}  // namespace veltra
