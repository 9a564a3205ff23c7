/*
 * Keeps a bit per song, packed 64 to a word, and works out where songs go when the selected ones
 * are moved or removed. The words, the size and the running count change together: bits past the
 * size stay clear, so searches and run walks can read whole words without testing each position.
 * Runs come out of the bits sorted and with a gap between neighbours. The free functions that
 * follow the class take such runs and rely on that order to answer for one position without
 * building the new list.
 */
#include "playlist/Selection.h"

#include <algorithm>
#include <bit>

namespace veltra {

namespace {

constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// The bits of a word from bit `from` up to (not including) bit `to`, 0 <= from < to <= 64.
constexpr std::uint64_t Mask(std::size_t from, std::size_t to) {
    // Shifting a 64-bit value by 64 is undefined, so a range up to the word's end is handled
    // apart. Mask(3, 6) gives 63 without its low 7, which is 56: bits 3, 4 and 5.
    const std::uint64_t upper = to == 64 ? kAllBits : (std::uint64_t{1} << to) - 1;
    return upper & ~((std::uint64_t{1} << from) - 1);
}

}  // namespace

void Selection::Resize(std::size_t size) {
    if (size < size_) {
        // Must come before size_ and words_ shrink, as SetRange clamps to size_ and reads the old
        // words. Without it, growing again would bring old selected bits back.
        SetRange(size, size_, false);  // so the bits past the end are clear, and the count right
    }
    words_.resize((size + kBits - 1) / kBits, 0);
    size_ = size;
}

void Selection::Set(std::size_t position, bool selected) {
    if (position >= size_) return;
    std::uint64_t& word = words_[position / kBits];
    const std::uint64_t bit = std::uint64_t{1} << (position % kBits);
    // Leaving early when nothing changes lets the toggle below be right and keeps count_ exact.
    if (((word & bit) != 0) == selected) return;
    word ^= bit;
    if (selected) {
        ++count_;
    } else {
        --count_;
    }
}

void Selection::SetRange(std::size_t first, std::size_t end, bool selected) {
    end = std::min(end, size_);
    while (first < end) {
        const std::size_t index = first / kBits;
        const std::size_t from = first % kBits;
        // Ends at the word's last bit or the range's end, whichever is first: 60 to 70 is done as
        // bits 60 to 63 of word 0, then bits 0 to 5 of word 1.
        const std::size_t to = std::min<std::size_t>(kBits, from + (end - first));
        const std::uint64_t mask = Mask(from, to);
        std::uint64_t& word = words_[index];
        const auto before = static_cast<std::size_t>(std::popcount(word & mask));
        if (selected) {
            word |= mask;
            // Songs already selected were counted before, so just the newly set bits are added.
            count_ += (to - from) - before;
        } else {
            word &= ~mask;
            count_ -= before;
        }
        first += to - from;
    }
}

std::ptrdiff_t Selection::Next(std::size_t from) const {
    if (from >= size_ || count_ == 0) return -1;
    std::size_t index = from / kBits;
    // Drops the bits below from in the first word; the later words are looked at whole.
    std::uint64_t word = words_[index] & Mask(from % kBits, kBits);
    while (word == 0) {
        if (++index == words_.size()) return -1;
        word = words_[index];
    }
    return static_cast<std::ptrdiff_t>(index * kBits + static_cast<std::size_t>(std::countr_zero(word)));
}

std::ptrdiff_t Selection::Previous(std::size_t from) const {
    if (size_ == 0 || count_ == 0) return -1;
    from = std::min(from, size_ - 1);
    std::size_t index = from / kBits;
    // The + 1 keeps from itself in the search.
    std::uint64_t word = words_[index] & Mask(0, from % kBits + 1);
    while (word == 0) {
        // Compares before it decrements, so word 0 is still searched and the wrapped index is
        // never used to read.
        if (index-- == 0) return -1;
        word = words_[index];
    }
    // The highest set bit: with 57 leading zeros in word 1, 64 + 63 - 57 = 70.
    return static_cast<std::ptrdiff_t>(index * kBits + kBits - 1 - static_cast<std::size_t>(std::countl_zero(word)));
}

std::size_t Selection::CountDifferences(const Selection& other) const {
    std::size_t count = 0;
    const std::size_t words = std::min(words_.size(), other.words_.size());
    for (std::size_t i = 0; i < words; ++i)
        count += static_cast<std::size_t>(std::popcount(words_[i] ^ other.words_[i]));
    return count;
}

std::ptrdiff_t Selection::NextDifference(const Selection& other, std::size_t from) const {
    const std::size_t size = std::min(size_, other.size_);
    if (from >= size) return -1;
    std::size_t index = from / kBits;
    std::uint64_t word = (words_[index] ^ other.words_[index]) & Mask(from % kBits, kBits);
    while (word == 0) {
        if (++index >= std::min(words_.size(), other.words_.size())) return -1;
        word = words_[index] ^ other.words_[index];
    }
    const std::size_t position = index * kBits + static_cast<std::size_t>(std::countr_zero(word));
    // When the sizes differ, the last shared word may hold bits of the longer selection past the
    // shorter one's end; those don't count.
    return position < size ? static_cast<std::ptrdiff_t>(position) : -1;
}

std::size_t Selection::CountBefore(std::size_t position) const {
    position = std::min(position, size_);
    std::size_t count = 0;
    const std::size_t whole = position / kBits;
    for (std::size_t i = 0; i < whole; ++i) count += static_cast<std::size_t>(std::popcount(words_[i]));
    // At a word boundary there is no part word to add, and words_[whole] may not exist: 128 songs
    // have words 0 and 1, but position 128 gives whole = 2.
    if (position % kBits != 0)
        count += static_cast<std::size_t>(std::popcount(words_[whole] & Mask(0, position % kBits)));
    return count;
}

std::vector<Run> Selection::Runs() const {
    std::vector<Run> runs;
    if (count_ == 0) return runs;
    // Counted first: growing the vector would touch fresh memory again at every doubling, which costs more
    // than the second walk.
    runs.reserve(RunCount());
    EachRun([&](std::size_t first, std::size_t end) {
        runs.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end - first)});
    });
    return runs;
}

