/*
 * Turns the text naming a song in a playlist into a song in the store. AddLocation is the way in:
 * it tries a file: URI, then a URL, then a path with a drive or leading backslash, and joins what
 * is left to the base folder. FileUriToPath decodes escapes before it turns slashes, and
 * CollapseDotFolders is applied to joined paths only.
 */
#include "playlistfiles/Locations.h"

#include <cstddef>
#include <vector>

#include "playlistfiles/TextDecoding.h"

namespace veltra {
namespace {

bool IsLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// The part of a path that ".." cannot climb above: "C:\", "\\server\share\", or the leading backslash.
std::size_t RootLength(std::wstring_view path) {
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return 3;
    if (path.starts_with(L"\\\\")) {
        const std::size_t server = path.find(L'\\', 2);
        // A share path that ends within its server or share name is all root, so nothing of it can
        // be climbed out of.
        if (server == std::wstring_view::npos) return path.size();
        const std::size_t share = path.find(L'\\', server + 1);
        return share == std::wstring_view::npos ? path.size() : share + 1;
    }
    return path.starts_with(L'\\') ? 1 : 0;
}

}  // namespace

void CollapseDotFolders(std::wstring& path) {
    const std::size_t root = RootLength(path);
    std::wstring out = path.substr(0, root);
    std::vector<std::size_t> starts;  // where each kept name begins in out
    bool changed = false;
    std::size_t at = root;
    // "C:\Lists\..\Music\a.mp3" keeps the root of 3, writes "Lists\" at 3, cuts back to 3 at the
    // "..", and ends as "C:\Music\a.mp3". With at equal to the size, a path ending in a backslash
    // gets one last empty name, which adds nothing.
    while (at <= path.size()) {
        std::size_t end = path.find(L'\\', at);
        if (end == std::wstring::npos) end = path.size();
        const std::wstring_view name = std::wstring_view(path).substr(at, end - at);
        const bool last = end == path.size();
        if (name == L"." || name == L"..") {
            changed = true;
            // With no kept name left, ".." is dropped without effect; this also holds for a path
            // with no root.
            if (name == L".." && !starts.empty()) {
                out.resize(starts.back());
                starts.pop_back();
            }
        } else {
            starts.push_back(out.size());
            out += name;
            if (!last) out += L'\\';
        }
        at = end + 1;
    }
    if (changed) path = std::move(out);
}

bool IsUrlLocation(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsLetter(text[i])) ++i;
    return i >= 2 && text.substr(i, 3) == L"://";
}

std::wstring PercentDecode(std::wstring_view text) {
    std::wstring out;
    std::string run;
    for (std::size_t i = 0; i < text.size();) {
        // Bytes gather in run until an ordinary character or the end, so "%C3%A9" is decoded as
        // one two-byte character. Decoding each escape alone would break it.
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

std::wstring FileUriToPath(std::wstring_view text) {
    if (!StartsWithNoCaseAscii(text, L"FILE:")) return {};
    std::wstring_view rest = text.substr(5);
    std::wstring path;
    if (rest.starts_with(L"//")) {
        rest.remove_prefix(2);
        const std::size_t end = rest.find(L'/');
        const std::wstring_view host = rest.substr(0, end);
        const std::wstring_view local = end == std::wstring_view::npos ? std::wstring_view() : rest.substr(end);
        // No host, or localhost, means this machine: "///C:/a" leaves "/C:/a". Another host is put
        // back behind two slashes to become a share path.
        if (host.empty() || EqualsNoCaseAscii(host, L"LOCALHOST")) {
            path = local;
        } else {
            path = L"//";
            path += rest;
        }
    } else {
        path = rest;
    }
    // Decoding comes first, so an escaped slash (%2F) also becomes a backslash below.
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

void AddLocation(SongStore& songs, std::wstring_view text, std::wstring_view baseFolder, std::wstring& joined) {
    if (StartsWithNoCaseAscii(text, L"FILE:")) {
        const std::wstring path = FileUriToPath(text);
        if (!path.empty()) songs.AddFile(path);
        return;
    }
    if (IsUrlLocation(text)) {
        songs.AddTitledByPath(text);
        return;
    }
    const bool drive = text.size() >= 2 && text[1] == L':';
    const bool rooted = !text.empty() && text[0] == L'\\';
    if (drive || rooted) {
        songs.AddFile(text);
        return;
    }
    // No separator is put between the two, so a baseFolder that isn't empty has to end with its
    // backslash.
    joined.assign(baseFolder);
    joined += text;
    // A playlist saved relative to its folder names songs above it with "..\"; the song is the file it
    // names, the same path as when it was saved.
    if (text.find(L'.') != std::wstring_view::npos) CollapseDotFolders(joined);
    // Can be empty when the base folder is empty and the text is empty or only dot folders, such
    // as "..".
    if (!joined.empty()) songs.AddFile(joined);
}

}  // namespace veltra
