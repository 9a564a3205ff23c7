#pragma once

// What the text naming a song in a playlist means: a URL, a file: URI, a Windows path with a drive or a
// leading backslash, or a path relative to the playlist's folder. Shared by every format.

#include <string>
#include <string_view>

#include "playlist/PathText.h"

#include "playlist/SongStore.h"

namespace veltra {

// A location in a playlist file that is a URL: letters, then "://". A single letter is a drive
// ("C://x"), never a scheme. (The list's own rule for its songs, wider, is IsUrl in playlist/Arrange.h.)
bool IsUrlLocation(std::wstring_view text);

// %XX escapes are bytes of UTF-8; a run of them is decoded together so that characters spread over
// several escapes come out whole. A '%' without two hex digits stays as it is.
std::wstring PercentDecode(std::wstring_view text);

// The local Windows path a file: URI names (file:///C:/a%20b.mp3 -> C:\a b.mp3, file://server/share/x ->
// \\server\share\x); empty when the text is not a file: URI.
std::wstring FileUriToPath(std::wstring_view text);

// Drops the "." folders of a path and each ".." with the folder before it, as Windows resolves a path; a
// ".." at the root stays at the root ("C:\..\x" is "C:\x", as is "\\server\share\..\x" on its share).
void CollapseDotFolders(std::wstring& path);

// Appends the song the text names: URLs stay as they are (titled by themselves), file: URIs become Windows
// paths, a path with a drive or a leading backslash is kept, anything else is joined to the base folder.
// `joined` is the caller's buffer, reused from song to song. Text that names no file ("file://") adds
// nothing.
void AddLocation(SongStore& songs, std::wstring_view text, std::wstring_view baseFolder, std::wstring& joined);

}  // namespace veltra
