/*
 * Fills a cache of songs' tags on background threads and answers the window's questions from it.
 * ReadList and ReadFirst leave paths under mutex_ and wake the threads; each loops in Run, where
 * NextPath claims a path and ReadOne reads the file with the mutex released, then locks it again
 * to store the result. The first result stored calls news_, and later ones stay silent until
 * TakeNews. After Stop the queries still answer, but ReadList and ReadFirst do nothing.
 */
#include "tags/TagReader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/RunWithin.h"
#include "playlist/Arrange.h"
#include "playlist/Selection.h"
#include "tags/TagFile.h"

#ifdef _WIN32
#include "platform/ParallelFileChecker.h"
#include "platform/Threads.h"
#endif

namespace veltra {

std::optional<FileStamp> FileStampOf(const std::wstring& path) {
    // The overloads taking an error_code report a failure instead of throwing; an exception that
    // left a reader thread would end the program.
    std::error_code error;
    const std::filesystem::path file(path);
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    // The file clock's raw tick count serves to compare two stamps for equality, not to show a
    // date.
    return FileStamp{.size = size, .writeTime = static_cast<std::int64_t>(written.time_since_epoch().count())};
}

bool PathIsRemote(std::wstring_view path) {
    if (KindOfPath(path) == PathKind::NetworkFile) return true;
#ifdef _WIN32
    return platform::VolumeIsRemote(VolumeOf(path));
#else
    return false;
#endif
}

TagReader::TagReader(News news) : TagReader(std::move(news), Options{}) {}

TagReader::TagReader(News news, Options options) : news_(std::move(news)), options_(std::move(options)) {
    // Empty functions are filled in here, so ReadOne and VolumeState call them untested; news_ may
    // stay empty and is tested before its call. No thread starts until the first ReadList or
    // ReadFirst.
    if (!options_.read) options_.read = ReadSongTags;
    if (!options_.stamp) options_.stamp = FileStampOf;
    if (!options_.remote) options_.remote = PathIsRemote;
    options_.threads = std::max(1u, options_.threads);
}

void TagReader::ReadList(const SongStore& songs) {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    list_ = songs;
    // Starting over costs no second read: NextPath passes over songs the cache has.
    next_ = 0;
    cache_.Reserve(songs.Size());
    if (threads_.empty()) {
        // New threads wait in NextPath for the mutex held here. If none could start, threads_
        // stays empty and the next call tries again.
        try {
            while (threads_.size() < options_.threads) threads_.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
            // Fewer threads read as well; none leaves the songs unread, as a list of URLs would be.
        }
    }
    wake_.notify_all();
}

void TagReader::ReadFirst(std::vector<std::wstring> paths) {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    // NextPath takes from the back: rows A, B, C are stored as C, B, A, so A is read first without
    // shifting the others.
    std::reverse(paths.begin(), paths.end());
    first_ = std::move(paths);
    if (threads_.empty()) {
        try {
            while (threads_.size() < options_.threads) threads_.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {}
    }
    wake_.notify_all();
}

// Must not be called from news_, which runs on a reader thread: that thread would join itself.
void TagReader::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        cancelled_ = true;
        wake_.notify_all();
    }
    // Joined with the mutex released, since a thread finishing ReadOne still needs it.
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
    threads_.clear();
}

std::optional<std::uint32_t> TagReader::LengthMs(std::wstring_view path) const {
    std::lock_guard lock(mutex_);
    return cache_.LengthMs(path);
}

std::optional<SongTags> TagReader::Tags(std::wstring_view path) const {
    std::lock_guard lock(mutex_);
    return cache_.Tags(path);
}

ListTime TagReader::Time(const SongStore& songs, const Selection* chosen) const {
    ListTime time;
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < songs.Size(); ++i) {
        if (chosen && !chosen->Test(i)) continue;
        ++time.songs;
        const std::wstring_view path = songs.Path(i);
        // A song read without a length counts only in songs. One song of 200000 ms, one unread,
        // one unreadable and one URL give songs 4, withLength 1, knownMs 200000, pending 1.
        if (const auto length = cache_.LengthMs(path)) {
            ++time.withLength;
            time.knownMs += *length;
        } else if (!cache_.Has(path) && KindOfPath(path) != PathKind::Url) {
            ++time.pending;
        }
    }
    return time;
}

AlbumOrder TagReader::SortedByAlbum(const SongStore& songs) const {
    // Held until the sort is done: the views from Look last only until the next Put.
    std::lock_guard lock(mutex_);
    std::vector<std::optional<AlbumKey>> keys(songs.Size());
    for (std::size_t i = 0; i < songs.Size(); ++i) {
        const auto known = cache_.Look(songs.Path(i));
        if (!known || (known->artist.empty() && known->albumArtist.empty() && known->album.empty() &&
                       known->title.empty() && known->track == 0))
            continue;
        // The album artist goes before the artist, so an album whose songs have different artists
        // stays together.
        keys[i] = AlbumKey{.artist = known->albumArtist.empty() ? known->artist : known->albumArtist,
                           .album = known->album,
                           .disc = known->disc,
                           .track = known->track,
                           .title = known->title};
    }
    return veltra::SortedByAlbum(keys);
}

