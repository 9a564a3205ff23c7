#pragma once

// The songs selected in the list: a bit per song, with the operations a list of many selections needs done
// a word at a time (select all, a range, the runs of selected songs), and the pure arithmetic of the
// commands that act on a selection: which songs a move by one place moves and where, and where a dragged
// set lands.

#include <cstddef>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace veltra {

// Songs next to each other: count of them from first.
struct Run {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::size_t End() const { return std::size_t{first} + count; }
    friend bool operator==(const Run&, const Run&) = default;
};

class Selection {
public:
    Selection() = default;
    // size songs, none selected.
    explicit Selection(std::size_t size) { Resize(size); }

    std::size_t Size() const { return size_; }
    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    bool All() const { return size_ > 0 && count_ == size_; }
    // False for a position outside the list.
    bool Test(std::size_t position) const {
        return position < size_ && ((words_[position / kBits] >> (position % kBits)) & 1) != 0;
    }

    // Songs added at the end come unselected; those past a smaller size go.
    void Resize(std::size_t size);
    void Set(std::size_t position, bool selected);
    void Toggle(std::size_t position) { Set(position, !Test(position)); }
    // [first, end) selected or not, a word at a time.
    void SetRange(std::size_t first, std::size_t end, bool selected);
    void Clear() { SetRange(0, size_, false); }
    void SetAll() { SetRange(0, size_, true); }

    // The first selected position from `from` on, or from `from` back; -1 for none.
    std::ptrdiff_t Next(std::size_t from) const;
    std::ptrdiff_t Previous(std::size_t from) const;
    std::ptrdiff_t First() const { return Next(0); }
    std::ptrdiff_t Last() const { return size_ == 0 ? -1 : Previous(size_ - 1); }
    // Selected positions before position.
    std::size_t CountBefore(std::size_t position) const;
    // The selected songs as runs, in order, each as long as it goes.
    std::vector<Run> Runs() const;
    // each(first, end) for every run, first to last, or last to first: a word at a time, with no list of
    // runs made.
    template <typename Each>
    void EachRun(Each each) const;
    template <typename Each>
    void EachRunBackward(Each each) const;
    // Positions where this selection and other (of the same size) differ: how many, and the first from
    // `from` on (-1 for none).
    std::size_t CountDifferences(const Selection& other) const;
    std::ptrdiff_t NextDifference(const Selection& other, std::size_t from) const;
    std::size_t RunCount() const;
    static Selection FromRuns(std::size_t size, std::span<const Run> runs);

    // A selection kept beside the undo history: its runs, or its bits when those take less.
    struct Saved {
        std::size_t size = 0;
        std::vector<Run> runs;
        std::vector<std::uint64_t> words;  // used when runs is empty and the selection is not
        std::size_t Bytes() const { return runs.size() * sizeof(Run) + words.size() * sizeof(std::uint64_t); }
    };
    Saved Save() const;
    static Selection Restore(const Saved& saved);

    friend bool operator==(const Selection& a, const Selection& b) {
        return a.size_ == b.size_ && a.count_ == b.count_ && a.words_ == b.words_;
    }
    // Memory it takes.
    std::size_t Bytes() const { return words_.capacity() * sizeof(std::uint64_t); }

private:
    static constexpr std::size_t kBits = 64;
    std::vector<std::uint64_t> words_;
    std::size_t size_ = 0;
    std::size_t count_ = 0;
};

template <typename Each>
void Selection::EachRun(Each each) const {
    bool inRun = false;
    std::size_t start = 0;
    for (std::size_t index = 0; index < words_.size(); ++index) {
        const std::uint64_t word = words_[index];
        if (word == (inRun ? ~std::uint64_t{0} : 0)) continue;  // the run, or the gap, goes on through the word
        std::size_t bit = 0;
        while (bit < kBits) {
            const std::uint64_t rest = (inRun ? ~word : word) >> bit;  // the next change of state
            if (rest == 0) break;
            bit += static_cast<std::size_t>(std::countr_zero(rest));
            if (inRun) {
                each(start, index * kBits + bit);
            } else {
                start = index * kBits + bit;
            }
            inRun = !inRun;
        }
    }
    if (inRun) each(start, size_);
}

template <typename Each>
void Selection::EachRunBackward(Each each) const {
    bool inRun = false;
    std::size_t end = 0;
    for (std::size_t index = words_.size(); index-- > 0;) {
        const std::uint64_t word = words_[index];
        if (word == (inRun ? ~std::uint64_t{0} : 0)) continue;
        std::size_t below = kBits;  // the bits below this one are still to look at
        while (below > 0) {
            const std::uint64_t mask = below == kBits ? ~std::uint64_t{0} : (std::uint64_t{1} << below) - 1;
            const std::uint64_t rest = (inRun ? ~word : word) & mask;
            if (rest == 0) break;
            const std::size_t top = kBits - 1 - static_cast<std::size_t>(std::countl_zero(rest));
            if (inRun) {
                each(index * kBits + top + 1, end);
            } else {
                end = index * kBits + top + 1;
            }
            inRun = !inRun;
            below = top + 1;
        }
    }
    if (inRun) each(0, end);
}

// Move up (d = -1) or down (d = +1) of every selected song by one place: the runs that move, each as it
// was. A run at the top (bottom) stays where it is; the song above (below) every other run goes past it to
// its other end, so each run keeps its order and nothing goes past an end.
std::vector<Run> RunsMovingBy(const Selection& selection, int d);
// Where the song at position goes when those runs move by d.
std::size_t PlaceAfterRunsMove(std::span<const Run> runs, int d, std::size_t position);

// A drag of the selected songs, in their order, to a gap (0 puts them first, the list's size last): the
// place the first of them lands at, once the others close up around them.
std::size_t LandingPlace(const Selection& selection, std::size_t gap);
// Where the song at position goes when the runs are taken out and put in again at the gap. Songs from the
// lowest to the highest of the runs' ends and the gap move; none outside.
std::size_t PlaceAfterSetMove(std::span<const Run> runs, std::size_t gap, std::size_t position);
// Whether that move leaves every song where it is.
bool SetMoveChangesNothing(std::span<const Run> runs, std::size_t gap);

// Where the song at position goes when the runs are removed; -1 when it is one of them.
std::ptrdiff_t PlaceAfterRemove(std::span<const Run> runs, std::size_t position);

}  // namespace veltra
