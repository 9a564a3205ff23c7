/*
 * Keeps a list of songs with its selection, current track and undo history, and tells an observer
 * what changed. Most edits fit the selection to the list, Open a step that records the state so
 * far, alter the songs and then the selection, and notify last. Undo and Redo let the step's own
 * kind alter the songs, then Restore the recorded state. The first done_ entries of steps_ are
 * applied; those after them wait for Redo and are dropped when a new step opens. tnum_ counts
 * songs from 1, while the selection, focus_ and anchor_ count from 0.
 */
#include "playlist/Playlist.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "playlist/Arrange.h"
#include "playlist/Titles.h"

namespace veltra {

std::vector<Entry> Playlist::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(Count());
    for (std::size_t i = 0; i < Count(); ++i) entries.push_back(At(i));
    return entries;
}

// The one position reported for a selection of many: the focused song while it is selected,
// otherwise the first selected one. The focus can rest on an unselected song after ToggleSelected
// or FocusOn.
std::ptrdiff_t Playlist::Selected() const {
    if (focus_ >= 0 && selection_.Test(static_cast<std::size_t>(focus_))) return focus_;
    return selection_.First();
}

void Playlist::SelectionChanged() {
    if (observer_) observer_->OnSelectionChanged(Selected());
}

// Selection and songs are separate containers, so every edit of the selection first brings its
// size in line with the list. A focus or anchor past the new end is dropped, not moved to the last
// song.
void Playlist::FitSelection() {
    const std::size_t count = songs_.Size();
    if (selection_.Size() != count) selection_.Resize(count);
    if (focus_ >= static_cast<std::ptrdiff_t>(count)) focus_ = kNoSelection;
    if (anchor_ >= static_cast<std::ptrdiff_t>(count)) anchor_ = kNoSelection;
}

// Makes one song the whole selection; a position outside the list selects nothing. Both ways
// return early when nothing would change, so the observer is not called for a repeated click.
void Playlist::Select(std::ptrdiff_t position) {
    FitSelection();
    if (position < 0 || static_cast<std::size_t>(position) >= songs_.Size()) {
        if (selection_.Empty() && focus_ == kNoSelection) return;
        selection_.Clear();
        focus_ = anchor_ = kNoSelection;
        SelectionChanged();
        return;
    }
    const auto at = static_cast<std::size_t>(position);
    if (selection_.Count() == 1 && selection_.Test(at) && focus_ == position && anchor_ == position) return;
    if (!selection_.Empty()) selection_.Clear();
    selection_.Set(at, true);
    focus_ = anchor_ = position;
    SelectionChanged();
}

void Playlist::SelectRange(std::size_t position, bool add) {
    FitSelection();
    if (position >= songs_.Size()) return;
    // The anchor stays where it is afterwards, so a second range starts from the same song: with
    // anchor 5, a call for 2 selects 2 to 5, and a following call for 8 without add selects 5 to
    // 8.
    if (anchor_ < 0) anchor_ = focus_ >= 0 ? focus_ : 0;
    const auto from = static_cast<std::size_t>(anchor_);
    if (!add) selection_.Clear();
    selection_.SetRange(std::min(from, position), std::max(from, position) + 1, true);
    focus_ = static_cast<std::ptrdiff_t>(position);
    SelectionChanged();
}

void Playlist::ToggleSelected(std::size_t position) {
    FitSelection();
    if (position >= songs_.Size()) return;
    selection_.Toggle(position);
    // Focus and anchor move here even when the song was just deselected; the next range then
    // starts from it.
    focus_ = anchor_ = static_cast<std::ptrdiff_t>(position);
    SelectionChanged();
}

void Playlist::SelectAll() {
    FitSelection();
    if (songs_.Empty() || selection_.All()) return;
    selection_.SetAll();
    if (focus_ < 0) focus_ = 0;
    if (anchor_ < 0) anchor_ = focus_;
    SelectionChanged();
}

// Moves the focus alone; selection and anchor stay. The observer is told all the same, because
// Selected depends on the focus.
void Playlist::FocusOn(std::size_t position) {
    FitSelection();
    if (position >= songs_.Size() || focus_ == static_cast<std::ptrdiff_t>(position)) return;
    focus_ = static_cast<std::ptrdiff_t>(position);
    SelectionChanged();
}