std::size_t TagReader::TakeNews() {
    std::lock_guard lock(mutex_);
    // Cleared under the same lock that reads the size, so a song stored after this count tells
    // again.
    newsSent_ = false;
    return cache_.Size();
}

bool TagReader::Busy() const {
    std::lock_guard lock(mutex_);
    if (stopped_) return false;
    if (!first_.empty() || reading_ > 0) return true;
    // Positions before next_ were already claimed or passed over; those still being read are
    // counted in reading_.
    for (std::size_t i = next_; i < list_.Size(); ++i)
        if (!cache_.Has(list_.Path(i)) && KindOfPath(list_.Path(i)) != PathKind::Url) return true;
    return false;
}

bool TagReader::NextPath(std::wstring& path, bool& check) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopped_) return false;
        if (!first_.empty()) {
            path = std::move(first_.back());
            first_.pop_back();
            check = true;
            // Counted under the lock that takes the path from the queue, so Busy sees no gap
            // between the two; ReadOne counts it back.
            ++reading_;
            return true;
        }
        while (next_ < list_.Size()) {
            const std::wstring_view next = list_.Path(next_++);
            if (cache_.Has(next) || KindOfPath(next) == PathKind::Url) continue;
            // Copied before the mutex is released, as ReadList may replace list_, which next
            // points into.
            path = next;
            check = false;
            ++reading_;
            return true;
        }
        // Waiting releases the mutex. A wake-up may be spurious or the work already taken, so the
        // loop tests everything again.
        wake_.wait(lock);
    }
}

std::pair<bool, bool> TagReader::VolumeState(std::wstring_view path) {
    const std::wstring_view volume = VolumeOf(path);
    std::lock_guard lock(mutex_);
    auto known =
        std::find_if(volumes_.begin(), volumes_.end(), [volume](const Volume& v) { return SamePath(v.name, volume); });
    if (known == volumes_.end()) {
        // The remote question is asked once for each volume. A share counts as answering until a
        // read in ReadOne times out.
        volumes_.push_back({.name = std::wstring(volume), .remote = options_.remote(path), .answers = true});
        known = volumes_.end() - 1;
    }
    return {known->remote, known->answers};
}

void TagReader::ReadOne(const std::wstring& path, bool check) {
    struct Answer {
        std::optional<FileStamp> stamp;
        std::optional<SongTags> tags;
        bool unchanged = false;
    };
    std::optional<FileStamp> known;
    {
        std::lock_guard lock(mutex_);
        known = cache_.StampOf(path);
    }
    // Captures copies, not this: a read left behind by RunWithin may go on after ReadOne has
    // returned.
    const auto read = [path, known, check, readTags = options_.read, stampOf = options_.stamp] {
        Answer answer;
        // Stamped before the tags are read, so a file written meanwhile keeps the older stamp and
        // a later check reads it again.
        answer.stamp = stampOf(path);
        // A missing file compares as an empty stamp, the one stored for it, so it stays unchanged
        // until it appears.
        if (known && (!check || answer.stamp.value_or(FileStamp{}) == *known)) {
            answer.unchanged = true;
            return answer;
        }
        if (answer.stamp) answer.tags = readTags(path);
        return answer;
    };

    std::optional<Answer> answer;
    if (KindOfPath(path) != PathKind::Url) {
        const auto [remote, answers] = VolumeState(path);
        if (!remote) {
            answer = read();
        } else if (answers) {
            answer = platform::RunWithin<Answer>(read, options_.networkTimeout, cancelled_);
            // A read ended by Stop does not count against the share.
            if (!answer && !cancelled_) {
                const std::wstring_view volume = VolumeOf(path);
                std::lock_guard lock(mutex_);
                for (Volume& v : volumes_)
                    if (SamePath(v.name, volume)) v.answers = false;
            }
        }
    }

    bool tell = false;
    {
        std::lock_guard lock(mutex_);
        // Pairs with NextPath's count on every path through here, a URL or a silent share
        // included.
        --reading_;
        // A song given up (its share did not answer) is not kept: it is tried again when next in view.
        if (answer && !answer->unchanged && !stopped_) {
            cache_.Put(path, answer->tags, answer->stamp.value_or(FileStamp{}));
            tell = !newsSent_;
            newsSent_ = true;
        }
    }
    // Called with the mutex released, so the callback may call TakeNews at once.
    if (tell && news_) news_();
}

void TagReader::Run() {
#ifdef _WIN32
    platform::RunThisThreadInBackground();
#endif
    std::wstring path;
    bool check = false;
    while (NextPath(path, check)) ReadOne(path, check);
}

}  // namespace veltra
