#include "playlist/Playlist.h"

#include <utility>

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
        Append(staged.AddTitle, staged.AddPath);
        if (tnum_ == 0) tnum_ = 1;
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
    songs_.Clear();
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
    songs_.Swap(static_cast<std::size_t>(v), static_cast<std::size_t>(v + d));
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

void Playlist::Append(std::wstring_view title, std::wstring_view path) {
    songs_.Add(title, path);
    Notify(ListChange::Appended, songs_.Size() - 1, 1);
}

void Playlist::Append(const std::vector<Entry>& entries) {
    if (entries.empty()) return;
    const std::size_t first = songs_.Size();
    songs_.Reserve(first + entries.size());
    for (const Entry& entry : entries) songs_.Add(entry.title, entry.path);
    Notify(ListChange::Appended, first, entries.size());
}

void Playlist::Append(SongStore songs) {
    if (songs.Empty()) return;
    const std::size_t first = songs_.Size();
    songs_.Append(std::move(songs));
    Notify(ListChange::Appended, first, songs_.Size() - first);
}

void Playlist::Notify(ListChange change, std::size_t first, std::size_t count) {
    if (observer_) observer_->OnListChanged(change, first, count);
}

}  // namespace veltra
