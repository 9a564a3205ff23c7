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

void Playlist::Select(std::ptrdiff_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= songs_.Size()) position = kNoSelection;
    if (position == selected_) return;
    selected_ = position;
    if (observer_) observer_->OnSelectionChanged(selected_);
}

void Playlist::AddToPL() {
    if (!staged.AddName.empty()) {
        if (IsPic(staged.AddPath)) staged.AddTitle += L" (picture)";
        Open<AppendStep>(StepLabel::AddFile);
        songs_.Add(staged.AddTitle, staged.AddPath);
        if (tnum_ == 0) tnum_ = 1;
        Notify(ListChange::Appended, songs_.Size() - 1, 1);
    }
    SetUpDn();
}

void Playlist::SetUpDn() {
    const bool enabled = !songs_.Empty();
    if (enabled == upDownEnabled_) return;
    upDownEnabled_ = enabled;
    if (observer_) observer_->OnUpDownChanged(enabled);
}

void Playlist::PlClear() {
    // The list goes into the step whole, moved, not copied: an undo moves it back.
    if (ReplaceStep* step = Open<ReplaceStep>(StepLabel::DeleteAll)) {
        step->other = std::move(songs_);
        Trim();
    }
    songs_.Clear();
    tnum_ = 1;
    // The view hears of the empty list first: the selection it showed went with the rows, and telling it
    // of that row alone first would have it drawn once more before it goes.
    const bool hadSelection = selected_ != kNoSelection;
    selected_ = kNoSelection;
    Notify(ListChange::Cleared, 0, 0);
    if (hadSelection && observer_) observer_->OnSelectionChanged(selected_);
}

void Playlist::MenuDel() {
    std::ptrdiff_t v = selected_;
    if (v >= 0) {
        const auto at = static_cast<std::size_t>(v);
        Open(StepLabel::Delete, RemoveStep{at, songs_.Copy(at, 1)});
        songs_.Erase(static_cast<std::size_t>(v));
        const auto count = static_cast<std::ptrdiff_t>(songs_.Size());
        // The removal itself leaves nothing selected; the entry that moved up (or the new last one)
        // takes the selection.
        selected_ = kNoSelection;
        Notify(ListChange::Removed, static_cast<std::size_t>(v), 1);
        if (v > count - 1) v = count - 1;
        selected_ = v;
        if (observer_) observer_->OnSelectionChanged(selected_);
    }
    SetUpDn();
}

void Playlist::MovePLe(std::ptrdiff_t d) {
    const std::ptrdiff_t v = selected_;
    const auto count = static_cast<std::ptrdiff_t>(songs_.Size());
    if (v < 0 || v + d < 0 || v + d >= count) return;
    MoveTo(static_cast<std::size_t>(v), static_cast<std::size_t>(v + d));
}

void Playlist::MoveTo(std::size_t from, std::size_t to) {
    if (from >= songs_.Size() || to >= songs_.Size()) return;
    if (from != to) {
        Open(StepLabel::Move, MoveStep{from, to});
        songs_.Move(from, to);
        NotifyMoved(from, to);
    }
    selected_ = static_cast<std::ptrdiff_t>(to);
    if (observer_) observer_->OnSelectionChanged(selected_);
}

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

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
    places.current = tnum_ > 0 && tnum_ <= songs_.Size() ? tnum_ - 1 : kNone;
    places.currentPlace = places.nextPlace = kNone;
    std::size_t nextOld = kNone;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::size_t old = kept[i];
        if (static_cast<std::ptrdiff_t>(old) == selected_) places.selected = static_cast<std::ptrdiff_t>(i);
        if (old == places.current) {
            places.currentPlace = i;
        } else if (places.current != kNone && old > places.current && old < nextOld) {
            nextOld = old;
            places.nextPlace = i;
        }
    }
    return places;
}

