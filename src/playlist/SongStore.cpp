#include "playlist/SongStore.h"

#include <algorithm>
#include <utility>

#include "playlist/Titles.h"

namespace veltra {
namespace {

// Blocks grow from 4,096 characters to 262,144 (512 KB of UTF-16): a short list takes little, a million
// songs take a few hundred allocations, and the unused end of the last block never matters. A longer song
// gets a block of its own.
constexpr std::size_t kFirstBlockChars = std::size_t{1} << 12;
constexpr std::size_t kBlockChars = std::size_t{1} << 18;

// Erased songs' text is reclaimed once there is more of it than of the songs still listed, and at least
// this much: a rebuild then costs no more than the erasing did.
constexpr std::size_t kLeastToCompact = kBlockChars * 4;

}  // namespace

SongStore::SongStore(const SongStore& other)
    : slots_(other.slots_), blocks_(other.blocks_), liveChars_(other.liveChars_), deadChars_(other.deadChars_) {
    // The last block is full for the copy: the store copied from may go on filling it.
    if (!blocks_.empty()) blocks_.back().capacity = blocks_.back().used;
}

SongStore& SongStore::operator=(const SongStore& other) {
    if (this != &other) *this = SongStore(other);
    return *this;
}

SongStore& SongStore::operator=(SongStore&& other) noexcept {
    if (this != &other) {
        slots_ = std::exchange(other.slots_, {});
        blocks_ = std::exchange(other.blocks_, {});
        liveChars_ = std::exchange(other.liveChars_, 0);
        deadChars_ = std::exchange(other.deadChars_, 0);
    }
    return *this;
}

// A file's title is part of its path, with underscores as spaces and " (picture)" after some: kept as
// where it lies, a search through a million titles reads them in place instead of working each out.
std::uint32_t SongStore::FileTitle(std::wstring_view path) {
    const TitleSpan span = GetTitleSpan(path, scratch_);
    if (span.start > 0xFFFF || span.length > 0x7FFD) return kTitleFromFile;
    return kTitleSpan | static_cast<std::uint32_t>(span.length) << 16 | static_cast<std::uint32_t>(span.start);
}

void SongStore::AddFile(std::wstring_view path) { Push(path, {}, FileTitle(path)); }

void SongStore::AddTitledByPath(std::wstring_view path) { Push(path, {}, kTitleIsPath); }

void SongStore::Add(std::wstring_view title, std::wstring_view path) {
    Push(path, title, static_cast<std::uint32_t>(std::min<std::size_t>(title.size(), kTitleSpan - 1)));
}

std::wstring_view SongStore::Path(std::size_t position) const {
    const Slot& slot = slots_[position];
    return {TextOf(slot), slot.pathLength};
}

std::wstring SongStore::Title(std::size_t position) const {
    std::wstring title;
    const std::wstring_view view = TitleView(position, title);
    if (view.data() != title.data()) title.assign(view);
    return title;
}

std::wstring_view SongStore::TitleView(std::size_t position, std::wstring& scratch) const {
    const Slot& slot = slots_[position];
    const std::wstring_view path(TextOf(slot), slot.pathLength);
    if (OwnTitle(slot.title)) return {TextOf(slot) + slot.pathLength, slot.title};
    if (slot.title == kTitleIsPath) return path;
    if (slot.title == kTitleFromFile) {
        SongTitleInto(path, scratch);
        return scratch;
    }
    const TitleSpan span{slot.title & 0xFFFF, (slot.title >> 16) & 0x7FFF};
    const std::wstring_view title = path.substr(span.start, span.length);
    const bool picture = IsPic(path);
    if (!picture && title.find(L'_') == std::wstring_view::npos) return title;
    SpanTitleInto(path, span, scratch);
    if (picture) scratch += L" (picture)";
    return scratch;
}

std::wstring_view SongStore::TitleStart(std::size_t position, std::size_t chars, std::wstring& scratch) const {
    const Slot& slot = slots_[position];
    if (OwnTitle(slot.title) || slot.title == kTitleIsPath || slot.title == kTitleFromFile)
        return TitleView(position, scratch).substr(0, chars);
    const TitleSpan span{slot.title & 0xFFFF, (slot.title >> 16) & 0x7FFF};
    if (chars > span.length) return TitleView(position, scratch).substr(0, chars);  // " (picture)" may count
    const std::wstring_view start(TextOf(slot) + span.start, chars);
    if (start.find(L'_') == std::wstring_view::npos) return start;
    SpanTitleInto(std::wstring_view(TextOf(slot), slot.pathLength), {span.start, chars}, scratch);
    return scratch;
}

void SongStore::Erase(std::size_t position) {
    const std::size_t chars = CharsOf(slots_[position]);
    liveChars_ -= chars;
    deadChars_ += chars;
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(position));
    if (slots_.empty()) Clear();
}