void Playlist::AddToPL(Staging& staged) {
    if (!staged.AddName.empty()) {
        // The suffix is written into the caller's staging, not into a copy.
        if (IsPic(staged.AddPath)) staged.AddTitle += L" (picture)";
        // Open has to come before Add: it notes the song count and tnum_ as they are now, and undo
        // cuts the list back to that count.
        Open<AppendStep>(StepLabel::AddFile);
        songs_.Add(staged.AddTitle, staged.AddPath);
        selection_.Resize(songs_.Size());
        if (tnum_ == 0) tnum_ = 1;
        Notify(ListChange::Appended, songs_.Size() - 1, 1);
    }
    SetUpDn();
}

void Playlist::SetUpDn() {
    const bool enabled = !songs_.Empty();
    // The observer hears only of a change between an empty list and one with songs, so callers can
    // call this after any edit.
    if (enabled == upDownEnabled_) return;
    upDownEnabled_ = enabled;
    if (observer_) observer_->OnUpDownChanged(enabled);
}

void Playlist::PlClear() {
    // The list goes into the step whole, moved, not copied: an undo moves it back.
    if (ReplaceStep* step = Open<ReplaceStep>(StepLabel::DeleteAll)) {
        step->other = std::move(songs_);
        // Open trimmed the history while this step was still empty; now that it holds a whole
        // list, the limit has to be checked again.
        Trim();
    }
    // Needed in both cases: after the move it leaves songs_ in a known empty state, and when Open
    // gave no step it does the clearing itself.
    songs_.Clear();
    tnum_ = 1;
    // The view hears of the empty list first: the selection it showed went with the rows, and telling it
    // of the selection alone first would have those rows drawn once more before they go.
    const bool had = !selection_.Empty() || focus_ != kNoSelection;
    selection_ = Selection();
    focus_ = anchor_ = kNoSelection;
    Notify(ListChange::Cleared, 0, 0);
    if (had) SelectionChanged();
}

// Deletes the selected songs, choosing the cheapest step for undo: one song is copied, a full
// selection hands over the whole list, and anything between keeps the places and the songs taken
// out. tnum_ is left alone in all three cases.
void Playlist::MenuDel() {
    FitSelection();
    if (!selection_.Empty()) {
        const auto first = static_cast<std::size_t>(selection_.First());
        if (selection_.Count() == 1) {
            // The copy is made while the song is still in the list, before Erase takes it out.
            Open(StepLabel::Delete, RemoveStep{first, songs_.Copy(first, 1)});
            songs_.Erase(first);
        } else if (selection_.All()) {
            // As "All songs" does it, the list moved whole into the step; the current track stays.
            if (ReplaceStep* step = Open<ReplaceStep>(StepLabel::Delete)) {
                step->other = std::move(songs_);
                Trim();
            }
            songs_.Clear();
        } else {
            RemoveRunsStep* step = Open(StepLabel::Delete, RemoveRunsStep{{selection_.Save(), {}}});
            SongStore removed = songs_.EraseSelected(selection_);
            // Inside a scope that began with a clear there is no step, and the removed songs are
            // simply let go.
            if (step) {
                step->held = std::move(removed);
                Trim();
            }
        }
        // The removal itself leaves nothing selected; the song that moved up to the first one's place (or the
        // new last one) takes the selection.
        selection_ = Selection(songs_.Size());
        focus_ = anchor_ = kNoSelection;
        if (songs_.Empty()) {
            Notify(ListChange::Cleared, 0, 0);
        } else {
            Notify(ListChange::Changed, first, songs_.Size());
        }
        if (!songs_.Empty()) {
            // Of five songs with 1 and 3 deleted, first is 1 and the old song 2 is selected there.
            // With only song 4 deleted, min(4, 3) selects the new last one.
            const std::size_t v = std::min(first, songs_.Size() - 1);
            selection_.Set(v, true);
            focus_ = anchor_ = static_cast<std::ptrdiff_t>(v);
        }
        SelectionChanged();
    }
    SetUpDn();
}

