#pragma once

// One reader per kind of playlist; PlaylistFormats.cpp puts them in the table.

#include "playlistfiles/PlaylistFormats.h"

namespace veltra {

std::optional<SongStore> ReadM3u(std::string_view bytes, std::wstring_view baseFolder,
                                 const PlaylistDecoders& decoders);
std::optional<SongStore> ReadM3u8(std::string_view bytes, std::wstring_view baseFolder,
                                  const PlaylistDecoders& decoders);
std::optional<SongStore> ReadPls(std::string_view bytes, std::wstring_view baseFolder,
                                 const PlaylistDecoders& decoders);

}  // namespace veltra
