#pragma once

// Reading one file's tags and audio properties with TagLib, the kind found from the name and the content.

#include <optional>
#include <string>
#include <string_view>

#include "tags/SongTags.h"

namespace veltra {

// The tags of the file at path (a wide path on Windows); nothing for a file that cannot be read: missing,
// locked, a folder, not audio, cut short before anything could be read. Never shows a message.
std::optional<SongTags> ReadSongTags(const std::wstring& path);

// The same for a file's bytes in memory, its kind found from the content alone.
std::optional<SongTags> ReadSongTagsFromBytes(std::string_view bytes);

}  // namespace veltra
