#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <unordered_set>
#include <variant>
#include <vector>

#include "playlist/Selection.h"
#include "playlist/SongStore.h"

namespace veltra {

// One song: the title shown in the list and the full path handed to the player, always together. The
// list keeps its songs in a SongStore; an Entry is a song taken out of it or about to go in.
struct Entry {
    std::wstring title;
    std::wstring path;
    friend bool operator==(const Entry&, const Entry&) = default;
};

enum class ListChange {
    Appended,  // [first, first + count) are new at the end
    Removed,   // the entry at first is gone
    Moved,     // the entries from first to first + count changed places among themselves
    Cleared,   // the list is empty
    Changed,   // the entries from first on are different, and so may be the count (an undo or a redo)
};

// What a step of the undo history did; the window names each one after "Undo " and "Redo ".
enum class StepLabel {
    AddFile,
    Drop,
    Paste,
    AddFolder,
    LoadPlaylist,
    Delete,
    DeleteAll,
    Move,
    RemoveDuplicates,
    RemoveMissingFiles,
    SortByTitle,
    SortByPath,
    Reverse,
    Shuffle,
    FindMovedFiles,
};

// Whoever shows the playlist. Every change of the entries, the selection or the Up/Down enabling is
// reported after the model is consistent again.
class PlaylistObserver {
public:
    virtual void OnListChanged(ListChange change, std::size_t first, std::size_t count) = 0;
    // Any change of the selected songs or the focused one; selected is Playlist::Selected().
    virtual void OnSelectionChanged(std::ptrdiff_t selected) = 0;
    virtual void OnUpDownChanged(bool enabled) = 0;

protected:
    ~PlaylistObserver() = default;
};

// The song about to be appended by AddToPL, kept by the add-file command. An empty AddName means there is
// nothing to append.
struct Staging {
    std::wstring AddName;
    std::wstring AddPath;
    std::wstring AddTitle;
};

// The ordered songs, the selection, the current track and the list commands, with the undo history of
// every change to the songs.
class Playlist {
public:
    static constexpr std::ptrdiff_t kNoSelection = -1;
    // At least this many steps can be undone, unless the history holds more than kMaxHeldBytes of songs
    // no longer in the list (cleared, replaced, removed or undone). The newest step always stays, so
    // one mistaken "All songs" on the longest list can be undone.
    static constexpr std::size_t kMaxSteps = 100;
    static constexpr std::size_t kMaxHeldBytes = std::size_t{128} << 20;

    Playlist() = default;
    // With another bound of the memory held by the history (for tests).
    explicit Playlist(std::size_t maxHeldBytes) : maxHeldBytes_(maxHeldBytes) {}

    // A run of changes that is undone as one step, such as a drop of many files or a load (which
    // clears and appends). Scopes do not nest: an inner one joins the outer one.
    class Step {
    public:
        Step(Playlist& list, StepLabel label) : list_(list) { list_.BeginStep(label); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        ~Step() { list_.EndStep(); }

    private:
        Playlist& list_;
    };
    // Names one step that songs arriving in batches, with other changes between them, go on joining
    // while nothing else changed the list since their last batch. 0: no step yet.
    using StepId = std::uint64_t;

    void SetObserver(PlaylistObserver* observer) { observer_ = observer; }

    std::size_t Count() const { return songs_.Size(); }
    std::wstring_view PathAt(std::size_t position) const { return songs_.Path(position); }
    std::wstring TitleAt(std::size_t position) const { return songs_.Title(position); }
    Entry At(std::size_t position) const { return {TitleAt(position), std::wstring(PathAt(position))}; }
    std::vector<Entry> Entries() const;
    const SongStore& Songs() const { return songs_; }

    // The selection: any number of songs. The focused song (drawn dotted) is the one Enter, the type-ahead
    // and the keys act from; the anchor is where a range chosen with Shift starts.
    const Selection& SelectedSongs() const { return selection_; }
    std::size_t SelectedCount() const { return selection_.Count(); }
    bool IsSelected(std::size_t position) const { return selection_.Test(position); }
    std::ptrdiff_t Focused() const { return focus_; }
    // "The selected song": the focused one when it is selected, else the first one selected; -1 for none.
    std::ptrdiff_t Selected() const;
    // Exactly this song, focused, and the anchor (a plain click or arrow key). -1 (or any position outside
    // the list) clears the selection and leaves the focus where it is.
    void Select(std::ptrdiff_t position);
    // The songs from the anchor to position (Shift), added to the selection (Ctrl+Shift) or in its place;
    // position is focused. With no anchor the range starts at the focused song, or the first.
    void SelectRange(std::size_t position, bool add);
    // The song in or out of the selection (Ctrl+click, Ctrl+Space); it is focused and the anchor.
    void ToggleSelected(std::size_t position);
    void SelectAll();
    // Only the focus moves (Ctrl with an arrow key).
    void FocusOn(std::size_t position);

