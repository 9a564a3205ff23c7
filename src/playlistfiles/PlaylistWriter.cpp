#include "playlistfiles/PlaylistWriter.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/WindowPost.h"
#include "playlist/Titles.h"
#include "playlistfiles/PlaylistFormats.h"

namespace veltra {
namespace {

// A line the code page cannot hold is written as the short (8.3) form of its file, which an ANSI reader
// can still open; relative lines stay relative to the short form of the folder. False when the file has
// no short form the code page holds.
bool EncodeAsShortName(const std::wstring& line, const std::wstring& path, const std::wstring& base,
                       std::wstring& shortBase, std::string& bytes) {
    const std::wstring shortPath = platform::ShortPath(path);
    if (shortPath.empty()) return false;
    const bool relative = line.size() != path.size();
    if (relative && shortBase.empty()) shortBase = platform::ShortPath(base);
    const std::wstring shortLine = relative ? RelativeLine(shortPath, shortBase.empty() ? base : shortBase) : shortPath;
    return platform::TryToAnsi(shortLine, bytes);
}

// Otherwise the nearest look-alikes or '?': still one line per song. False when the system converts neither
// way, which fails the write rather than leaving the line out or empty.
bool EncodeUnrepresentable(const std::wstring& line, const std::wstring& path, const std::wstring& base,
                           std::wstring& shortBase, std::string& bytes) {
    if (EncodeAsShortName(line, path, base, shortBase, bytes)) return true;
    return platform::ToAnsiBestFit(line, bytes);
}

// ASCII is the same in every ANSI code page and in UTF-8; most lines are nothing else and need no
// conversion call.
bool AppendAscii(std::wstring_view line, std::string& bytes) {
    for (wchar_t c : line) {
        if (c >= 0x80) return false;
    }
    for (wchar_t c : line) bytes.push_back(static_cast<char>(c));
    return true;
}

}  // namespace

PlaylistWriter::~PlaylistWriter() {
    if (background_.joinable()) background_.join();
}

bool PlaylistWriter::WritePL(const Playlist& list, const std::wstring& target, std::size_t firstTrack,
                             const SongHintLookup& hints) {
    FinishBackground();
    if (!WriteLines(list, target, firstTrack, hints)) {
        messages_.ShowMessage(kWriteFailedMessage, MessageIcon::None);
        return false;
    }
    return true;
}

void PlaylistWriter::PlayItInBackground(const Playlist& list, WindowHandle window, unsigned message) {
    FinishBackground();
    // The copy is taken here, on the window's thread: the list may change while the file is written.
    Playlist copy;
    copy.Append(list.Songs());
    const std::size_t firstTrack = list.TNum();
    backgroundDone_ = false;
    background_ = std::thread([this, copy = std::move(copy), firstTrack, window, message] {
        backgroundWritten_ = WriteLines(copy, HandOffPath(), firstTrack);
        backgroundDone_ = true;
        platform::PostToWindow(window, message);
    });
}

void PlaylistWriter::FinishBackground() {
    if (!background_.joinable()) return;
    background_.join();
    if (!backgroundWritten_) messages_.ShowMessage(kWriteFailedMessage, MessageIcon::None);
}

std::size_t PlaylistWriter::UnwritableCount(const Playlist& list, const std::wstring& target, std::size_t firstTrack) {
    if (KindOf(target) == PlaylistKind::Utf8Lines) return 0;
    const std::wstring base = GetPath(target);
    std::wstring shortBase;
    std::string bytes;
    std::size_t count = 0;
    for (std::size_t k = std::max<std::size_t>(firstTrack, 1); k <= list.Count(); ++k) {
        const std::wstring_view path = list.PathAt(k - 1);
        const std::wstring line =
            !base.empty() && path.starts_with(base) ? RelativeLine(path, base) : std::wstring(path);
        bytes.clear();
        if (AppendAscii(line, bytes) || platform::TryToAnsi(line, bytes)) continue;
        if (!EncodeAsShortName(line, std::wstring(path), base, shortBase, bytes)) ++count;
    }
    return count;
}

bool PlaylistWriter::WriteLines(const Playlist& list, const std::wstring& target, std::size_t firstTrack,
                                const SongHintLookup& hints) {
    const std::wstring base = GetPath(target);
    const bool utf8 = KindOf(target) == PlaylistKind::Utf8Lines;
    const std::size_t count = list.Count();
    const std::size_t first = std::max<std::size_t>(firstTrack, 1);

    // The whole file goes into one buffer, converted line by line as it is filled, and out in one write:
    // the list is never held a second time as UTF-16 text.
    std::size_t size = 0;
    for (std::size_t k = first; k <= count; ++k) size += list.PathAt(k - 1).size() + 2;
    std::string bytes;
    bytes.reserve(size);
    std::wstring shortBase;
    std::string lineBytes;
    // The text of an #EXTINF line is only shown: what the code page cannot hold becomes its look-alike.
    const auto appendText = [&](std::wstring_view text) {
        if (AppendAscii(text, bytes)) return;
        if (utf8) {
            bytes += platform::ToUtf8(text);
        } else if (platform::ToAnsiBestFit(text, lineBytes)) {
            bytes += lineBytes;
        }
    };
    if (hints) bytes += "#EXTM3U\r\n";
    for (std::size_t k = first; k <= count; ++k) {
        const std::wstring_view path = list.PathAt(k - 1);
        if (hints) {
            if (const auto hint = hints(path)) {
                appendText(ExtInfLine(*hint));
                bytes += "\r\n";
            }
        }
        // Only a path inside the target's folder can be written relative to it.
        std::wstring relative;
        std::wstring_view line = path;
        if (!base.empty() && line.starts_with(base)) {
            relative = RelativeLine(path, base);
            line = relative;
        }
        if (!AppendAscii(line, bytes)) {
            if (utf8) {
                // An .m3u8 playlist is UTF-8 by its name, and the reader reads it so: every name fits.
                bytes += platform::ToUtf8(line);
            } else if (platform::TryToAnsi(line, lineBytes) ||
                       EncodeUnrepresentable(std::wstring(line), std::wstring(path), base, shortBase, lineBytes)) {
                bytes += lineBytes;
            } else {
                return false;
            }
        }
        bytes += "\r\n";
    }

    return platform::ReplaceFileContents(target, bytes);
}

}  // namespace veltra