void SongStore::Reserve(std::size_t songs) {
    // Callers that append batch after batch ask for a little more each time; reserving exactly that
    // would copy the whole list for every batch.
    if (songs > slots_.capacity()) slots_.reserve(std::max(songs, slots_.capacity() * 2));
}

void SongStore::Swap(std::size_t a, std::size_t b) { std::swap(slots_[a], slots_[b]); }

void SongStore::Clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    blocks_.clear();
    liveChars_ = deadChars_ = 0;
}

void SongStore::Append(const SongStore& other) {
    if (&other == this) {
        const SongStore copy(other);
        Append(copy);
        return;
    }
    Reserve(slots_.size() + other.slots_.size());
    for (const Slot& slot : other.slots_) {
        const std::wstring_view path(other.TextOf(slot), slot.pathLength);
        const bool ownTitle = OwnTitle(slot.title);
        Push(path, ownTitle ? std::wstring_view(other.TextOf(slot) + slot.pathLength, slot.title) : std::wstring_view(),
             slot.title);
    }
}

void SongStore::Append(SongStore&& other) {
    if (&other == this) {
        Append(static_cast<const SongStore&>(other));
        return;
    }
    if (slots_.empty()) {
        *this = std::move(other);
        return;
    }
    // A batch of many songs brings its blocks along, and only the unused end of this store's last block
    // stays behind; fewer songs than fill a block are copied.
    if (other.liveChars_ + other.deadChars_ >= kBlockChars) {
        const auto shift = static_cast<std::uint32_t>(blocks_.size());
        Reserve(slots_.size() + other.slots_.size());
        for (Slot slot : other.slots_) {
            slot.block += shift;
            slots_.push_back(slot);
        }
        for (Block& block : other.blocks_) blocks_.push_back(std::move(block));
        liveChars_ += other.liveChars_;
        deadChars_ += other.deadChars_;
    } else {
        Append(static_cast<const SongStore&>(other));
    }
    other.Clear();
}

void SongStore::Rearrange(std::span<const std::uint32_t> positions) {
    std::vector<Slot> slots;
    slots.reserve(positions.size());
    std::size_t chars = 0;
    for (std::uint32_t position : positions) {
        slots.push_back(slots_[position]);
        chars += CharsOf(slots.back());
    }
    deadChars_ += liveChars_ - chars;
    liveChars_ = chars;
    slots_ = std::move(slots);
    if (slots_.empty()) Clear();
}

// Each cycle of the order is followed once: a slot is read and written once, in place.
void SongStore::Permute(std::span<const std::uint32_t> order) {
    std::vector<bool> done(slots_.size());
    for (std::size_t start = 0; start < slots_.size(); ++start) {
        if (done[start]) continue;
        const Slot first = slots_[start];
        std::size_t at = start;
        for (std::size_t from = order[at]; from != start; at = from, from = order[at]) {
            slots_[at] = slots_[from];
            done[at] = true;
        }
        slots_[at] = first;
        done[at] = true;
    }
}

void SongStore::Unpermute(std::span<const std::uint32_t> order) {
    std::vector<bool> done(slots_.size());
    for (std::size_t start = 0; start < slots_.size(); ++start) {
        if (done[start]) continue;
        Slot moving = slots_[start];  // belongs at order[start]
        for (std::size_t to = order[start]; to != start; to = order[to]) {
            std::swap(moving, slots_[to]);
            done[to] = true;
        }
        slots_[start] = moving;
        done[start] = true;
    }
}

