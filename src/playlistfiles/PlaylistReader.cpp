#include "playlistfiles/PlaylistReader.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "playlist/Titles.h"

namespace veltra {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool EqualsNoCase(std::wstring_view text, std::wstring_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Upper(text[i]) != upper[i]) return false;
    }
    return true;
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view upper) {
    return text.size() >= upper.size() && EqualsNoCase(text.substr(0, upper.size()), upper);
}

std::wstring_view DropLeading(std::wstring_view text, bool tabsToo) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (tabsToo && text[i] == L'\t'))) ++i;
    return text.substr(i);
}

bool IsLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// Letters, then "://". A single letter is a drive ("C://x"), never a scheme.
bool IsUrl(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsLetter(text[i])) ++i;
    return i >= 2 && text.substr(i, 3) == L"://";
}

void AppendCodePoint(std::wstring& out, char32_t cp) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(cp));
}

struct Utf8Step {
    char32_t codePoint;
    std::size_t length;
    bool valid;
};

// One well-formed sequence at i, or the longest start of one (at least one byte) that cannot be
// completed; that start is replaced as a whole.
Utf8Step NextUtf8(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t trail = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        trail = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        trail = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        trail = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return {kReplacement, 1, false};
    }
    std::size_t j = i + 1;
    for (std::size_t k = 0; k < trail; ++k, ++j) {
        if (j >= s.size()) return {kReplacement, j - i, false};
        const auto b = static_cast<unsigned char>(s[j]);
        if (b < lo || b > hi) return {kReplacement, j - i, false};
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, j - i, true};
}

std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring out;
    out.reserve(bytes.size() / 2);
    auto unitAt = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t{a} << 8) | b : (char32_t{b} << 8) | a;
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        const char32_t unit = unitAt(i);
        i += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < bytes.size()) {
            const char32_t low = unitAt(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                AppendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        AppendCodePoint(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    if (i < bytes.size()) AppendCodePoint(out, kReplacement);  // an odd byte at the end
    return out;
}

bool HasNonAscii(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// %XX escapes are bytes of UTF-8; a run of them is decoded together so that characters spread over
// several escapes come out whole. A '%' without two hex digits stays as it is.
std::wstring PercentDecode(std::wstring_view text) {
    std::wstring out;
    std::string run;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == L'%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            run.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 3;
            continue;
        }
        if (!run.empty()) {
            out += DecodeUtf8(run);
            run.clear();
        }
        out.push_back(text[i]);
        ++i;
    }
    if (!run.empty()) out += DecodeUtf8(run);
    return out;
}

// Calls take(line) for every line; a line ends at CR LF, a lone CR or a lone LF.
template <typename Take>
void ForEachLine(std::wstring_view text, Take take) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != L'\r' && text[end] != L'\n') ++end;
        take(text.substr(start, end - start));
        if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ++end;
        start = end + 1;
    }
}

}  // namespace

PlaylistKind KindOf(std::wstring_view playlistPath) {
    if (playlistPath.size() >= 5 && EqualsNoCase(playlistPath.substr(playlistPath.size() - 5), L".M3U8")) {
        return PlaylistKind::Utf8Lines;
    }
    if (playlistPath.size() < 3) return PlaylistKind::Unknown;
    const std::wstring_view kind = playlistPath.substr(playlistPath.size() - 3);
    if (EqualsNoCase(kind, L"M3U") || EqualsNoCase(kind, L"TXT")) return PlaylistKind::Lines;
    if (EqualsNoCase(kind, L"PLS")) return PlaylistKind::Pls;
    return PlaylistKind::Unknown;
}

std::wstring FolderPart(std::wstring_view path) {
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, slash + 1));
}

void DecodeUtf8Into(std::string_view bytes, std::wstring& out) {
    out.reserve(out.size() + bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Step step = NextUtf8(bytes, i);
        AppendCodePoint(out, step.codePoint);
        i += step.length;
    }
}

std::wstring DecodeUtf8(std::string_view bytes) {
    std::wstring out;
    DecodeUtf8Into(bytes, out);
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Step step = NextUtf8(bytes, i);
        if (!step.valid) return false;
        i += step.length;
    }
    return true;
}

std::wstring DecodePlaylistText(std::string_view bytes, bool utf8, const AnsiDecoder& fromAnsi) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return DecodeUtf8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    // Players on other systems write UTF-8 without a mark; read in the code page it would turn into
    // "CafÃ©". Text in a code page is almost never valid UTF-8 once it holds non-ASCII bytes.
    if (utf8 || (HasNonAscii(bytes) && IsValidUtf8(bytes))) return DecodeUtf8(bytes);
    return fromAnsi(bytes);
}

