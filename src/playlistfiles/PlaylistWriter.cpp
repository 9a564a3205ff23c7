#include "playlistfiles/PlaylistWriter.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Text.h"
#include "playlist/Titles.h"
#include "playlistfiles/PlaylistReader.h"

namespace veltra {
namespace {

// A line the code page cannot hold is written as the short (8.3) form of its file, which an ANSI reader
// can still open; relative lines stay relative to the short form of the folder.
std::string EncodeUnrepresentable(const std::wstring& line, const std::wstring& path, const std::wstring& base,
                                  std::wstring& shortBase) {
    const std::wstring shortPath = platform::ShortPath(path);
    if (!shortPath.empty()) {
        const bool relative = line.size() != path.size();
        if (relative && shortBase.empty()) shortBase = platform::ShortPath(base);
        const std::wstring shortLine = relative ? RelativeLine(shortPath, shortBase.empty() ? base : shortBase)
                                                : shortPath;
        std::string bytes;
        if (platform::TryToAnsi(shortLine, bytes)) return bytes;
    }
    return platform::ToAnsiBestFit(line);
}

}  // namespace

bool PlaylistWriter::WritePL(const Playlist& list, const std::wstring& target, std::size_t firstTrack) {
    const std::wstring base = GetPath(target);
    const std::size_t count = list.Count();
    const std::size_t first = std::max<std::size_t>(firstTrack, 1);

    // Most lists convert whole in one call; only lines that do not fit the code page take the slow road.
    std::wstring text;
    for (std::size_t k = first; k <= count; ++k) {
        text += RelativeLine(list.At(k - 1).path, base);
        text += L"\r\n";
    }
    std::string bytes;
    if (KindOf(target) == PlaylistKind::Utf8Lines) {
        // An .m3u8 playlist is UTF-8 by its name, and the reader reads it so: every name fits.
        bytes = platform::ToUtf8(text);
    } else if (!platform::TryToAnsi(text, bytes)) {
        bytes.clear();
        std::wstring shortBase;
        for (std::size_t k = first; k <= count; ++k) {
            const std::wstring& path = list.At(k - 1).path;
            const std::wstring line = RelativeLine(path, base);
            std::string lineBytes;
            if (!platform::TryToAnsi(line, lineBytes)) lineBytes = EncodeUnrepresentable(line, path, base, shortBase);
            bytes += lineBytes;
            bytes += "\r\n";
        }
    }

    if (!platform::ReplaceFileContents(target, bytes)) {
        messages_.ShowMessage(kWriteFailedMessage, MessageIcon::None);
        return false;
    }
    return true;
}

}  // namespace veltra
