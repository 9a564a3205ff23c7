#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "playlist/SongStore.h"

namespace veltra {

// The list's Arrange commands, worked out without touching the list: each returns the positions of the
// songs the list keeps, in their new order (an order of old positions), so the list applies it in one
// step that undo can take back whole.

// The upper case Windows gives a UTF-16 unit when it compares file names (CompareStringOrdinal ignoring
// case, the file systems' own lookup): one unit to one unit, no locale. Units past U+FFFF are returned as
// they are.
wchar_t FileNameUpcase(wchar_t c);

// A URL: a scheme of two or more letters, digits, '+', '-' or '.' (beginning with a letter) before "://".
// "C://x" names a file.
bool IsUrl(std::wstring_view path);

// Whether two paths name the same song as Windows compares file names: '\' and '/' alike, upper and lower
// case alike as FileNameUpcase, nothing else rewritten. URLs are the same only when they are equal.
bool SamePath(std::wstring_view a, std::wstring_view b);

// Natural order of titles and paths: runs of digits compare as the numbers they write ("2" before "10"),
// other characters as FileNameUpcase of each ('/' as '\'). Texts that differ only in the leading zeros of
// their numbers order by those zeros, at the first number where they differ, the fewer first ("7" before
// "07"); texts that differ only in case are equal. Negative, zero or positive as a is before, equal to or
// after b.
int CompareNatural(std::wstring_view a, std::wstring_view b);

// Remove duplicates: every song but those whose path is SamePath as an earlier song's.
std::vector<std::uint32_t> KeptWithoutDuplicates(const SongStore& songs);

// Sort by title and Sort by path: CompareNatural, stable.
std::vector<std::uint32_t> SortedByTitle(const SongStore& songs);
std::vector<std::uint32_t> SortedByPath(const SongStore& songs);

// Reverse: the last song first.
std::vector<std::uint32_t> Reversed(std::size_t songs);

// Shuffle: every order equally likely (Fisher-Yates), the same order for the same seed on every build.
std::vector<std::uint32_t> Shuffled(std::size_t songs, std::uint64_t seed);

// A number below bound, every one equally likely, from the engine (std::uniform_int_distribution
// differs between libraries).
std::uint64_t DrawBelow(std::mt19937_64& engine, std::uint64_t bound);

// Shuffled's exchanges, one swap(a, b) call each, for a list that shuffles its songs where they are: made
// on positions 0..songs-1 in that order, they give Shuffled(songs, seed).
template <typename Swap>
void ShuffleSwaps(std::size_t songs, std::uint64_t seed, Swap swap) {
    std::mt19937_64 engine(seed);
    for (std::size_t i = songs; i > 1; --i) swap(i - 1, static_cast<std::size_t>(DrawBelow(engine, i)));
}

// Remove missing files.
enum class PathKind : std::uint8_t { LocalFile, NetworkFile, Url };
// Network: a UNC name ("\\server\share\...", also with '/' or as "\\?\UNC\..."). A drive letter mapped to
// a share is only known as such to the system, which the checker asks.
PathKind KindOfPath(std::wstring_view path);

// The volume a file lies on, as the path writes it: "C:\" (or "C:/"), "\\server\share\" (up to and with
// the separator after the share when there is one), or empty for a relative path or a URL. A file counts
// as missing only when its volume answers: a drive that is not plugged in or a share that is off leaves
// its songs alone.
std::wstring_view VolumeOf(std::wstring_view path);

// What an existence check found. A check that did not answer in time, or failed for another reason than
// the file not being there, is NotAnswered; only Missing removes a song.
enum class FileCheck : std::uint8_t { Present, Missing, NotAnswered };

// The positions of the songs that name files: the ones to check (URLs are never checked nor removed).
std::vector<std::uint32_t> FilesToCheck(const SongStore& songs);

// The songs of now that stay after a check of the songs of checked (the list as it was when the check
// began) at the positions given, results[i] for checked positions[i]. A song goes when a checked song
// with exactly its path was found Missing, so songs added or moved while the check ran are judged by the
// same result, and songs it did not check stay.
std::vector<std::uint32_t> KeptAfterFileCheck(const SongStore& now, const SongStore& checked,
                                              std::span<const std::uint32_t> positions,
                                              std::span<const FileCheck> results);

}  // namespace veltra