    // 1-based current track; 0 until anything was ever appended.
    std::size_t TNum() const { return tnum_; }
    void SetTNum(std::size_t tnum) { tnum_ = tnum; }

    bool UpDownEnabled() const { return upDownEnabled_; }

    // Appends the staged song (a picture's title marked " (picture)" in staged too); with nothing staged,
    // only the Up/Down enabling follows the list.
    void AddToPL(Staging& staged);
    void SetUpDn();
    void PlClear();
    void MenuClear() { PlClear(); }
    void MenuDel();
    // "&Selected song": every selected song goes, as one step. The song that comes to the first one's place
    // (or the new last song) is selected.
    // MovePLe: every selected song one place up (-1) or down (+1), each run keeping its order; a run at an
    // end stays. The moved songs stay selected.
    void MovePLe(std::ptrdiff_t d);
    // Whether MovePLe(d) would move anything.
    bool CanMove(std::ptrdiff_t d) const;
    // Takes the song at from out and puts it in at to, and selects it there.
    void MoveTo(std::size_t from, std::size_t to);
    // The selected songs, in their order, taken out and put in at the gap (0: first, Count(): last), as a
    // drag in the list does; they stay selected.
    void MoveSelectionTo(std::size_t gap);
    // Songs put in before position as one step, as a paste does (titled as AddToPL titles them); they
    // become the selection. Where a paste puts them: after the last selected song, else at the end.
    void Insert(std::size_t position, const std::vector<Entry>& entries, StepLabel label);
    std::size_t PastePlace() const;
    // Keeps the songs at the positions kept, in that order (an Arrange command's result; each position at
    // most once), as one step. The selection stays on its song, or goes when the song was removed. The
    // current track follows its song too; when that song was removed it becomes the first song after it
    // that stays (the last song when none does), so the next hand-off starts about where the player was.
    // Returns false, recording nothing, when the list stays as it was.
    bool Rearrange(std::vector<std::uint32_t> kept, StepLabel label);
    // Rearrange(Shuffled(Count(), seed), StepLabel::Shuffle), the songs exchanged where they are as the
    // order is drawn: on a long list a second pass through the songs in the drawn order costs more than
    // the draw.
    bool Shuffle(std::uint64_t seed);
    // Songs whose files were found elsewhere get their new paths where they stand (positions ascending, each
    // once), titled as their files; their places, the selection and the current track stay. One step.
    bool Relocate(std::span<const std::pair<std::size_t, std::wstring>> moved, StepLabel label);
    // Makes the selected song the current track. Returns whether the list is to be handed to the
    // player now; a double-click with nothing selected does nothing.
    bool PlNames_DblClick();

    // For the reader and the folder scan, which append without the staging fields.
    void Append(std::wstring_view title, std::wstring_view path);
    void Append(const std::vector<Entry>& entries);
    void Append(SongStore songs);
    // A batch of songs of the step named step (the folder scan's): joins that step when it is still the
    // newest, else starts a new one and names it in step.
    void Append(SongStore songs, StepLabel label, StepId& step);