SongStore SongStore::Rearranged(std::span<const std::uint32_t> positions) const {
    SongStore arranged;
    if (positions.empty()) return arranged;
    arranged.slots_.resize(positions.size());
    std::size_t chars = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        arranged.slots_[i] = slots_[positions[i]];
        chars += CharsOf(arranged.slots_[i]);
    }
    arranged.blocks_ = blocks_;
    // The last block is full for the new store: this one may go on filling it.
    arranged.blocks_.back().capacity = arranged.blocks_.back().used;
    arranged.liveChars_ = chars;
    arranged.deadChars_ = liveChars_ + deadChars_ - chars;
    return arranged;
}

SongStore SongStore::Tail(std::size_t first) const {
    SongStore tail;
    if (first >= slots_.size()) return tail;
    // Only the blocks the tail's songs lie in come along, renumbered from 0.
    std::uint32_t low = UINT32_MAX;
    std::uint32_t high = 0;
    for (std::size_t i = first; i < slots_.size(); ++i) {
        low = std::min(low, slots_[i].block);
        high = std::max(high, slots_[i].block);
        tail.liveChars_ += CharsOf(slots_[i]);
    }
    tail.blocks_.assign(blocks_.begin() + low, blocks_.begin() + high + 1);
    // The tail never writes into a block this store may still fill.
    for (Block& block : tail.blocks_) block.capacity = block.used;
    tail.slots_.reserve(slots_.size() - first);
    for (std::size_t i = first; i < slots_.size(); ++i) {
        Slot slot = slots_[i];
        slot.block -= low;
        tail.slots_.push_back(slot);
    }
    return tail;
}

void SongStore::Truncate(std::size_t count) {
    if (count >= slots_.size()) return;
    if (count == 0) {
        Clear();
        return;
    }
    for (std::size_t i = count; i < slots_.size(); ++i) {
        const std::size_t chars = CharsOf(slots_[i]);
        liveChars_ -= chars;
        deadChars_ += chars;
    }
    slots_.resize(count);
}

SongStore SongStore::Copy(std::size_t first, std::size_t count) const {
    SongStore copy;
    const std::size_t end = std::min(slots_.size(), first + count);
    for (std::size_t i = first; i < end; ++i) {
        const Slot& slot = slots_[i];
        const std::wstring_view path(TextOf(slot), slot.pathLength);
        const bool ownTitle = OwnTitle(slot.title);
        copy.Push(path, ownTitle ? std::wstring_view(TextOf(slot) + slot.pathLength, slot.title) : std::wstring_view(),
                  slot.title);
    }
    return copy;
}

void SongStore::Insert(std::size_t position, const SongStore& other) {
    const std::size_t before = slots_.size();
    position = std::min(position, before);
    Append(other);
    std::rotate(slots_.begin() + static_cast<std::ptrdiff_t>(position),
                slots_.begin() + static_cast<std::ptrdiff_t>(before), slots_.end());
}

void SongStore::Move(std::size_t from, std::size_t to) {
    if (from >= slots_.size() || to >= slots_.size() || from == to) return;
    const auto at = [this](std::size_t i) { return slots_.begin() + static_cast<std::ptrdiff_t>(i); };
    if (from < to) {
        std::rotate(at(from), at(from + 1), at(to + 1));
    } else {
        std::rotate(at(to), at(from), at(from + 1));
    }
}

void SongStore::Rotate(std::size_t first, std::size_t middle, std::size_t last) {
    const auto at = [this](std::size_t i) { return slots_.begin() + static_cast<std::ptrdiff_t>(i); };
    std::rotate(at(first), at(middle), at(last));
}

SongStore SongStore::EraseSelected(const Selection& chosen) {
    SongStore removed;
    if (chosen.Empty()) return removed;
    removed.slots_.reserve(chosen.Count());
    // Each run copied out, and the songs kept closed up a stretch at a time.
    const auto at = [this](std::size_t i) { return slots_.begin() + static_cast<std::ptrdiff_t>(i); };
    std::size_t write = static_cast<std::size_t>(chosen.First());
    std::size_t kept = write;  // the kept songs not yet moved start here
    chosen.EachRun([&](std::size_t first, std::size_t end) {
        std::copy(at(kept), at(first), at(write));
        write += first - kept;
        removed.slots_.insert(removed.slots_.end(), at(first), at(end));
        kept = end;
    });
    std::copy(at(kept), slots_.end(), at(write));
    write += slots_.size() - kept;
    for (const Slot& slot : removed.slots_) removed.liveChars_ += CharsOf(slot);
    slots_.resize(write);
    liveChars_ -= removed.liveChars_;
    deadChars_ += removed.liveChars_;
    removed.blocks_ = blocks_;
    if (!removed.blocks_.empty()) removed.blocks_.back().capacity = removed.blocks_.back().used;
    if (slots_.empty()) {
        blocks_.clear();
        liveChars_ = deadChars_ = 0;
    }
    return removed;
}

