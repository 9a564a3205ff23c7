#include "playlist/Playlist.h"

#include <utility>

#include "playlist/Titles.h"

namespace veltra {

void Playlist::Select(std::ptrdiff_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= entries_.size()) position = kNoSelection;
    if (position == selected_) return;
    selected_ = position;
    if (observer_) observer_->OnSelectionChanged(selected_);
}

void Playlist::AddToPL() {
    if (!staged.AddName.empty()) {
        if (IsPic(staged.AddPath)) staged.AddTitle += L" (picture)";
        Append(staged.AddTitle, staged.AddPath);
        if (tnum_ == 0) tnum_ = 1;
    }
    SetUpDn();
}

void Playlist::SetUpDn() {
    const bool enabled = !entries_.empty();
    if (enabled == upDownEnabled_) return;
    upDownEnabled_ = enabled;
    if (observer_) observer_->OnUpDownChanged(enabled);
}

void Playlist::PlClear() {
    entries_.clear();
    tnum_ = 1;
    if (selected_ != kNoSelection) {
        selected_ = kNoSelection;
        if (observer_) observer_->OnSelectionChanged(selected_);
    }
    Notify(ListChange::Cleared, 0, 0);
}

void Playlist::MenuDel() {
    std::ptrdiff_t v = selected_;
    if (v >= 0) {
        entries_.erase(entries_.begin() + v);
        const auto count = static_cast<std::ptrdiff_t>(entries_.size());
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
    const auto count = static_cast<std::ptrdiff_t>(entries_.size());
    if (v < 0 || v + d < 0 || v + d >= count) return;
    std::swap(entries_[v], entries_[v + d]);
    const std::ptrdiff_t low = d < 0 ? v + d : v;
    const std::ptrdiff_t distance = d < 0 ? -d : d;
    Notify(ListChange::Swapped, static_cast<std::size_t>(low), static_cast<std::size_t>(distance));
    selected_ = v + d;
    if (observer_) observer_->OnSelectionChanged(selected_);
}

bool Playlist::PlNames_DblClick() {
    if (selected_ < 0) return false;
    tnum_ = static_cast<std::size_t>(selected_) + 1;
    return true;
}

void Playlist::Append(std::wstring title, std::wstring path) {
    entries_.push_back({std::move(title), std::move(path)});
    Notify(ListChange::Appended, entries_.size() - 1, 1);
}

void Playlist::Append(std::vector<Entry> entries) {
    if (entries.empty()) return;
    const std::size_t first = entries_.size();
    if (entries_.empty()) {
        entries_ = std::move(entries);
    } else {
        entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    }
    Notify(ListChange::Appended, first, entries_.size() - first);
}

void Playlist::Notify(ListChange change, std::size_t first, std::size_t count) {
    if (observer_) observer_->OnListChanged(change, first, count);
}

}  // namespace veltra
