#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "playlist/Selection.h"

namespace veltra {

// The songs' text, kept compact: a list of a million songs is loaded from a file of about 55 MB, and two
// wide strings per song would take four times that. All text lives in large blocks and each song is a
// 16-byte slot pointing into them. Most titles are not stored at all: a song added as a file gets the
// title its path gives (SongTitle), worked out again when it is shown.
class SongStore {
public:
    SongStore() = default;
    // A copy shares the text blocks, which hold songs that never change once written: it takes the
    // time of copying the 16-byte slots, and may be read on another thread while this store goes on.
    SongStore(const SongStore& other);
    SongStore& operator=(const SongStore& other);
    // A store moved from is empty and usable.
    SongStore(SongStore&& other) noexcept { *this = std::move(other); }
    SongStore& operator=(SongStore&& other) noexcept;

    std::size_t Size() const { return slots_.size(); }
    bool Empty() const { return slots_.empty(); }

    // A song named by a file path, titled as that file (SongTitle of the path).
    void AddFile(std::wstring_view path);
    // A song whose title is its path, as a URL is shown.
    void AddTitledByPath(std::wstring_view path);
    // A song with a title of its own.
    void Add(std::wstring_view title, std::wstring_view path);

    std::wstring_view Path(std::size_t position) const;
    std::wstring Title(std::size_t position) const;
    // The title without a string of its own: the stored text, or the file's title worked out in scratch.
    // Valid until the store or scratch changes.
    std::wstring_view TitleView(std::size_t position, std::wstring& scratch) const;
    // At most the first chars characters of the title, the same way: what a search by the start of titles
    // needs.
    std::wstring_view TitleStart(std::size_t position, std::size_t chars, std::wstring& scratch) const;

    void Erase(std::size_t position);
    void Swap(std::size_t a, std::size_t b);
    void Clear();
    // Room for this many songs in all; growing past it later still doubles.
    void Reserve(std::size_t songs);
    // The songs of other after these ones.
    void Append(const SongStore& other);
    // The same, taking other's text blocks over, rather than copying its songs one by one, when it holds
    // more text than fills a block; other is left empty.
    void Append(SongStore&& other);
    // Keeps the songs at these positions, in this order (each position at most once): how the Arrange
    // commands apply what they worked out, in the time of copying the 16-byte slots.
    void Rearrange(std::span<const std::uint32_t> positions);
    // The songs put in a new order in place, song i of the new order being song order[i] of the old (order
    // holds every position once); Unpermute puts them back. No memory is taken beyond a bit per song.
    void Permute(std::span<const std::uint32_t> order);
    void Unpermute(std::span<const std::uint32_t> order);
    // The same as a new store beside this one, sharing its text blocks as a copy does: only the new slots
    // are written.
    SongStore Rearranged(std::span<const std::uint32_t> positions) const;

    // The songs from first to the end, sharing the text blocks they lie in: the time of copying their
    // 16-byte slots.
    SongStore Tail(std::size_t first) const;
    // Only the first count songs stay.
    void Truncate(std::size_t count);
    // count songs from first, with text of their own (for a few songs kept apart from a long list).
    SongStore Copy(std::size_t first, std::size_t count) const;
    // The songs of other put in before position.
    void Insert(std::size_t position, const SongStore& other);
    // The song at from taken out and put in again at to; the songs between move up or down one place.
    void Move(std::size_t from, std::size_t to);
    // std::rotate of the songs [first, last): the one at middle becomes the first.
    void Rotate(std::size_t first, std::size_t middle, std::size_t last);
    // The songs chosen (a selection as long as the store) taken out, returned as a store sharing the text
    // blocks: the time of moving the slots once.
    SongStore EraseSelected(const Selection& chosen);
    // The songs of other put in at the places chosen in the list that results (the inverse of
    // EraseSelected); other holds as many songs as are chosen.
    void InsertSelected(const Selection& places, const SongStore& other);
    // The songs of the runs taken out and put in again, in their order, at the gap (a place between the
    // songs as they are now); UnmoveSet takes them back. Only the songs between the runs' ends and the
    // gap are moved.
    void MoveSet(std::span<const Run> runs, std::size_t gap);
    void UnmoveSet(std::span<const Run> runs, std::size_t gap);
    // What the store holds in memory: its slots and the blocks it refers to, shared or not.
    std::size_t Bytes() const;
    // The same in parts, for counting the memory of stores that share blocks once: the slots, and each
    // block by its text's address.
    std::size_t SlotBytes() const;
    struct BlockBytes {
        const void* text;
        std::size_t bytes;
    };
    std::vector<BlockBytes> Blocks() const;

private:
    struct Slot {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t pathLength;
        // Below kTitleSpan: the stored title's length (it follows the path). From kTitleSpan on: a file's
        // title, where it lies in the path (kTitleSpan | length << 16 | start), or one of the kinds below.
        std::uint32_t title;
    };
    static constexpr std::uint32_t kTitleSpan = 0x80000000;
    static constexpr std::uint32_t kTitleFromFile = 0xFFFFFFFF;  // a file's title, worked out when asked
    static constexpr std::uint32_t kTitleIsPath = 0xFFFFFFFE;
    static bool OwnTitle(std::uint32_t title) { return title < kTitleSpan; }
    // A file's title kind: where its title lies in its path, found once as it comes in.
    std::uint32_t FileTitle(std::wstring_view path);

    void Push(std::wstring_view path, std::wstring_view title, std::uint32_t kind);
    wchar_t* Allocate(std::size_t chars, Slot& slot);
    struct Block {
        std::shared_ptr<wchar_t[]> text;  // shared by copies; each writes only past all songs it holds
        std::size_t capacity = 0;         // characters this store may still fill up to
        std::size_t used = 0;             // from the start; only the last block still takes songs
    };
    const wchar_t* TextOf(const Slot& slot) const { return blocks_[slot.block].text.get() + slot.offset; }
    std::size_t CharsOf(const Slot& slot) const;
    void CompactIfMostlyUnused();

    std::vector<Slot> slots_;
    std::vector<Block> blocks_;
    std::wstring scratch_;       // for working out titles as songs come in
    std::size_t liveChars_ = 0;  // characters of the songs still in the list
    std::size_t deadChars_ = 0;  // characters of erased songs, still in the blocks
};

}  // namespace veltra