std::wstring FileUriToPath(std::wstring_view text) {
    if (!StartsWithNoCase(text, L"FILE:")) return {};
    std::wstring_view rest = text.substr(5);
    std::wstring path;
    if (rest.starts_with(L"//")) {
        rest.remove_prefix(2);
        const std::size_t end = rest.find(L'/');
        const std::wstring_view host = rest.substr(0, end);
        const std::wstring_view local = end == std::wstring_view::npos ? std::wstring_view() : rest.substr(end);
        if (host.empty() || EqualsNoCase(host, L"LOCALHOST")) {
            path = local;
        } else {
            path = L"//";
            path += rest;
        }
    } else {
        path = rest;
    }
    path = PercentDecode(path);
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    // "\C:\x" and the old "\C|\x" name a drive.
    if (path.size() >= 3 && path[0] == L'\\' && IsLetter(path[1]) && (path[2] == L':' || path[2] == L'|')) {
        path.erase(0, 1);
        path[1] = L':';
    }
    return path;
}

namespace {

// Appends the song a line's candidate text names: URLs stay as they are, file: URIs become Windows paths,
// a path with a drive or a leading backslash is kept, anything else is joined to the base folder. `joined`
// is the caller's buffer, reused from line to line. Text that names no file ("file://") adds nothing.
void AddSong(SongStore& songs, std::wstring_view text, std::wstring_view baseFolder, std::wstring& joined) {
    if (StartsWithNoCase(text, L"FILE:")) {
        const std::wstring path = FileUriToPath(text);
        if (!path.empty()) songs.AddFile(path);
        return;
    }
    if (IsUrl(text)) {
        songs.AddTitledByPath(text);
        return;
    }
    const bool drive = text.size() >= 2 && text[1] == L':';
    const bool rooted = !text.empty() && text[0] == L'\\';
    if (drive || rooted) {
        songs.AddFile(text);
        return;
    }
    joined.assign(baseFolder);
    joined += text;
    if (!joined.empty()) songs.AddFile(joined);
}

// Bytes are turned into text a piece at a time, each piece ending after a line feed, so that the text of
// a whole large playlist is never held at once. A line feed byte never falls inside a character in UTF-8
// or in any ANSI code page, so each piece decodes as it would within the whole.
constexpr std::size_t kPieceBytes = 256 * 1024;

// Calls take(line) for every line of the file's bytes, decoded as DecodePlaylistText decodes them.
template <typename Take>
void ForEachFileLine(std::string_view bytes, bool utf8, const AnsiDecoder& fromAnsi, Take take) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        ForEachLine(DecodePlaylistText(bytes, utf8, fromAnsi), take);
        return;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        utf8 = true;
    }
    utf8 = utf8 || (HasNonAscii(bytes) && IsValidUtf8(bytes));
    std::wstring piece;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.size();
        if (bytes.size() - start > kPieceBytes) {
            const std::size_t feed = bytes.find('\n', start + kPieceBytes);
            if (feed != std::string_view::npos) end = feed + 1;
        }
        const std::string_view part = bytes.substr(start, end - start);
        if (utf8) {
            piece.clear();
            DecodeUtf8Into(part, piece);
        } else {
            piece = fromAnsi(part);
        }
        ForEachLine(piece, take);
        start = end;
    }
}

}  // namespace

SongStore ParsePlaylistSongs(std::string_view bytes, PlaylistKind kind, std::wstring_view baseFolder,
                             const AnsiDecoder& fromAnsi) {
    SongStore songs;
    if (kind == PlaylistKind::Unknown) return songs;
    // Room for the largest list the lines could give, in one allocation: growing a list of a million songs
    // step by step copies it again and again.
    const auto lineEnds =
        std::max(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
    songs.Reserve(static_cast<std::size_t>(lineEnds) + 1);
    std::wstring joined;

    if (kind == PlaylistKind::Pls) {
        ForEachFileLine(bytes, false, fromAnsi, [&](std::wstring_view line) {
            const std::wstring_view key = DropLeading(line, true);
            if (!StartsWithNoCase(key, L"FILE")) return;
            const std::size_t equals = key.find(L'=');
            if (equals == std::wstring_view::npos) return;
            const std::wstring_view value = DropLeading(key.substr(equals + 1), true);
            if (value.empty()) return;
            AddSong(songs, value, baseFolder, joined);
        });
        return songs;
    }

    // Blank lines and comments (#EXTM3U, #EXTINF and the like) name no song.
    ForEachFileLine(bytes, kind == PlaylistKind::Utf8Lines, fromAnsi, [&](std::wstring_view line) {
        const std::wstring_view content = DropLeading(line, true);
        if (content.empty() || content.front() == L'#') return;
        AddSong(songs, DropLeading(line, false), baseFolder, joined);
    });
    return songs;
}

std::vector<Entry> ParsePlaylist(std::string_view bytes, PlaylistKind kind, std::wstring_view baseFolder,
                                 const AnsiDecoder& fromAnsi) {
    const SongStore songs = ParsePlaylistSongs(bytes, kind, baseFolder, fromAnsi);
    std::vector<Entry> entries;
    entries.reserve(songs.Size());
    for (std::size_t i = 0; i < songs.Size(); ++i) entries.push_back({songs.Title(i), std::wstring(songs.Path(i))});
    return entries;
}

}  // namespace veltra