bool Playlist::CanMove(std::ptrdiff_t d) const {
    // Being const, this cannot fit the selection to the list, so a size that does not match counts
    // as not movable.
    if (selection_.Empty() || selection_.Size() != songs_.Size()) return false;
    const auto first = static_cast<std::size_t>(selection_.First());
    const auto last = static_cast<std::size_t>(selection_.Last());
    // The span from first to last holds more places than are selected only when there is a gap in
    // it: 2 and 5 span four places for two songs.
    if (last - first + 1 > selection_.Count()) return true;  // two runs or more: the lower one moves
    return d < 0 ? first > 0 : last + 1 < songs_.Size();
}

void Playlist::MovePLe(std::ptrdiff_t d) {
    FitSelection();
    if ((d != -1 && d != 1) || !CanMove(d)) return;
    // The runs are worked out before anything moves and go into the step as well, so redo repeats
    // exactly this move.
    std::vector<Run> runs = RunsMovingBy(selection_, static_cast<int>(d));
    if (runs.empty()) return;
    Open(StepLabel::Move, RunsMoveStep{runs, static_cast<int>(d)});
    MoveRuns(runs, static_cast<int>(d));
    SelectionChanged();
}

// Moves each run by one place by carrying the neighbour song over to its other side. Up with a run
// at 3 and 4: the song at 2 goes to 4, the run to 2 and 3, and place 4 is deselected. The caller
// makes sure that a neighbour exists. RunsMoveStep uses this for undo and redo too.
void Playlist::MoveRuns(const std::vector<Run>& runs, int d) {
    for (const Run& run : runs) {
        if (d < 0) {
            songs_.Rotate(run.first - 1, run.first, run.End());
            selection_.SetRange(run.first - 1, run.End() - 1, true);
            selection_.Set(run.End() - 1, false);
        } else {
            songs_.Rotate(run.first, run.End(), run.End() + 1);
            selection_.Set(run.first, false);
            selection_.SetRange(run.first + 1, run.End() + 1, true);
        }
    }
    if (focus_ >= 0)
        focus_ = static_cast<std::ptrdiff_t>(PlaceAfterRunsMove(runs, d, static_cast<std::size_t>(focus_)));
    if (anchor_ >= 0)
        anchor_ = static_cast<std::ptrdiff_t>(PlaceAfterRunsMove(runs, d, static_cast<std::size_t>(anchor_)));
    // The neighbours that changed sides belong to the touched rows as well. This relies on the
    // runs being in ascending order.
    const std::size_t low = runs.front().first - (d < 0 ? 1 : 0);
    const std::size_t high = runs.back().End() + (d > 0 ? 1 : 0);
    // For Moved the last argument is the distance from the first touched row to the last, not
    // their number: rows 2 to 4 give 2 and 2.
    Notify(ListChange::Moved, low, high - 1 - low);
}

// Moves one song so that it ends at to, counted without the song itself, as DropPlace::to gives
// it. When from equals to, no step is opened and only the selection changes.
void Playlist::MoveTo(std::size_t from, std::size_t to) {
    if (from >= songs_.Size() || to >= songs_.Size()) return;
    FitSelection();
    if (from != to) {
        const std::vector<Run> runs = {{static_cast<std::uint32_t>(from), 1}};
        // MoveSet counts gaps with the song still in its old place, so a move down needs one more:
        // from 2 to 5 is gap 6, from 5 to 2 is gap 2.
        const std::size_t gap = from < to ? to + 1 : to;
        Open(StepLabel::Move, SetMoveStep{runs, gap});
        songs_.MoveSet(runs, gap);
        NotifyMoved(from, to);
    }
    selection_.Clear();
    selection_.Set(to, true);
    focus_ = anchor_ = static_cast<std::ptrdiff_t>(to);
    SelectionChanged();
}