std::size_t Selection::RunCount() const {
    std::size_t runs = 0;
    if (count_ == 0) return runs;
    EachRun([&](std::size_t, std::size_t) { ++runs; });
    return runs;
}

Selection Selection::FromRuns(std::size_t size, std::span<const Run> runs) {
    // SetRange cuts runs at size and counts a song once even if runs overlap.
    Selection selection(size);
    for (const Run& run : runs) selection.SetRange(run.first, run.End(), true);
    return selection;
}

Selection::Saved Selection::Save() const {
    Saved saved;
    saved.size = size_;
    // Both lists stay empty here, and Restore then makes an unselected list from the size alone.
    if (count_ == 0) return saved;
    // A run and a word take 8 bytes each, so 1,000 songs (16 words) are kept as runs up to 16 of
    // them.
    if (RunCount() * sizeof(Run) <= words_.size() * sizeof(std::uint64_t)) {
        saved.runs = Runs();
    } else {
        saved.words = words_;
    }
    return saved;
}

Selection Selection::Restore(const Saved& saved) {
    if (!saved.words.empty()) {
        Selection selection;
        selection.words_ = saved.words;
        selection.size_ = saved.size;
        // The count isn't saved, so it is taken from the bits again.
        for (const std::uint64_t word : selection.words_)
            selection.count_ += static_cast<std::size_t>(std::popcount(word));
        return selection;
    }
    return FromRuns(saved.size, saved.runs);
}

std::vector<Run> RunsMovingBy(const Selection& selection, int d) {
    std::vector<Run> runs = selection.Runs();
    const std::size_t size = selection.Size();
    // Dropping the run at the edge also keeps position - 1 in PlaceAfterRunsMove from going below
    // 0.
    std::erase_if(runs, [&](const Run& run) { return d < 0 ? run.first == 0 : run.End() >= size; });
    return runs;
}

// With the run of songs 3 and 4 and d = -1, they go to 2 and 3 and song 2 goes to 4. With d = +1
// they go to 4 and 5 and song 5 goes to 3.
std::size_t PlaceAfterRunsMove(std::span<const Run> runs, int d, std::size_t position) {
    // The runs are sorted: the one the position lies in, or lies next to, is found by halving.
    const auto after = std::upper_bound(runs.begin(), runs.end(), position,
                                        [](std::size_t p, const Run& run) { return p < run.first; });
    if (d < 0) {
        if (after != runs.begin()) {
            const Run& run = *(after - 1);
            if (position < run.End()) return position - 1;  // in the run
        }
        if (after != runs.end() && after->first == position + 1) return position + after->count;  // just above it
        return position;
    }
    if (after != runs.begin()) {
        const Run& run = *(after - 1);
        if (position < run.End()) return position + 1;
        if (position == run.End()) return run.first;  // just below it
    }
    return position;
}

// For gap 5 with two selected songs before it, three others stay ahead, so the first lands at 3.
std::size_t LandingPlace(const Selection& selection, std::size_t gap) { return gap - selection.CountBefore(gap); }

namespace {

// Selected positions before position, from the runs.
std::size_t RunsBefore(std::span<const Run> runs, std::size_t position) {
    std::size_t count = 0;
    for (const Run& run : runs) {
        // The runs are sorted, so no later one can start before position.
        if (run.first >= position) break;
        count += std::min(run.End(), position) - run.first;
    }
    return count;
}

}  // namespace

// Example: songs 1 and 4 moved to gap 3 land from 3 - 1 = 2, so 1 goes to 2 and 4 to 3. Song 2 has
// one unselected song before it and goes to 1; song 3, at the gap, goes to 2 + 2 = 4.
std::size_t PlaceAfterSetMove(std::span<const Run> runs, std::size_t gap, std::size_t position) {
    std::size_t total = 0;
    for (const Run& run : runs) total += run.count;
    const std::size_t landing = gap - RunsBefore(runs, gap);
    const std::size_t before = RunsBefore(runs, position);
    const bool moved = std::any_of(runs.begin(), runs.end(),
                                   [&](const Run& run) { return position >= run.first && position < run.End(); });
    if (moved) return landing + before;
    // Songs that stay close up: those before the gap first, then the moved ones, then the rest.
    const std::size_t unselected = position - before;
    return position < gap ? unselected : unselected + total;
}

bool SetMoveChangesNothing(std::span<const Run> runs, std::size_t gap) {
    if (runs.empty()) return true;
    if (runs.size() > 1) return false;
    // Both ends count: a gap just above or just below a single run puts it back where it was.
    // Several runs would be joined, so they do change the order.
    return gap >= runs.front().first && gap <= runs.front().End();
}

std::ptrdiff_t PlaceAfterRemove(std::span<const Run> runs, std::size_t position) {
    std::size_t removed = 0;
    for (const Run& run : runs) {
        // Later runs lie wholly after position and don't shift it. With songs 1, 2 and 4 removed,
        // song 7 goes to 7 - 3 = 4.
        if (position < run.first) break;
        if (position < run.End()) return -1;
        removed += run.count;
    }
    return static_cast<std::ptrdiff_t>(position - removed);
}

}  // namespace veltra
