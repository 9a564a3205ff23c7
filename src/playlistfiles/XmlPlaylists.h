#pragma once

// XSPF, WPL and ASX: which elements of the document name the songs and what their text means. The
// document comes as the plain events of an XmlWalker, so this builds and is tested on any host.

#include <string>
#include <string_view>
#include <vector>

#include "platform/XmlEvents.h"
#include "playlist/SongStore.h"
#include "playlistfiles/PlaylistFormats.h"

namespace veltra {

// Collects the songs of one document of an XML kind (Xspf, Wpl or Asx) from its events:
// - XSPF: the text of each track's location, in order; file: URIs become Windows paths, other URLs stay as
//   they are, and a relative location is a URI reference (%XX escapes, forward slashes) resolved against
//   the playlist's folder. A track with several locations names one song by alternatives, so only its
//   first location is taken.
// - WPL: the src attribute of each media element, in order, a Windows path relative to the playlist's
//   folder unless it has a drive or a leading backslash.
// - ASX: the href attribute of each entry's ref, with element and attribute names in any case. The refs
//   of one entry are alternatives for one song (a player tries them in turn), so only the first is taken.
class XmlPlaylistSongs final : public XmlHandler {
public:
    XmlPlaylistSongs(PlaylistKind kind, std::wstring_view baseFolder) : kind_(kind), base_(baseFolder) {}

    void StartElement(std::wstring_view name, std::span<const XmlAttribute> attributes) override;
    void Text(std::wstring_view text) override;
    void EndElement() override;

    SongStore Take() { return std::move(songs_); }

private:
    bool Named(std::wstring_view name, std::wstring_view expected) const;
    bool ParentNamed(std::wstring_view expected) const;
    void AddXspfLocation(std::wstring_view text);

    PlaylistKind kind_;
    std::wstring base_;
    SongStore songs_;
    std::vector<std::wstring> open_;  // the names of the elements open now, outermost first
    bool songTaken_ = false;          // the current track or entry has given its song
    bool inLocation_ = false;
    std::wstring text_;
    std::wstring joined_;
};

std::optional<SongStore> ReadXspf(std::string_view bytes, std::wstring_view baseFolder,
                                  const PlaylistDecoders& decoders);
std::optional<SongStore> ReadWpl(std::string_view bytes, std::wstring_view baseFolder,
                                 const PlaylistDecoders& decoders);
std::optional<SongStore> ReadAsx(std::string_view bytes, std::wstring_view baseFolder,
                                 const PlaylistDecoders& decoders);

}  // namespace veltra