void Playlist::MoveSelectionTo(std::size_t gap) {
    FitSelection();
    if (selection_.Empty() || gap > songs_.Size()) return;
    std::vector<Run> runs = selection_.Runs();
    // A move that would leave the order as it is opens no step, so it neither fills the history
    // nor drops what could be redone.
    if (SetMoveChangesNothing(runs, gap)) return;
    Open(StepLabel::Move, SetMoveStep{runs, gap});
    // Landing place and count are read now, because the selection is rewritten below.
    const std::size_t landing = LandingPlace(selection_, gap);
    const std::size_t count = selection_.Count();
    const std::size_t low = std::min<std::size_t>(runs.front().first, gap);
    const std::size_t high = std::max(runs.back().End(), gap);
    songs_.MoveSet(runs, gap);
    // All old and new places of the songs lie between low and high, so clearing that stretch and
    // marking the landing run is enough. With 1 and 3 selected and gap 5, low is 1 and high is 5:
    // rows 1 to 4 are touched.
    selection_.SetRange(low, high, false);
    selection_.SetRange(landing, landing + count, true);
    if (focus_ >= 0)
        focus_ = static_cast<std::ptrdiff_t>(PlaceAfterSetMove(runs, gap, static_cast<std::size_t>(focus_)));
    if (anchor_ >= 0)
        anchor_ = static_cast<std::ptrdiff_t>(PlaceAfterSetMove(runs, gap, static_cast<std::size_t>(anchor_)));
    Notify(ListChange::Moved, low, high - 1 - low);
    SelectionChanged();
}

// Pasted songs go below the last selected one, or to the end of the list when nothing is selected.
std::size_t Playlist::PastePlace() const {
    const std::ptrdiff_t last = selection_.Last();
    return last >= 0 ? static_cast<std::size_t>(last) + 1 : songs_.Size();
}

// Puts the entries in as one block and selects them. A position past the end means the end. The
// picture suffix goes on the copy in added, so the caller's entries stay as they were.
void Playlist::Insert(std::size_t position, const std::vector<Entry>& entries, StepLabel label) {
    FitSelection();
    if (entries.empty()) {
        SetUpDn();
        return;
    }
    position = std::min(position, songs_.Size());
    SongStore added;
    added.Reserve(entries.size());
    for (const Entry& entry : entries) {
        added.Add(IsPic(entry.path) ? entry.title + L" (picture)" : entry.title, entry.path);
    }
    // Marks places in the list as it will be, not as it is: three songs put in at 4 of a list of
    // ten give a size of 13 with 4 to 6 marked. The step saves the same places, which is all an
    // undo needs to find the songs.
    Selection places(songs_.Size() + entries.size());
    places.SetRange(position, position + entries.size(), true);
    Open(label, InsertRunsStep{{places.Save(), {}}});
    songs_.InsertSelected(places, added);
    // Set only after Open, so an undo brings back the 0.
    if (tnum_ == 0) tnum_ = 1;
    selection_ = std::move(places);
    focus_ = anchor_ = static_cast<std::ptrdiff_t>(position);
    Notify(ListChange::Changed, position, songs_.Size());
    SelectionChanged();
    SetUpDn();
}

namespace {

// Stands for no position. As the largest value it also serves as the start for finding a smallest
// one in PlacesAfter.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// True when kept is 0, 1, 2 and so on for the full count. The size is compared first, because {0,
// 1} is in order but drops a song from a list of three.
bool Unchanged(const std::vector<std::uint32_t>& kept, std::size_t count) {
    if (kept.size() != count) return false;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] != i) return false;
    }
    return true;
}

}  // namespace

// Where the selected song and the current track go, and the first song after the current track that
// stays, in one pass (a table of every song's new place costs more than the rest on a long list).
Playlist::Places Playlist::PlacesAfter(const std::vector<std::uint32_t>& kept) const {
    Places places;
    // Turns tnum_ into a position from 0. A number that names no song gives kNone, and Arranged
    // then leaves tnum_ alone.
    places.current = tnum_ > 0 && tnum_ <= songs_.Size() ? tnum_ - 1 : kNone;
    places.currentPlace = places.nextPlace = kNone;
    places.selection = Selection(kept.size());
    std::size_t nextOld = kNone;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::size_t old = kept[i];
        // Reads the selection by old positions, so it must still have the old list's size; callers
        // fit it first.
        if (selection_.Test(old)) places.selection.Set(i, true);
        if (static_cast<std::ptrdiff_t>(old) == focus_) places.focus = static_cast<std::ptrdiff_t>(i);
        if (static_cast<std::ptrdiff_t>(old) == anchor_) places.anchor = static_cast<std::ptrdiff_t>(i);
        if (old == places.current) {
            places.currentPlace = i;
        } else if (places.current != kNone && old > places.current && old < nextOld) {
            // Looks for the lowest old position above the current one, since kept may be in any
            // order. With current 4 and kept {0, 2, 5, 7}, old position 5 wins and nextPlace is 2.
            nextOld = old;
            places.nextPlace = i;
        }
    }
    return places;
}