    // The undo history. Undo brings back the songs, their order, the selection and the current track as
    // they were before the step; redo brings back what the undo took away. A new change drops the steps
    // that were undone.
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    std::optional<StepLabel> UndoLabel() const;
    std::optional<StepLabel> RedoLabel() const;
    bool Undo();
    bool Redo();
    // The steps kept, and the memory they hold beside the list.
    std::size_t StepCount() const { return steps_.size(); }
    std::size_t HeldBytes() const;

private:
    struct State {
        Selection::Saved selection;
        std::ptrdiff_t focus = kNoSelection;
        std::ptrdiff_t anchor = kNoSelection;
        std::size_t tnum = 0;
    };
    State Now() const { return {selection_.Save(), focus_, anchor_, tnum_}; }
    // The kinds of step. Each keeps what it needs to go back and forth, and takes the list from the state
    // before it to the state after it (Redo) and back (Undo), telling the view; the selection and the
    // current track are brought back around them. Held: the memory the step keeps beside the list, each
    // text block once (counted holds the blocks already counted).
    using Held = std::unordered_set<const void*>;
    struct AppendStep {
        std::size_t countBefore = 0;
        SongStore appended;  // while undone
        void Undo(Playlist& list);
        void Redo(Playlist& list);
        std::size_t HeldBytes(Held& counted) const;
    };
    struct RemoveStep {
        std::size_t position = 0;
        SongStore song;  // with text of its own
        void Undo(Playlist& list);
        void Redo(Playlist& list);
        std::size_t HeldBytes(Held& counted) const;
    };
    // Songs at chosen places, taken out of the list or given back to it: places chooses them in the longer
    // list (as runs, or a bit a song when that is smaller); held keeps the songs while they are out of it.
    struct RunsOut {
        Selection::Saved places;
        SongStore held;
        void Take(Playlist& list);
        void Give(Playlist& list);
        std::size_t HeldBytes(Held& counted) const;
    };
    // Songs taken out of their places (a delete of many).
    struct RemoveRunsStep : RunsOut {
        void Undo(Playlist& list) { Give(list); }
        void Redo(Playlist& list) { Take(list); }
    };
    // Songs put in at their places (a paste).
    struct InsertRunsStep : RunsOut {
        void Undo(Playlist& list) { Take(list); }
        void Redo(Playlist& list) { Give(list); }
    };
    // Runs of songs moved one place up (d = -1) or down; the runs as they were before.
    struct RunsMoveStep {
        std::vector<Run> runs;
        int d = 0;
        void Undo(Playlist& list);
        void Redo(Playlist& list);
        std::size_t HeldBytes(Held&) const { return runs.size() * sizeof(Run); }
    };
    // A set of songs moved to a gap (a drag); the runs as they were before.
    struct SetMoveStep {
        std::vector<Run> runs;
        std::size_t gap = 0;
        void Undo(Playlist& list);
        void Redo(Playlist& list);
        std::size_t HeldBytes(Held&) const { return runs.size() * sizeof(Run); }
    };
    // The whole list exchanged for another (a clear, or an arrangement that removed songs): the other list
    // is kept, moved, never copied.
    struct ReplaceStep {
        SongStore other;
        void Undo(Playlist& list) { Exchange(list); }
        void Redo(Playlist& list) { Exchange(list); }
        void Exchange(Playlist& list);
        std::size_t HeldBytes(Held& counted) const;
    };
    struct PermuteStep {
        std::vector<std::uint32_t> order;  // the new order, song i being the old song order[i]
        void Undo(Playlist& list);
        void Redo(Playlist& list);
        std::size_t HeldBytes(Held&) const { return order.size() * sizeof(std::uint32_t); }
    };
    using Change = std::variant<AppendStep, RemoveStep, RemoveRunsStep, InsertRunsStep, RunsMoveStep, SetMoveStep,
                                ReplaceStep, PermuteStep>;
    struct Record {
        StepLabel label;
        StepId id;
        Change change;
        State before;
        State after;  // taken when the step is undone
    };

    // Where the selection and the current track go with a rearrangement.
    struct Places {
        Selection selection;
        std::ptrdiff_t focus = kNoSelection, anchor = kNoSelection;
        std::size_t current = 0, currentPlace = 0, nextPlace = 0;
    };
    Places PlacesAfter(const std::vector<std::uint32_t>& kept) const;
    // After the songs were arranged: the selection and current track moved, the view told.
    void Arranged(Places& places);
    void BeginStep(StepLabel label);
    void EndStep();
    // The step a change is recorded in: the open scope's own when it has one already (a load's clear
    // takes in everything after it, appends join an append; nullptr then), else a new one.
    template <typename Kind>
    Kind* Open(StepLabel label, Kind step = {});
    void Trim();
    void Restore(const State& state);
    void Notify(ListChange change, std::size_t first, std::size_t count);
    // A song moved between places a and b: the rows from the lower one on, as many as lie between.
    void NotifyMoved(std::size_t a, std::size_t b);
    void SelectionChanged();
    // The songs of runs moved by d, and the selection, focus and anchor with them.
    void MoveRuns(const std::vector<Run>& runs, int d);
    // The selection once the songs changed: as long as the list, focus and anchor inside it.
    void FitSelection();

    SongStore songs_;
    Selection selection_;
    std::ptrdiff_t focus_ = kNoSelection;
    std::ptrdiff_t anchor_ = kNoSelection;
    std::size_t tnum_ = 0;
    bool upDownEnabled_ = true;
    PlaylistObserver* observer_ = nullptr;

    std::size_t maxHeldBytes_ = kMaxHeldBytes;
    std::deque<Record> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) can be undone, the rest redone
    StepId lastId_ = 0;
    int scopeDepth_ = 0;
    StepLabel scopeLabel_ = StepLabel::AddFile;
    StepId scopeStep_ = 0;  // the step the open scope recorded, if any
};

// The first song from start on whose title matches, going round past the end (or backwards past the
// beginning); -1 when none does. Given chars, matches sees only the first chars characters of each title.
// A template, so that the million calls of a search are not made through a function object.
template <typename Matches>
std::ptrdiff_t FindTitle(const Playlist& list, std::size_t start, bool forward, Matches&& matches,
                         std::size_t chars = std::wstring_view::npos) {
    const std::size_t count = list.Count();
    if (count == 0) return -1;
    std::size_t at = start % count;
    std::wstring scratch;
    for (std::size_t looked = 0; looked < count; ++looked) {
        const std::wstring_view title = chars == std::wstring_view::npos ? list.Songs().TitleView(at, scratch)
                                                                         : list.Songs().TitleStart(at, chars, scratch);
        if (matches(title)) return static_cast<std::ptrdiff_t>(at);
        if (forward)
            at = at + 1 == count ? 0 : at + 1;
        else
            at = at == 0 ? count - 1 : at - 1;
    }
    return -1;
}

}  // namespace veltra