void SongStore::InsertSelected(const Selection& places, const SongStore& other) {
    if (places.Empty() || other.slots_.empty()) return;
    // The other store's blocks are nearly always this one's, as EraseRuns left them: then its slots point
    // into them as they are. Else its blocks come after this store's.
    bool shared = other.blocks_.size() <= blocks_.size();
    for (std::size_t i = 0; shared && i < other.blocks_.size(); ++i) shared = other.blocks_[i].text == blocks_[i].text;
    std::uint32_t shift = 0;
    if (!shared) {
        shift = static_cast<std::uint32_t>(blocks_.size());
        for (Block block : other.blocks_) {
            block.capacity = block.used;
            blocks_.push_back(std::move(block));
        }
    }
    // In place, from the end: the songs after each run move up, a stretch at a time, and the run's songs go
    // in below them. The slots' memory is the one EraseSelected left, so nothing new is taken.
    const std::size_t before = slots_.size();
    slots_.resize(before + other.slots_.size());
    const auto at = [this](std::size_t i) { return slots_.begin() + static_cast<std::ptrdiff_t>(i); };
    std::size_t kept = before;                // the kept songs not yet placed end here
    std::size_t taken = other.slots_.size();  // as do the other store's
    std::size_t next = slots_.size();         // where the run above this one starts
    places.EachRunBackward([&](std::size_t first, std::size_t end) {
        const std::size_t stretch = next - end;  // kept songs between this run and the one above
        std::copy_backward(at(kept - stretch), at(kept), at(next));
        kept -= stretch;
        for (std::size_t i = end; i-- > first;) {
            Slot slot = other.slots_[--taken];
            slot.block += shift;
            slots_[i] = slot;
        }
        next = first;
    });
    liveChars_ += other.liveChars_;
    deadChars_ -= shared ? std::min(deadChars_, other.liveChars_) : 0;
}

namespace {

// The stretches of songs between the runs, from low to high, each cut in two at the gap: those before it and
// those after it.
struct Stretch {
    std::size_t first, end;
};
void StretchesAround(std::span<const Run> runs, std::size_t low, std::size_t high, std::size_t gap,
                     std::vector<Stretch>& before, std::vector<Stretch>& after) {
    std::size_t start = low;
    const auto add = [&](std::size_t first, std::size_t end) {
        if (first < std::min(end, gap)) before.push_back({first, std::min(end, gap)});
        if (std::max(first, gap) < end) after.push_back({std::max(first, gap), end});
    };
    for (const Run& run : runs) {
        add(start, run.first);
        start = run.End();
    }
    add(start, high);
}

}  // namespace

// The moved songs are kept aside; the others close up towards the gap a stretch at a time (those before it
// down, from the first; those after it up, from the last), and the moved ones go in between.
void SongStore::MoveSet(std::span<const Run> runs, std::size_t gap) {
    if (runs.empty()) return;
    const std::size_t low = std::min<std::size_t>(runs.front().first, gap);
    const std::size_t high = std::max(runs.back().End(), gap);
    const auto at = [this](std::size_t i) { return slots_.begin() + static_cast<std::ptrdiff_t>(i); };
    std::vector<Slot> moved;
    for (const Run& run : runs) moved.insert(moved.end(), at(run.first), at(run.End()));
    std::vector<Stretch> before, after;
    StretchesAround(runs, low, high, gap, before, after);
    std::size_t write = low;
    for (const Stretch& stretch : before) {
        std::copy(at(stretch.first), at(stretch.end), at(write));
        write += stretch.end - stretch.first;
    }
    std::size_t end = high;
    for (auto stretch = after.rbegin(); stretch != after.rend(); ++stretch) {
        std::copy_backward(at(stretch->first), at(stretch->end), at(end));
        end -= stretch->end - stretch->first;
    }
    std::copy(moved.begin(), moved.end(), at(write));
}