// Applies an order from the Arrange functions, where kept[i] is the old position of the song that
// comes to i. Returns false, without a step, when that changes nothing.
bool Playlist::Rearrange(std::vector<std::uint32_t> kept, StepLabel label) {
    if (Unchanged(kept, songs_.Size())) return false;
    FitSelection();
    // Has to run before kept is moved into the step and while the selection still refers to the
    // old order.
    Places places = PlacesAfter(kept);
    if (kept.size() == songs_.Size()) {
        // A new order of every song (a sort, Reverse): the songs change places where they are, and the
        // step keeps the order to take them back; on a long list fresh memory for a second list of slots
        // costs more than the moves.
        songs_.Permute(kept);
        // Opening the step after the songs have moved does no harm here: the state it records is
        // tnum_, selection, focus and anchor, which only change in Arranged.
        if (Open(label, PermuteStep{std::move(kept)})) Trim();
    } else {
        // The list as it was goes into the step whole; the new list shares its text and has slots of its own.
        SongStore arranged = songs_.Rearranged(kept);
        if (ReplaceStep* step = Open<ReplaceStep>(label)) {
            step->other = std::exchange(songs_, std::move(arranged));
            Trim();
        } else {
            songs_ = std::move(arranged);
        }
    }
    Arranged(places);
    return true;
}

// Gives songs new paths without changing their places, so selection and current track stay as they
// are. Each position must be inside the list, and the lowest must come first, because the observer
// is told of changes from there on.
bool Playlist::Relocate(std::span<const std::pair<std::size_t, std::wstring>> moved, StepLabel label) {
    if (moved.empty()) return false;
    // The copy shares the text blocks; each moved song's new slot takes the old one's place.
    SongStore relocated = songs_;
    const std::size_t count = relocated.Size();
    for (const auto& [position, path] : moved) {
        // The new song is added at index count, swapped with the old one, and the old one is cut
        // off the end, so the size is count again for the next round.
        relocated.AddFile(path);
        relocated.Swap(position, count);
        relocated.Truncate(count);
    }
    if (ReplaceStep* step = Open<ReplaceStep>(label)) {
        step->other = std::exchange(songs_, std::move(relocated));
        Trim();
    } else {
        songs_ = std::move(relocated);
    }
    Notify(ListChange::Changed, moved.front().first, count - moved.front().first);
    return true;
}

bool Playlist::Shuffle(std::uint64_t seed) {
    const std::size_t count = songs_.Size();
    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
    // The same swaps run on order and on the songs, so order[i] ends up as the old position of the
    // song now at i, which is the form PermuteStep needs.
    ShuffleSwaps(count, seed, [&](std::size_t a, std::size_t b) {
        std::swap(order[a], order[b]);
        songs_.Swap(a, b);
    });
    if (Unchanged(order, count)) return false;  // the songs are back where they were too
    FitSelection();
    Places places = PlacesAfter(order);
    if (Open(StepLabel::Shuffle, PermuteStep{std::move(order)})) Trim();
    Arranged(places);
    return true;
}

// Completes a rearrangement. The current track follows its song; if that song is gone, the next
// one kept takes over, or else the last one. In the example of current 4 and kept {0, 2, 5, 7},
// tnum_ becomes 3. All fields are set before the observer is called.
void Playlist::Arranged(Places& places) {
    const std::size_t size = songs_.Size();
    if (places.current != kNone) {
        if (places.currentPlace != kNone) {
            tnum_ = places.currentPlace + 1;
        } else if (size == 0) {
            tnum_ = 1;
        } else {
            tnum_ = (places.nextPlace != kNone ? places.nextPlace : size - 1) + 1;
        }
    }
    selection_ = std::move(places.selection);
    focus_ = places.focus;
    anchor_ = places.anchor;
    Notify(ListChange::Changed, 0, size);
    SelectionChanged();
    SetUpDn();
}