bool Playlist::Rearrange(std::vector<std::uint32_t> kept, StepLabel label) {
    if (Unchanged(kept, songs_.Size())) return false;
    const Places places = PlacesAfter(kept);
    if (kept.size() == songs_.Size()) {
        // A new order of every song (a sort, Reverse): the songs change places where they are, and the
        // step keeps the order to take them back; on a long list fresh memory for a second list of slots
        // costs more than the moves.
        songs_.Permute(kept);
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

bool Playlist::Shuffle(std::uint64_t seed) {
    const std::size_t count = songs_.Size();
    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
    ShuffleSwaps(count, seed, [&](std::size_t a, std::size_t b) {
        std::swap(order[a], order[b]);
        songs_.Swap(a, b);
    });
    if (Unchanged(order, count)) return false;  // the songs are back where they were too
    const Places places = PlacesAfter(order);
    if (Open(StepLabel::Shuffle, PermuteStep{std::move(order)})) Trim();
    Arranged(places);
    return true;
}

void Playlist::Arranged(const Places& places) {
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
    selected_ = places.selected;
    Notify(ListChange::Changed, 0, size);
    if (observer_) observer_->OnSelectionChanged(selected_);
    SetUpDn();
}

bool Playlist::PlNames_DblClick() {
    if (selected_ < 0) return false;
    tnum_ = static_cast<std::size_t>(selected_) + 1;
    return true;
}

void Playlist::Append(std::wstring_view title, std::wstring_view path) {
    Open<AppendStep>(StepLabel::AddFile);
    songs_.Add(title, path);
    Notify(ListChange::Appended, songs_.Size() - 1, 1);
}

void Playlist::Append(const std::vector<Entry>& entries) {
    if (entries.empty()) return;
    Open<AppendStep>(StepLabel::AddFile);
    const std::size_t first = songs_.Size();
    songs_.Reserve(first + entries.size());
    for (const Entry& entry : entries) songs_.Add(entry.title, entry.path);
    Notify(ListChange::Appended, first, entries.size());
}

void Playlist::Append(SongStore songs) {
    if (songs.Empty()) return;
    Open<AppendStep>(StepLabel::AddFile);
    const std::size_t first = songs_.Size();
    songs_.Append(std::move(songs));
    Notify(ListChange::Appended, first, songs_.Size() - first);
}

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
    Notify(ListChange::Appended, first, songs_.Size() - first);
}

void Playlist::BeginStep(StepLabel label) {
    if (scopeDepth_++ > 0) return;
    scopeLabel_ = label;
    scopeStep_ = 0;
}

void Playlist::EndStep() {
    if (scopeDepth_ > 0 && --scopeDepth_ == 0) scopeStep_ = 0;
}

template <typename Kind>
Kind* Playlist::Open(StepLabel label, Kind kind) {
    if (scopeDepth_ > 0) {
        const bool newest = scopeStep_ != 0 && done_ == steps_.size() && steps_.back().id == scopeStep_;
        if (newest) {
            const Change& change = steps_.back().change;
            // Everything after a clear belongs to the list it left; appends add to the count kept.
            if (std::holds_alternative<ReplaceStep>(change)) return nullptr;
            if (std::holds_alternative<AppendStep>(change) && std::is_same_v<Kind, AppendStep>) return nullptr;
        }
        label = scopeLabel_;
    }
    if constexpr (std::is_same_v<Kind, AppendStep>) kind.countBefore = songs_.Size();
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    Record& step = steps_.emplace_back(Record{label, ++lastId_, std::move(kind), {selected_, tnum_}, {}});
    done_ = steps_.size();
    if (scopeDepth_ > 0) scopeStep_ = step.id;
    Trim();
    return &std::get<Kind>(steps_.back().change);
}

void Playlist::Trim() {
    // The oldest steps go first; the newest step that can be undone always stays.
    while (!steps_.empty() && done_ > 1 && (steps_.size() > kMaxSteps || HeldBytes() > maxHeldBytes_)) {
        steps_.pop_front();
        --done_;
    }
}

// The steps' slots, and the text blocks they refer to that the list does not, each block once: the
// Arrange commands' steps share all their text with the list and with each other.
std::size_t Playlist::HeldBytes() const {
    Held counted;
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
        if (counted.insert(block.text).second) held += block.bytes;
    }
    return held;
}

}  // namespace

std::size_t Playlist::AppendStep::HeldBytes(Held& counted) const { return StoreBytes(appended, counted); }
std::size_t Playlist::RemoveStep::HeldBytes(Held& counted) const { return StoreBytes(song, counted); }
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
    step.after = {selected_, tnum_};
    std::visit([&](auto& change) { change.Undo(*this); }, step.change);
    --done_;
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
    list.songs_.Insert(position, song);
    list.Notify(ListChange::Changed, position, list.songs_.Size());
}

void Playlist::RemoveStep::Redo(Playlist& list) {
    list.songs_.Erase(position);
    list.Notify(ListChange::Removed, position, 1);
}

void Playlist::MoveStep::Undo(Playlist& list) {
    list.songs_.Move(to, from);
    list.NotifyMoved(from, to);
}

void Playlist::MoveStep::Redo(Playlist& list) {
    list.songs_.Move(from, to);
    list.NotifyMoved(from, to);
}

void Playlist::ReplaceStep::Exchange(Playlist& list) {
    std::swap(list.songs_, other);
    list.Notify(ListChange::Changed, 0, list.songs_.Size());
}

void Playlist::PermuteStep::Undo(Playlist& list) {
    list.songs_.Unpermute(order);
    list.Notify(ListChange::Changed, 0, list.songs_.Size());
}

void Playlist::PermuteStep::Redo(Playlist& list) {
    list.songs_.Permute(order);
    list.Notify(ListChange::Changed, 0, list.songs_.Size());
}

void Playlist::Restore(const State& state) {
    tnum_ = state.tnum;
    const bool inList = state.selected >= 0 && static_cast<std::size_t>(state.selected) < songs_.Size();
    selected_ = inList ? state.selected : kNoSelection;
    // Always told: the view's rows changed under the selection it showed.
    if (observer_) observer_->OnSelectionChanged(selected_);
    SetUpDn();
}

void Playlist::Notify(ListChange change, std::size_t first, std::size_t count) {
    if (observer_) observer_->OnListChanged(change, first, count);
}

void Playlist::NotifyMoved(std::size_t a, std::size_t b) {
    Notify(ListChange::Moved, std::min(a, b), a < b ? b - a : a - b);
}

}  // namespace veltra
