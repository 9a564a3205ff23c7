#pragma once

#include <atomic>
#include <cstddef>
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

// The line written for a stored path: relative to the target's folder `base` (which ends with its
// backslash) when the path begins with it exactly, ordinal and case-sensitive; otherwise the path whole.
// A name the reader would trim or skip (leading blank, '#') stays whole so it reads back as the same file.
std::wstring RelativeLine(std::wstring_view path, std::wstring_view base);

// Writes playlists and the hand-off file for the player: one path per line from a 1-based track to the
// end, CR LF after every line, in the ANSI code page. A failure is shown once as "Unable to write
// Playlist!" and leaves the previous file whole.
class PlaylistWriter {
public:
    PlaylistWriter(std::wstring programFolder, MessageSink& messages)
        : programFolder_(std::move(programFolder)), messages_(messages) {}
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
                 const SongHintLookup& hints = {});

    // How many of entries firstTrack..N a write to target could only write mangled: lines that the ANSI code
    // page cannot hold, of files that have no short (8.3) name either (a missing file, a volume with short
    // names switched off). None for a target whose name makes it UTF-8 (.m3u8).
    static std::size_t UnwritableCount(const Playlist& list, const std::wstring& target, std::size_t firstTrack);

    MessageSink& Messages() const { return messages_; }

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
    // The file alone: no message.
    static bool WriteLines(const Playlist& list, const std::wstring& target, std::size_t firstTrack,
                           const SongHintLookup& hints = {});

    std::wstring programFolder_;
    MessageSink& messages_;
    std::thread background_;
    std::atomic<bool> backgroundDone_{false};
    bool backgroundWritten_ = false;  // read after the thread is joined
};

}  // namespace veltra