// Makes the focused song the current track. The upper bound is checked too, because the focus is
// only fitted to the list when the selection is next used.
bool Playlist::PlNames_DblClick() {
    if (focus_ < 0 || static_cast<std::size_t>(focus_) >= songs_.Size()) return false;
    tnum_ = static_cast<std::size_t>(focus_) + 1;
    return true;
}

// Adds the title as given and leaves tnum_ alone, where AddToPL marks pictures and turns a tnum_
// of 0 into 1.
void Playlist::Append(std::wstring_view title, std::wstring_view path) {
    Open<AppendStep>(StepLabel::AddFile);
    songs_.Add(title, path);
    selection_.Resize(songs_.Size());
    Notify(ListChange::Appended, songs_.Size() - 1, 1);
}

void Playlist::Append(const std::vector<Entry>& entries) {
    if (entries.empty()) return;
    Open<AppendStep>(StepLabel::AddFile);
    const std::size_t first = songs_.Size();
    // Reserves room for the whole batch up front; the single step and the single notification
    // cover it too.
    songs_.Reserve(first + entries.size());
    for (const Entry& entry : entries) songs_.Add(entry.title, entry.path);
    selection_.Resize(songs_.Size());
    Notify(ListChange::Appended, first, entries.size());
}

void Playlist::Append(SongStore songs) {
    if (songs.Empty()) return;
    Open<AppendStep>(StepLabel::AddFile);
    const std::size_t first = songs_.Size();
    songs_.Append(std::move(songs));
    selection_.Resize(songs_.Size());
    Notify(ListChange::Appended, first, songs_.Size() - first);
}

// Adds one batch of songs that arrive in several. The caller keeps step between calls, starting at
// 0: while that step is the newest, not undone and an append, further batches join it, and one
// undo takes them all back. Otherwise a new step starts and its id is handed back.
void Playlist::Append(SongStore songs, StepLabel label, StepId& step) {
    if (songs.Empty()) return;
    const bool joins = step != 0 && done_ == steps_.size() && !steps_.empty() && steps_.back().id == step &&
                       std::holds_alternative<AppendStep>(steps_.back().change);
    if (!joins) {
        // A batch is a step of its own, whatever scope the window is in (a dialog may be open).
        const int depth = std::exchange(scopeDepth_, 0);
        Open<AppendStep>(label);
        scopeDepth_ = depth;
        step = steps_.empty() ? 0 : steps_.back().id;
    }
    const std::size_t first = songs_.Size();
    songs_.Append(std::move(songs));
    selection_.Resize(songs_.Size());
    Notify(ListChange::Appended, first, songs_.Size() - first);
}

// Scopes can nest: only the outermost one sets the label, and only its end closes the scope.
void Playlist::BeginStep(StepLabel label) {
    if (scopeDepth_++ > 0) return;
    scopeLabel_ = label;
    scopeStep_ = 0;
}

void Playlist::EndStep() {
    // An EndStep without a BeginStep does nothing.
    if (scopeDepth_ > 0 && --scopeDepth_ == 0) scopeStep_ = 0;
}

// Starts a step for a change about to be made and records the state before it. Inside a scope it
// may return null instead, when the scope's newest step already covers the change; callers must
// check before storing anything in the step. Changes of other kinds still get steps of their own,
// under the scope's label.
template <typename Kind>
Kind* Playlist::Open(StepLabel label, Kind kind) {
    if (scopeDepth_ > 0) {
        // Joining is only right while the scope's step is the last one and applied. After an undo,
        // or a step from elsewhere, a new one is needed.
        const bool newest = scopeStep_ != 0 && done_ == steps_.size() && steps_.back().id == scopeStep_;
        if (newest) {
            const Change& change = steps_.back().change;
            // Everything after a clear belongs to the list it left; appends add to the count kept.
            if (std::holds_alternative<ReplaceStep>(change)) return nullptr;
            if (std::holds_alternative<AppendStep>(change) && std::is_same_v<Kind, AppendStep>) return nullptr;
        }
        label = scopeLabel_;
    }
    // Undo cuts the list back to this count, so it also covers songs that later joined the step.
    if constexpr (std::is_same_v<Kind, AppendStep>) kind.countBefore = songs_.Size();
    // A new change makes the undone steps meaningless, as they were built on a list that no longer
    // comes about.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    Record& step = steps_.emplace_back(Record{label, ++lastId_, std::move(kind), Now(), {}});
    done_ = steps_.size();
    if (scopeDepth_ > 0) scopeStep_ = step.id;
    Trim();
    // Trim only removes from the front and keeps the newest applied step, so the pointer is still
    // good here and through another Trim.
    return &std::get<Kind>(steps_.back().change);
}