void SongStore::UnmoveSet(std::span<const Run> runs, std::size_t gap) {
    if (runs.empty()) return;
    const std::size_t low = std::min<std::size_t>(runs.front().first, gap);
    const std::size_t high = std::max(runs.back().End(), gap);
    const auto at = [this](std::size_t i) { return slots_.begin() + static_cast<std::ptrdiff_t>(i); };
    std::vector<Stretch> before, after;
    StretchesAround(runs, low, high, gap, before, after);
    std::size_t beforeCount = 0, total = 0;
    for (const Stretch& stretch : before) beforeCount += stretch.end - stretch.first;
    for (const Run& run : runs) total += run.count;
    const std::size_t landing = low + beforeCount;
    const std::vector<Slot> moved(at(landing), at(landing + total));
    // The others back to their places: those before the gap up, from the last; those after it down, from
    // the first.
    std::size_t end = landing;
    for (auto stretch = before.rbegin(); stretch != before.rend(); ++stretch) {
        const std::size_t length = stretch->end - stretch->first;
        std::copy_backward(at(end - length), at(end), at(stretch->end));
        end -= length;
    }
    std::size_t read = landing + total;
    for (const Stretch& stretch : after) {
        std::copy(at(read), at(read + stretch.end - stretch.first), at(stretch.first));
        read += stretch.end - stretch.first;
    }
    auto from = moved.begin();
    for (const Run& run : runs) {
        std::copy(from, from + run.count, at(run.first));
        from += run.count;
    }
}

std::size_t SongStore::Bytes() const {
    std::size_t chars = 0;
    for (const Block& block : blocks_) chars += block.capacity;
    return slots_.size() * sizeof(Slot) + chars * sizeof(wchar_t);
}

std::size_t SongStore::SlotBytes() const { return slots_.size() * sizeof(Slot); }

std::vector<SongStore::BlockBytes> SongStore::Blocks() const {
    std::vector<BlockBytes> blocks;
    blocks.reserve(blocks_.size());
    for (const Block& block : blocks_) blocks.push_back({block.text.get(), block.capacity * sizeof(wchar_t)});
    return blocks;
}

std::size_t SongStore::CharsOf(const Slot& slot) const {
    const bool ownTitle = OwnTitle(slot.title);
    return std::size_t{slot.pathLength} + (ownTitle ? slot.title : 0);
}

void SongStore::Push(std::wstring_view path, std::wstring_view title, std::uint32_t kind) {
    CompactIfMostlyUnused();
    Slot slot{};
    slot.pathLength = static_cast<std::uint32_t>(path.size());
    slot.title = kind;
    if (OwnTitle(kind)) title = title.substr(0, kind);
    wchar_t* text = Allocate(path.size() + title.size(), slot);
    std::copy(path.begin(), path.end(), text);
    std::copy(title.begin(), title.end(), text + path.size());
    slots_.push_back(slot);
    liveChars_ += path.size() + title.size();
}

wchar_t* SongStore::Allocate(std::size_t chars, Slot& slot) {
    if (blocks_.empty() || blocks_.back().used + chars > blocks_.back().capacity) {
        const std::size_t last = blocks_.empty() ? 0 : blocks_.back().capacity;
        const std::size_t capacity = std::max(chars, std::clamp(last * 2, kFirstBlockChars, kBlockChars));
        blocks_.push_back({std::make_shared_for_overwrite<wchar_t[]>(capacity), capacity, 0});
    }
    Block& block = blocks_.back();
    slot.block = static_cast<std::uint32_t>(blocks_.size() - 1);
    slot.offset = static_cast<std::uint32_t>(block.used);
    block.used += chars;
    return block.text.get() + slot.offset;
}

void SongStore::CompactIfMostlyUnused() {
    if (deadChars_ < kLeastToCompact || deadChars_ < liveChars_) return;
    SongStore compact;
    compact.Append(*this);
    *this = std::move(compact);
}

}  // namespace veltra
