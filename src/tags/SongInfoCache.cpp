/*
 * Keeps the tags read from song files in compact form, found by a 128-bit key made from the path.
 * table_ is an open-addressing hash table holding record numbers, records_ holds the fixed-size
 * data, and the texts lie outside it: titles packed into titles_, artists and albums shared
 * through Intern. Put is the way in, and the lookups go through KeyOfPath and Find. The path
 * itself is not stored, so two paths with equal keys would count as one song.
 */
#include "tags/SongInfoCache.h"

#include <algorithm>

namespace veltra {
namespace {

// Spreads each input bit over the whole word; Find uses only the low bits of a key to choose a
// slot.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Clamps instead of wrapping: 70000 becomes 65535, not 4464.
std::uint16_t Narrow16(unsigned value) { return static_cast<std::uint16_t>(std::min(value, 65535u)); }

}  // namespace

// The units are hashed as they stand, so paths that differ only in case or in the kind of slash
// get different keys.
PathKey KeyOfPath(std::wstring_view path) {
    // Two unrelated hashes: FNV-1a and a multiply-rotate, each over the UTF-16 units, then mixed.
    std::uint64_t a = 0xCBF29CE484222325ull;
    std::uint64_t b = 0x9E3779B97F4A7C15ull ^ path.size();
    for (const wchar_t c : path) {
        // Going through 32 bits keeps a signed wchar_t from being sign-extended into the upper
        // half.
        const auto unit = static_cast<std::uint64_t>(static_cast<std::uint32_t>(c));
        a = (a ^ unit) * 0x100000001B3ull;
        b = ((b << 23) | (b >> 41)) ^ unit;
        b *= 0xC2B2AE3D27D4EB4Full;
    }
    return {Mix(a ^ path.size()), Mix(b)};
}

// Linear probing: it ends at the matching record or at an empty slot, which means the key is
// absent. This needs a table size that is a power of two, for the mask, and at least one empty
// slot, or the search for an absent key would never end.
std::uint32_t SongInfoCache::Find(const PathKey& key) const {
    if (table_.empty()) return kNone;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = key.a & mask;; at = (at + 1) & mask) {
        const std::uint32_t record = table_[at];
        if (record == kNone || records_[record].key == key) return record;
    }
}

// Doubles the table until it has at least 2n + 2 slots for n records, so it is at most half full
// after one more is added. With 511 records 1024 slots still do; with 512 it goes to 2048. Records
// keep their numbers; only the slots are filled anew.
void SongInfoCache::Grow() {
    std::size_t size = std::max<std::size_t>(table_.size(), 1024);
    while (size < records_.size() * 2 + 2) size *= 2;
    if (size == table_.size()) return;
    table_.assign(size, kNone);
    const std::size_t mask = size - 1;
    for (std::uint32_t record = 0; record < records_.size(); ++record) {
        std::size_t at = records_[record].key.a & mask;
        while (table_[at] != kNone) at = (at + 1) & mask;
        table_[at] = record;
    }
}

// Takes the memory ahead of time, while the slots in use still follow the number of records
// through Grow. For 10000 songs it sets aside 32768 slots, and later growth up to that size needs
// no new allocation.
void SongInfoCache::Reserve(std::size_t songs) {
    records_.reserve(songs);
    std::size_t size = std::max<std::size_t>(table_.size(), 1024);
    while (size < songs * 2 + 2) size *= 2;
    if (size > table_.size()) {
        table_.reserve(size);
        Grow();
    }
}

// Id 0 stands for the empty text. The first real text pushes an empty one ahead of it, so real ids
// start at 1 and index texts_ directly.
std::uint32_t SongInfoCache::Intern(const std::wstring& text) {
    if (text.empty()) return 0;
    if (texts_.empty()) texts_.emplace_back();
    if (const auto known = textIds_.find(text); known != textIds_.end()) return known->second;
    const auto id = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(text);
    // The key is made from the stored copy, not from the caller's string, which may be gone after
    // the call.
    textIds_.emplace(texts_.back(), id);
    return id;
}

std::wstring_view SongInfoCache::Text(std::uint32_t id) const {
    return id == 0 ? std::wstring_view() : std::wstring_view(texts_[id]);
}

// A title is stored as one unit of length followed by its characters, without a terminator: if
// titles_[10] is 5, the text is units 11 to 15.
std::wstring_view SongInfoCache::Title(std::uint32_t at) const {
    if (at == kNone) return {};
    return {titles_.data() + at + 1, static_cast<std::size_t>(titles_[at])};
}