void Playlist::Trim() {
    // The oldest steps go first; the newest step that can be undone always stays.
    while (!steps_.empty() && done_ > 1 && (steps_.size() > kMaxSteps || HeldBytes() > maxHeldBytes_)) {
        steps_.pop_front();
        // done_ counts from the front, so it drops with each step removed: with three applied and
        // one removed, two are left to undo.
        --done_;
    }
}

// The steps' slots, and the text blocks they refer to that the list does not, each block once: the
// Arrange commands' steps share all their text with the list and with each other.
std::size_t Playlist::HeldBytes() const {
    Held counted;
    // The list's own blocks are entered first and not added up, so a step pays only for text that
    // exists because of it.
    for (const SongStore::BlockBytes& block : songs_.Blocks()) counted.insert(block.text);
    std::size_t held = 0;
    for (const Record& step : steps_) {
        held += std::visit([&](const auto& change) { return change.HeldBytes(counted); }, step.change);
    }
    return held;
}

namespace {

// A store's slots, and the blocks it refers to that are not counted yet.
std::size_t StoreBytes(const SongStore& songs, std::unordered_set<const void*>& counted) {
    std::size_t held = songs.SlotBytes();
    for (const SongStore::BlockBytes& block : songs.Blocks()) {
        // insert reports true only the first time a block is seen, so text shared by several steps
        // counts once.
        if (counted.insert(block.text).second) held += block.bytes;
    }
    return held;
}

}  // namespace

// appended is filled only while the step is undone; as long as its songs are in the list it holds
// nothing.
std::size_t Playlist::AppendStep::HeldBytes(Held& counted) const { return StoreBytes(appended, counted); }
std::size_t Playlist::RemoveStep::HeldBytes(Held& counted) const { return StoreBytes(song, counted); }
std::size_t Playlist::RunsOut::HeldBytes(Held& counted) const { return places.Bytes() + StoreBytes(held, counted); }
std::size_t Playlist::ReplaceStep::HeldBytes(Held& counted) const { return StoreBytes(other, counted); }

std::optional<StepLabel> Playlist::UndoLabel() const {
    if (!CanUndo()) return std::nullopt;
    return steps_[done_ - 1].label;
}

std::optional<StepLabel> Playlist::RedoLabel() const {
    if (!CanRedo()) return std::nullopt;
    return steps_[done_].label;
}

bool Playlist::Undo() {
    if (!CanUndo()) return false;
    Record& step = steps_[done_ - 1];
    // Notes the state as it is at the moment of undo, so Redo brings back the selection the user
    // last had, not the one right after the change.
    step.after = Now();
    std::visit([&](auto& change) { change.Undo(*this); }, step.change);
    --done_;
    // Comes after the songs are back, since Restore fits the selection to their number.
    Restore(step.before);
    return true;
}

bool Playlist::Redo() {
    if (!CanRedo()) return false;
    Record& step = steps_[done_];
    std::visit([&](auto& change) { change.Redo(*this); }, step.change);
    ++done_;
    Restore(step.after);
    return true;
}

void Playlist::AppendStep::Undo(Playlist& list) {
    // The songs are taken over before Truncate drops them from the list; Redo hands them back and
    // leaves appended empty.
    appended = list.songs_.Tail(countBefore);
    list.songs_.Truncate(countBefore);
    list.Notify(ListChange::Changed, countBefore, list.songs_.Size());
}

