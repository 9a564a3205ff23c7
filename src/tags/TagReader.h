#pragma once

// Reads the songs' tags behind the list, on threads of its own: the rows in view first, then the rest of
// the list in its order. What it read is kept by path for the rest of the run (SongInfoCache), so a move,
// sort, undo or paste costs no read. The window asks it per row in O(1) and is told when songs arrived.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "playlist/SongStore.h"
#include "tags/AlbumOrder.h"
#include "tags/SongInfoCache.h"
#include "tags/SongTags.h"

namespace veltra {

class Selection;

// A list's playing time: its songs, those of known length and the sum of their lengths, and how many songs
// are not read yet (a song read without a length, or a URL, is not waited for).
struct ListTime {
    std::size_t songs = 0;
    std::size_t withLength = 0;
    std::uint64_t knownMs = 0;
    std::size_t pending = 0;
};

class TagReader {
public:
    // The file's tags, or nothing when it cannot be read; called on the reader's threads.
    using Read = std::function<std::optional<SongTags>(const std::wstring& path)>;
    // The file's size and write time, or nothing when it is not there; called on the reader's threads.
    using Stamp = std::function<std::optional<FileStamp>(const std::wstring& path)>;
    // Whether a path lies on a volume the system reaches through the network.
    using Remote = std::function<bool(std::wstring_view path)>;
    // Called on a reader thread when songs arrived, once until the window calls TakeNews: the window posts
    // itself a message and returns.
    using News = std::function<void()>;

    struct Options {
        // Two overlap one file's system calls with another's reading (docs/performance.md).
        unsigned threads = 2;
        // How long a file on a share may take to answer; as long as the missing-files check allows a share.
        std::chrono::milliseconds networkTimeout{3000};
        Read read = {};      // empty: ReadSongTags
        Stamp stamp = {};    // empty: the file system's
        Remote remote = {};  // empty: the system's (natively: "\\server\share" paths)
    };

    explicit TagReader(News news);
    TagReader(News news, Options options);
    TagReader(const TagReader&) = delete;
    TagReader& operator=(const TagReader&) = delete;
    ~TagReader() { Stop(); }

    // Reads the songs of this list (a copy sharing its text) in its order, those not read yet; replaces the
    // list it was reading. The rows in view still come first.
    void ReadList(const SongStore& songs);
    // The songs in view now, read before any other; a song already read whose file changed (its size or
    // write time) is read again. Replaces the songs in view asked for before.
    void ReadFirst(std::vector<std::wstring> paths);
    // Ends the reading at once: a read in a share that does not answer is left behind. The reader is done;
    // what it read can still be asked.
    void Stop();

    // On the window's thread, in O(1) (a hash of the path): a song's length, its tags.
    std::optional<std::uint32_t> LengthMs(std::wstring_view path) const;
    std::optional<SongTags> Tags(std::wstring_view path) const;
    // The playing time of the songs (only those chosen, when chosen is given): one look-up a song.
    ListTime Time(const SongStore& songs, const Selection* chosen = nullptr) const;
    // Sort by album of these songs, by what is known now: songs not read yet, or whose files have no tags,
    // keep their order after the others.
    AlbumOrder SortedByAlbum(const SongStore& songs) const;
    // What is known, held still while f runs: for orders over the whole list (the reader waits meanwhile).
    template <typename F>
    auto WithKnown(F f) const {
        std::lock_guard lock(mutex_);
        return f(static_cast<const SongInfoCache&>(cache_));
    }
    // After News: clears the flag so the next song read tells again; returns how many songs are read.
    std::size_t TakeNews();
    // Whether songs of the list or in view still wait to be read.
    bool Busy() const;

private:
    void Run();
    bool NextPath(std::wstring& path, bool& check);
    void ReadOne(const std::wstring& path, bool check);
    // Whether the path lies on a share, and whether that share still answers.
    std::pair<bool, bool> VolumeState(std::wstring_view path);

    News news_;
    Options options_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by mutex_:
    SongInfoCache cache_;
    SongStore list_;
    std::size_t next_ = 0;             // the next position of list_ to read
    std::vector<std::wstring> first_;  // the songs in view still to read, the first at the back
    std::size_t reading_ = 0;          // songs being read now
    bool newsSent_ = false;
    bool stopped_ = false;
    struct Volume {
        std::wstring name;
        bool remote;
        bool answers;  // a share that did not answer in time: its songs are given up
    };
    std::vector<Volume> volumes_;
    std::atomic<bool> cancelled_{false};
    std::vector<std::thread> threads_;
};

// The reader's file system calls on this system.
std::optional<FileStamp> FileStampOf(const std::wstring& path);
bool PathIsRemote(std::wstring_view path);

}  // namespace veltra
