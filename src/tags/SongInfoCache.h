#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tags/SongTags.h"

namespace veltra {

// A file as it was when it was read: a later size or write time means it changed.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t writeTime = 0;
    bool operator==(const FileStamp&) const = default;
};

// A path as a 128-bit hash of its text: two paths of a million songs share one with a chance far below
// one in 10^20, so the path itself is not kept a second time.
struct PathKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool operator==(const PathKey&) const = default;
};
PathKey KeyOfPath(std::wstring_view path);

// What is known of songs by their paths: the tags read from their files (or nothing for a file that could
// not be read). Small for a million songs: about 72 bytes a song and its title's text; artists, albums and
// album artists are kept once each. Not thread-safe: TagReader guards it.
class SongInfoCache {
public:
    enum class State : std::uint8_t { Read, Unreadable };

    // Stores what was read of the file at path (nothing: it could not be read), replacing what was known.
    void Put(std::wstring_view path, const std::optional<SongTags>& tags, FileStamp stamp);
    // Whether the file at path was read (or found unreadable), and when.
    std::optional<FileStamp> StampOf(std::wstring_view path) const;
    bool Has(std::wstring_view path) const { return Find(KeyOfPath(path)) != kNone; }
    // The length in milliseconds of a song read whose file gave one.
    std::optional<std::uint32_t> LengthMs(std::wstring_view path) const;
    // The tags of a song read; nothing for one not read yet or unreadable.
    std::optional<SongTags> Tags(std::wstring_view path) const;

    // The same without copies, for orders over the whole list: views valid until the next Put.
    struct View {
        std::wstring_view title;
        std::wstring_view artist;
        std::wstring_view album;
        std::wstring_view albumArtist;
        unsigned track = 0;
        unsigned disc = 0;
        std::uint32_t lengthMs = SongTags::kNoLength;
    };
    std::optional<View> Look(std::wstring_view path) const;

    std::size_t Size() const { return records_.size(); }
    void Reserve(std::size_t songs);
    // The memory it holds, for the benchmark.
    std::size_t Bytes() const;

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    struct Record {
        PathKey key;
        FileStamp stamp;
        std::uint32_t lengthMs;
        std::uint32_t title;  // where the title's text starts in titles_ (its length first); kNone: no title
        std::uint32_t artist;
        std::uint32_t album;
        std::uint32_t albumArtist;
        std::uint16_t track;
        std::uint16_t disc;
        std::uint16_t year;
        std::uint16_t bitrate;
        std::uint32_t sampleRate : 24;
        std::uint32_t channels : 7;
        std::uint32_t readable : 1;
    };
    std::uint32_t Find(const PathKey& key) const;
    void Grow();
    std::uint32_t Intern(const std::wstring& text);
    std::wstring_view Text(std::uint32_t id) const;
    std::wstring_view Title(std::uint32_t at) const;

    std::vector<Record> records_;
    std::vector<std::uint32_t> table_;  // open addressing of record numbers, at most half full
    std::vector<wchar_t> titles_;       // each title: its length, then its characters
    std::deque<std::wstring> texts_;    // interned: artists, albums, album artists; id 0 is ""
    std::unordered_map<std::wstring_view, std::uint32_t> textIds_;
};

}  // namespace veltra