void Playlist::AppendStep::Redo(Playlist& list) {
    const std::size_t first = list.songs_.Size();
    list.songs_.Append(std::exchange(appended, SongStore()));
    list.Notify(ListChange::Appended, first, list.songs_.Size() - first);
}

void Playlist::RemoveStep::Undo(Playlist& list) {
    // The copy has to stay in the step, because Redo only erases the song and does not fetch it
    // again for the next undo.
    list.songs_.Insert(position, song);
    list.Notify(ListChange::Changed, position, list.songs_.Size());
}

void Playlist::RemoveStep::Redo(Playlist& list) {
    list.songs_.Erase(position);
    list.Notify(ListChange::Removed, position, 1);
}

// Take pulls the songs at the saved places out of the list and holds them; Give puts them back
// there. Each leaves the list as the other needs it, so they can alternate any number of times.
void Playlist::RunsOut::Take(Playlist& list) {
    const Selection chosen = Selection::Restore(places);
    held = list.songs_.EraseSelected(chosen);
    list.Notify(ListChange::Changed, static_cast<std::size_t>(chosen.First()), list.songs_.Size());
}

void Playlist::RunsOut::Give(Playlist& list) {
    const Selection chosen = Selection::Restore(places);
    list.songs_.InsertSelected(chosen, held);
    held = SongStore();
    list.Notify(ListChange::Changed, static_cast<std::size_t>(chosen.First()), list.songs_.Size());
}

void Playlist::RunsMoveStep::Undo(Playlist& list) {
    // The runs where the move left them, moved back.
    std::vector<Run> moved = runs;
    // A run at 3 moved up lies at 2 now, so the way back starts at 2 with the direction turned
    // round.
    for (Run& run : moved) run.first = static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(run.first) + d);
    list.MoveRuns(moved, -d);
}

void Playlist::RunsMoveStep::Redo(Playlist& list) { list.MoveRuns(runs, d); }

void Playlist::SetMoveStep::Undo(Playlist& list) {
    // Only the songs are handled here; selection, focus and anchor come from the recorded state in
    // Restore. The touched rows are the same in both directions.
    list.songs_.UnmoveSet(runs, gap);
    const std::size_t low = std::min<std::size_t>(runs.front().first, gap);
    list.Notify(ListChange::Moved, low, std::max(runs.back().End(), gap) - 1 - low);
}

void Playlist::SetMoveStep::Redo(Playlist& list) {
    list.songs_.MoveSet(runs, gap);
    const std::size_t low = std::min<std::size_t>(runs.front().first, gap);
    list.Notify(ListChange::Moved, low, std::max(runs.back().End(), gap) - 1 - low);
}

// A swap is its own inverse: the step always holds the list that is not shown. That is also why
// changes that follow a clear inside a scope need no step of their own.
void Playlist::ReplaceStep::Exchange(Playlist& list) {
    std::swap(list.songs_, other);
    list.Notify(ListChange::Changed, 0, list.songs_.Size());
}

void Playlist::PermuteStep::Undo(Playlist& list) {
    // order is kept unchanged in the step, so the same vector serves undo and redo.
    list.songs_.Unpermute(order);
    list.Notify(ListChange::Changed, 0, list.songs_.Size());
}

void Playlist::PermuteStep::Redo(Playlist& list) {
    list.songs_.Permute(order);
    list.Notify(ListChange::Changed, 0, list.songs_.Size());
}

void Playlist::Restore(const State& state) {
    tnum_ = state.tnum;
    selection_ = Selection::Restore(state.selection);
    focus_ = state.focus;
    anchor_ = state.anchor;
    // Fitting after the copy keeps the selection's size equal to the song count even if the saved
    // state has another.
    FitSelection();
    // Always told: the view's rows changed under the selection it showed.
    SelectionChanged();
    SetUpDn();
}

void Playlist::Notify(ListChange change, std::size_t first, std::size_t count) {
    if (observer_) observer_->OnListChanged(change, first, count);
}

// Takes the two ends in either order: 2 and 5, or 5 and 2, both give first row 2 and distance 3.
void Playlist::NotifyMoved(std::size_t a, std::size_t b) {
    Notify(ListChange::Moved, std::min(a, b), a < b ? b - a : a - b);
}

}  // namespace veltra
