#include <cstdlib>
#include <string>

#include "playlistfiles/PlaylistReader.h"

// The first byte picks the kind and the base folder; the rest is the file. Every kind and encoding goes
// through the same checks: no crash, no entry without a path, and no more entries than lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using veltra::PlaylistKind;
    static const PlaylistKind kinds[] = {PlaylistKind::Lines, PlaylistKind::Utf8Lines, PlaylistKind::Pls};
    static const wchar_t* bases[] = {L"C:\\Lists\\", L"\\\\server\\share\\lists\\", L""};
    const PlaylistKind kind = kinds[data[0] % 3];
    const wchar_t* base = bases[(data[0] / 3) % 3];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // A Windows-1252-like stand-in for the code page: each byte its own character.
    const veltra::AnsiDecoder latin1 = [](std::string_view b) {
        std::wstring text;
        for (unsigned char c : b) text.push_back(static_cast<wchar_t>(c));
        return text;
    };
    const auto entries = veltra::ParsePlaylist(bytes, kind, base, latin1);
    std::size_t lineBreaks = 1;
    for (char c : bytes) lineBreaks += (c == '\n' || c == '\r');
    if (entries.size() > lineBreaks) std::abort();
    for (const auto& entry : entries) {
        if (entry.path.empty()) std::abort();
    }
    return 0;
}
