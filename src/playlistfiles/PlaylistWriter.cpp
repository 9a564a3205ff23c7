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
bool EncodeAsShortName(const PlaylistWriter::ShortNameOf& shortName, std::wstring_view line, const std::wstring& path,
                       const std::wstring& base, PathStyle style, std::wstring& shortBase, std::string& bytes) {
    const std::wstring shortPath = shortName(path);
    if (shortPath.empty()) return false;
    const bool relative = line != path;
    if (relative && shortBase.empty()) shortBase = shortName(base);
    const std::wstring shortLine =
        relative ? SaveLine(shortPath, shortBase.empty() ? base : shortBase, style) : shortPath;
    return platform::TryToAnsi(shortLine, bytes);
}

// Otherwise the nearest look-alikes or '?', counted in unreadable: still one line per song. False when the
// system converts neither way, which fails the write rather than leaving the line out or empty.
bool EncodeUnrepresentable(const PlaylistWriter::ShortNameOf& shortName, std::wstring_view line,
                           const std::wstring& path, const std::wstring& base, PathStyle style, std::wstring& shortBase,
                           std::string& bytes, std::size_t& unreadable) {
    if (EncodeAsShortName(shortName, line, path, base, style, shortBase, bytes)) return true;
    ++unreadable;
    return platform::ToAnsiBestFit(line, bytes);
}

// The line a path gets in a file of folder base (with its trailing backslash): the hand-off's rule
// (relative inside the folder) needs no copy for the songs outside it, most of a list.
std::wstring_view LineIn(std::wstring_view path, const std::wstring& base, PathStyle style, std::wstring& buffer) {
    if (style == PathStyle::Full || (style == PathStyle::AsBefore && (base.empty() || !path.starts_with(base)))) {
        return path;
    }
    buffer = SaveLine(path, base, style);
    return buffer;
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

std::wstring UnreadableNamesText(std::size_t count) {
    return count == 1 ? std::wstring(L"1 song has a name the player cannot read")
                      : std::to_wstring(count) + L" songs have names the player cannot read";
}

PlaylistWriter::PlaylistWriter(std::wstring programFolder, MessageSink& messages, ShortNameOf shortName)
    : programFolder_(std::move(programFolder)),
      messages_(messages),
      shortName_(shortName ? std::move(shortName) : ShortNameOf(platform::ShortPath)) {}

PlaylistWriter::~PlaylistWriter() {
    if (background_.joinable()) background_.join();
}

bool PlaylistWriter::WritePL(const Playlist& list, const std::wstring& target, std::size_t firstTrack, PathStyle style,
                             const SongHintLookup& hints) {
    FinishBackground();
    std::size_t unreadable = 0;
    if (!WriteLines(list, target, firstTrack, style, hints, unreadable)) {
        messages_.ShowMessage(kWriteFailedMessage, MessageIcon::None);
        return false;
    }
    if (target == HandOffPath()) TellUnreadable(unreadable);
    return true;
}

void PlaylistWriter::TellUnreadable(std::size_t count) const {
    if (count > 0 && onUnreadable_) onUnreadable_(count);
}

std::wstring PlaylistWriter::WhyNotHandedOff(std::wstring_view path) const {
    std::wstring buffer;
    const std::wstring_view line = LineIn(path, programFolder_, PathStyle::AsBefore, buffer);
    std::string bytes;
    if (AppendAscii(line, bytes) || platform::TryToAnsi(line, bytes)) return {};
    std::wstring shortBase;
    if (EncodeAsShortName(shortName_, line, std::wstring(path), programFolder_, PathStyle::AsBefore, shortBase,
                          bytes)) {
        return {};
    }
    return kUnreadableNameTip;
}

void PlaylistWriter::PlayItInBackground(const Playlist& list, WindowHandle window, unsigned message) {
    FinishBackground();
    // The copy is taken here, on the window's thread: the list may change while the file is written.
    Playlist copy;
    copy.Append(list.Songs());
    const std::size_t firstTrack = list.TNum();
    backgroundDone_ = false;
    background_ = std::thread([this, copy = std::move(copy), firstTrack, window, message] {
        backgroundUnreadable_ = 0;
        backgroundWritten_ =
            WriteLines(copy, HandOffPath(), firstTrack, PathStyle::AsBefore, {}, backgroundUnreadable_);
        backgroundDone_ = true;
        platform::PostToWindow(window, message);
    });
}

void PlaylistWriter::FinishBackground() {
    if (!background_.joinable()) return;
    background_.join();
    if (!backgroundWritten_) {
        messages_.ShowMessage(kWriteFailedMessage, MessageIcon::None);
        return;
    }
    TellUnreadable(backgroundUnreadable_);
}

std::size_t PlaylistWriter::UnwritableCount(const Playlist& list, const std::wstring& target, std::size_t firstTrack,
                                            PathStyle style) {
    if (KindOf(target) == PlaylistKind::Utf8Lines) return 0;
    const std::wstring base = GetPath(target);
    std::wstring shortBase;
    std::wstring buffer;
    std::string bytes;
    std::size_t count = 0;
    for (std::size_t k = std::max<std::size_t>(firstTrack, 1); k <= list.Count(); ++k) {
        const std::wstring_view path = list.PathAt(k - 1);
        const std::wstring_view line = LineIn(path, base, style, buffer);
        bytes.clear();
        if (AppendAscii(line, bytes) || platform::TryToAnsi(line, bytes)) continue;
        if (!EncodeAsShortName(platform::ShortPath, line, std::wstring(path), base, style, shortBase, bytes)) ++count;
    }
    return count;
}

bool PlaylistWriter::WriteLines(const Playlist& list, const std::wstring& target, std::size_t firstTrack,
                                PathStyle style, const SongHintLookup& hints, std::size_t& unreadable) const {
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
    std::wstring buffer;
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
        const std::wstring_view line = LineIn(path, base, style, buffer);
        if (!AppendAscii(line, bytes)) {
            if (utf8) {
                // An .m3u8 playlist is UTF-8 by its name, and the reader reads it so: every name fits.
                bytes += platform::ToUtf8(line);
            } else if (platform::TryToAnsi(line, lineBytes) ||
                       EncodeUnrepresentable(shortName_, line, std::wstring(path), base, style, shortBase, lineBytes,
                                             unreadable)) {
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
