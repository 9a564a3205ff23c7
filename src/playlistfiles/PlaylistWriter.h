#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Messages.h"
#include "playlist/Playlist.h"
#include "playlistfiles/PlaylistHints.h"
#include "platform/WindowHandle.h"

namespace veltra {

inline constexpr wchar_t kHandOffName[] = L"playlist.txt";
inline constexpr wchar_t kWriteFailedMessage[] = L"Unable to write Playlist!";
inline constexpr wchar_t kUnreadableNameTip[] = L"The player cannot read this song's name";

// "3 songs have names the player cannot read": the status text after a hand-off that wrote some.
std::wstring UnreadableNamesText(std::size_t count);

// The line written for a stored path: relative to the target's folder `base` (which ends with its
// backslash) when the path begins with it exactly, ordinal and case-sensitive; otherwise the path whole.
// A name the reader would trim or skip (leading blank, '#') stays whole so it reads back as the same file.
std::wstring RelativeLine(std::wstring_view path, std::wstring_view base);

// How a saved playlist names its songs, chosen in the save dialog.
enum class PathStyle {
    AsBefore,  // relative only inside the playlist's folder, exactly as RelativeLine; the hand-off's rule too
    Relative,  // relative to the playlist's folder, "..\" as needed, for every song on its drive or share
    Full,      // every path whole
};

// The line a saved playlist holds for a stored path, its folder `base` ending with its backslash. Relative
// compares the root (drive or \\server\share) and the folder names as Windows compares file names; a song
// on another root, a URL, or a name the reader would trim or skip stays whole.
std::wstring SaveLine(std::wstring_view path, std::wstring_view base, PathStyle style);

// Writes playlists and the hand-off file for the player: one path per line from a 1-based track to the
// end, CR LF after every line, in the ANSI code page. A failure is shown once as "Unable to write
// Playlist!" and leaves the previous file whole.
class PlaylistWriter {
public:
    // The short (8.3) form of an existing path, as GetShortPathNameW gives it: empty when there is none, the
    // path itself on a volume that keeps no short names.
    using ShortNameOf = std::function<std::wstring(const std::wstring& path)>;

    // shortName: the system's (platform::ShortPath) when not given.
    PlaylistWriter(std::wstring programFolder, MessageSink& messages, ShortNameOf shortName = {});
    PlaylistWriter(const PlaylistWriter&) = delete;
    PlaylistWriter& operator=(const PlaylistWriter&) = delete;
    // Waits for a hand-off still being written.
    ~PlaylistWriter();

    // The hand-off file: playlist.txt in the program's folder.
    std::wstring HandOffPath() const { return programFolder_ + kHandOffName; }

    // Entries firstTrack..N of the list into target. Returns whether the file was written. With hints (a
    // saved M3U playlist, never the hand-off file), "#EXTM3U" first and an "#EXTINF" line before each song
    // whose length or tags are known.
    bool WritePL(const Playlist& list, const std::wstring& target, std::size_t firstTrack,
                 PathStyle style = PathStyle::AsBefore, const SongHintLookup& hints = {});

    // How many of entries firstTrack..N a write to target could only write mangled: lines that the ANSI code
    // page cannot hold, of files that have no short (8.3) name either (a missing file, a volume with short
    // names switched off). None for a target whose name makes it UTF-8 (.m3u8).
    static std::size_t UnwritableCount(const Playlist& list, const std::wstring& target, std::size_t firstTrack,
                                       PathStyle style = PathStyle::AsBefore);

    MessageSink& Messages() const { return messages_; }

    // Told, on the window's thread, after every hand-off that had to write some songs' names in a form the
    // player cannot open (look-alike letters or '?'): how many.
    void SetOnUnreadableNames(std::function<void(std::size_t count)> told) { onUnreadable_ = std::move(told); }
    // Why the song at this path cannot be handed to the player (the text for its tip), or empty when it can:
    // its name in the hand-off is neither in the ANSI code page nor a short name that is.
    std::wstring WhyNotHandedOff(std::wstring_view path) const;

    // Hands the list to the player, from the current track on.
    bool PlayIt(const Playlist& list) { return WritePL(list, HandOffPath(), list.TNum()); }

    // Hands the list to the player as PlayIt does, from a copy and on a thread of its own, so that the
    // window goes on handling its events while a long list is written; `message` is posted to `window`
    // (an HWND) when the file is written. Every write asked for later waits for this one first, so the
    // player always reads the last list handed over.
    void PlayItInBackground(const Playlist& list, WindowHandle window, unsigned message);
    // Whether no hand-off is being written in the background any more.
    bool BackgroundDone() const { return !background_.joinable() || backgroundDone_; }
    // Waits for the background hand-off, if there is one, and shows its failure as any write does.
    void FinishBackground();

private:
    // The file alone: no message. unreadable: the lines written in a form no ANSI reader can open.
    bool WriteLines(const Playlist& list, const std::wstring& target, std::size_t firstTrack, PathStyle style,
                    const SongHintLookup& hints, std::size_t& unreadable) const;
    void TellUnreadable(std::size_t count) const;

    std::wstring programFolder_;
    MessageSink& messages_;
    ShortNameOf shortName_;
    std::function<void(std::size_t)> onUnreadable_;
    std::size_t backgroundUnreadable_ = 0;  // read after the thread is joined
    std::thread background_;
    std::atomic<bool> backgroundDone_{false};
    bool backgroundWritten_ = false;  // read after the thread is joined
};

}  // namespace veltra
