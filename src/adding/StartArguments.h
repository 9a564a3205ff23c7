#pragma once

// Paths given to the program when it starts, from its own command line or from a second start that handed
// them over: one playlist of a kind the program reads is loaded as "&Open" loads it; anything else is
// appended as a drop of those paths is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltra {

struct StartRequest {
    enum class Action { Nothing, Load, Append };
    Action action = Action::Nothing;
    std::vector<std::wstring> paths;
};

// paths: full paths of the existing files and folders named at the start, in order. isFile tells a file
// from a folder (a folder named like a playlist is appended, as a drop takes it).
template <typename IsFile>
StartRequest DecideStart(std::vector<std::wstring> paths, IsFile isFile);

bool IsReadablePlaylistName(std::wstring_view path);

// A second start hands its paths over in one WM_COPYDATA whose tag is kStartArgumentsTag and whose data is
// the paths in UTF-16, each ended by a NUL, the whole ended by one more NUL. No paths (a start with
// arguments that name nothing) is one NUL: the running window only comes to the front.
inline constexpr std::uintptr_t kStartArgumentsTag = 0x56504C41;  // "VPLA"
// A command line holds at most 32,767 characters, but made full, thousands of short relative names grow
// many times over; a payload above this is not from a start.
inline constexpr std::size_t kStartArgumentsMaxChars = 512 * 1024;

std::wstring EncodeStartArguments(const std::vector<std::wstring>& paths);
// The paths, or nothing for a payload that is empty, oversized, of odd length, unterminated or holding an
// empty path.
std::optional<std::vector<std::wstring>> DecodeStartArguments(const void* data, std::size_t bytes);

template <typename IsFile>
StartRequest DecideStart(std::vector<std::wstring> paths, IsFile isFile) {
    StartRequest request;
    if (paths.empty()) return request;
    const bool onePlaylist = paths.size() == 1 && IsReadablePlaylistName(paths.front()) && isFile(paths.front());
    request.action = onePlaylist ? StartRequest::Action::Load : StartRequest::Action::Append;
    request.paths = std::move(paths);
    return request;
}

}  // namespace veltra
