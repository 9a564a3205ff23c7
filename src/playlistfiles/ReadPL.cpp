// The file side of the reader, apart from the parsing so that the parsing builds and is tested on any host.

#include <optional>
#include <string>
#include <utility>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/XmlLiteWalker.h"
#include "playlist/PathText.h"
#include "playlistfiles/PlaylistReader.h"
#include "playlistfiles/PlaylistWriter.h"

namespace veltra {

bool ReadPL(Playlist& list, const std::wstring& path, PlaylistWriter& writer) {
    // Emptying the list for a file that will not be read would lose the user's list for nothing.
    const PlaylistKind kind = KindOf(path);
    if (kind == PlaylistKind::Unknown) return false;
    std::optional<SongStore> songs;
    {
        std::string bytes;
        if (!platform::ReadWholeFile(path, bytes)) return false;
        songs = ReadPlaylistSongs(bytes, kind, FolderOf(path), PlaylistDecoders{platform::FromAnsi, platform::WalkXml});
    }  // the file's bytes go before the hand-off's are made
    if (!songs) return false;
    const Playlist::Step step(list, StepLabel::LoadPlaylist);  // one undo brings the previous list back
    list.PlClear();
    list.Append(std::move(*songs));
    list.SetTNum(1);
    list.SetUpDn();
    writer.PlayIt(list);
    return true;
}

}  // namespace veltra