// Adds a record or overwrites the one the path already has. It may reallocate titles_, so a title
// view obtained from Look must not be kept across a call.
void SongInfoCache::Put(std::wstring_view path, const std::optional<SongTags>& tags, FileStamp stamp) {
    const PathKey key = KeyOfPath(path);
    std::uint32_t record = Find(key);
    if (record == kNone) {
        if (table_.size() < (records_.size() + 1) * 2 + 2) Grow();
        record = static_cast<std::uint32_t>(records_.size());
        records_.push_back({});
        // The mask is taken after Grow, which may have changed the table's size.
        const std::size_t mask = table_.size() - 1;
        std::size_t at = key.a & mask;
        while (table_[at] != kNone) at = (at + 1) & mask;
        table_[at] = record;
    }
    Record& r = records_[record];
    r = {};
    r.key = key;
    r.stamp = stamp;
    r.lengthMs = SongTags::kNoLength;
    // 0 is a real position in titles_, so a missing title needs kNone.
    r.title = kNone;
    // A file without tags still keeps its record and stamp: StampOf answers for it, while Look and
    // Tags return nothing.
    if (!tags) return;
    r.readable = 1;
    r.lengthMs = tags->lengthMs;
    // A title longer than a length unit can say is cut: no tag holds one in practice.
    if (!tags->title.empty()) {
        const std::size_t length = std::min<std::size_t>(tags->title.size(), 0xFFFF);
        r.title = static_cast<std::uint32_t>(titles_.size());
        titles_.push_back(static_cast<wchar_t>(length));
        titles_.insert(titles_.end(), tags->title.begin(), tags->title.begin() + static_cast<std::ptrdiff_t>(length));
    }
    r.artist = Intern(tags->artist);
    r.album = Intern(tags->album);
    r.albumArtist = Intern(tags->albumArtist);
    r.track = Narrow16(tags->track);
    r.disc = Narrow16(tags->disc);
    r.year = Narrow16(tags->year);
    r.bitrate = Narrow16(tags->bitrate);
    r.sampleRate = std::min(tags->sampleRate, 0xFFFFFFu);
    r.channels = std::min(tags->channels, 127u);
}

std::optional<FileStamp> SongInfoCache::StampOf(std::wstring_view path) const {
    const std::uint32_t record = Find(KeyOfPath(path));
    if (record == kNone) return std::nullopt;
    return records_[record].stamp;
}

// Needs no test of readable, since Put leaves kNoLength in a record without tags.
std::optional<std::uint32_t> SongInfoCache::LengthMs(std::wstring_view path) const {
    const std::uint32_t record = Find(KeyOfPath(path));
    if (record == kNone || records_[record].lengthMs == SongTags::kNoLength) return std::nullopt;
    return records_[record].lengthMs;
}

std::optional<SongInfoCache::View> SongInfoCache::Look(std::wstring_view path) const {
    const std::uint32_t record = Find(KeyOfPath(path));
    if (record == kNone || !records_[record].readable) return std::nullopt;
    const Record& r = records_[record];
    return View{.title = Title(r.title),
                .artist = Text(r.artist),
                .album = Text(r.album),
                .albumArtist = Text(r.albumArtist),
                .track = r.track,
                .disc = r.disc,
                .lengthMs = r.lengthMs};
}

// Unlike Look, this copies the texts, so the result stays good after later calls to Put.
std::optional<SongTags> SongInfoCache::Tags(std::wstring_view path) const {
    const std::uint32_t record = Find(KeyOfPath(path));
    if (record == kNone || !records_[record].readable) return std::nullopt;
    const Record& r = records_[record];
    SongTags tags;
    tags.title = Title(r.title);
    tags.artist = Text(r.artist);
    tags.album = Text(r.album);
    tags.albumArtist = Text(r.albumArtist);
    tags.track = r.track;
    tags.disc = r.disc;
    tags.year = r.year;
    tags.lengthMs = r.lengthMs;
    tags.bitrate = r.bitrate;
    tags.sampleRate = r.sampleRate;
    tags.channels = r.channels;
    return tags;
}

// Counts capacity rather than size, so memory reserved but not yet used is included; the figure
// for the map is an estimate.
std::size_t SongInfoCache::Bytes() const {
    std::size_t bytes = records_.capacity() * sizeof(Record) + table_.capacity() * sizeof(std::uint32_t) +
                        titles_.capacity() * sizeof(wchar_t);
    // Each interned text: its string (and its characters past the inline buffer) and its map node.
    for (const std::wstring& text : texts_)
        bytes += sizeof(std::wstring) + (text.capacity() > 7 ? (text.capacity() + 1) * sizeof(wchar_t) : 0);
    bytes += textIds_.bucket_count() * sizeof(void*) +
             textIds_.size() * (sizeof(void*) + sizeof(std::wstring_view) + sizeof(std::uint32_t) + 16);
    return bytes;
}

}  // namespace veltra
