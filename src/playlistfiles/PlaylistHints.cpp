/*
 * Converts between the text playlist files use for lengths and titles and the SongHint fields. The
 * parsers trim their input, read digits through Number and pass the result through Ms, so bad or
 * oversized text ends as no length rather than a wrong one. ExtInfLine goes the other way and
 * builds the line a saved list holds.
 */
#include "playlistfiles/PlaylistHints.h"

namespace veltra {
namespace {

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\r'))
        text.remove_suffix(1);
    return text;
}

// Digits only, at most what fits; nothing for an empty or other text.
std::optional<std::uint64_t> Number(std::wstring_view text) {
    // Twelve digits at most keep the value, and its later multiplication by 1000, well inside 64
    // bits.
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::uint64_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    return value;
}

std::optional<std::uint32_t> Ms(std::uint64_t ms) {
    // kNoLength itself is refused too, since as a length it would read as unknown.
    if (ms >= SongHint::kNoLength) return std::nullopt;
    return static_cast<std::uint32_t>(ms);
}

// "225", "225.5": seconds with an optional fraction, as milliseconds.
std::optional<std::uint64_t> SecondsWithFraction(std::wstring_view text) {
    const std::size_t dot = text.find(L'.');
    const auto whole = Number(text.substr(0, dot));
    if (!whole) return std::nullopt;
    std::uint64_t ms = *whole * 1000;
    if (dot != std::wstring_view::npos) {
        const std::wstring_view fraction = text.substr(dot + 1).substr(0, 3);
        // All digits after the dot are checked, though only three count: "1.2345" gives 1234 ms. A
        // bare dot at the end is accepted.
        if (!fraction.empty() && !Number(text.substr(dot + 1))) return std::nullopt;
        // The first digit is worth 100 ms, so "225.5" gives 225000 + 500 = 225500.
        std::uint64_t scale = 100;
        for (const wchar_t c : fraction) {
            ms += static_cast<std::uint64_t>(c - L'0') * scale;
            scale /= 10;
        }
    }
    return ms;
}

}  // namespace

std::optional<SongHint> ParseExtInf(std::wstring_view line) {
    line = Trim(line);
    constexpr std::wstring_view kTag = L"#EXTINF:";
    if (line.size() < kTag.size()) return std::nullopt;
    for (std::size_t i = 0; i < kTag.size(); ++i) {
        const wchar_t c = line[i] >= L'a' && line[i] <= L'z' ? static_cast<wchar_t>(line[i] - L'a' + L'A') : line[i];
        if (c != kTag[i]) return std::nullopt;
    }
    line.remove_prefix(kTag.size());
    // The text follows the first comma outside quotes (attributes such as tvg-name="a, b" may stand
    // between the length and it).
    std::size_t comma = 0;
    bool quoted = false;
    // With an unclosed quote this runs to the end of the line, and the hint gets no title.
    while (comma < line.size() && (quoted || line[comma] != L',')) {
        if (line[comma] == L'"') quoted = !quoted;
        ++comma;
    }
    SongHint hint;
    std::wstring_view length = Trim(line.substr(0, comma));
    // Attributes after the length are cut off. For "-1" Number refuses the minus sign, so the
    // length stays kNoLength.
    length = length.substr(0, length.find_first_of(L" \t"));
    if (const auto ms = SecondsWithFraction(length)) hint.lengthMs = Ms(*ms).value_or(SongHint::kNoLength);
    if (comma < line.size()) hint.title = Trim(line.substr(comma + 1));
    return hint;
}

std::wstring ExtInfLine(const SongHint& hint) {
    std::wstring line = L"#EXTINF:";
    // Whole seconds only, rounded down: 225500 ms is written as 225.
    line += hint.lengthMs == SongHint::kNoLength ? L"-1" : std::to_wstring(hint.lengthMs / 1000);
    line += L',';
    // An artist without a title is left out.
    if (!hint.artist.empty() && !hint.title.empty()) {
        line += hint.artist;
        line += L" - ";
    }
    line += hint.title;
    // A line break in a tag would end the line early and make the rest a song.
    for (wchar_t& c : line)
        if (c == L'\r' || c == L'\n') c = L' ';
    return line;
}

std::optional<std::uint32_t> SecondsToMs(std::wstring_view text) {
    const auto seconds = Number(Trim(text));
    if (!seconds) return std::nullopt;
    return Ms(*seconds * 1000);
}

std::optional<std::uint32_t> MillisecondsText(std::wstring_view text) {
    const auto ms = Number(Trim(text));
    if (!ms) return std::nullopt;
    return Ms(*ms);
}

std::optional<std::uint32_t> ClockTimeToMs(std::wstring_view text) {
    text = Trim(text);
    std::uint64_t ms = 0;
    int parts = 0;
    while (true) {
        const std::size_t colon = text.find(L':');
        if (colon == std::wstring_view::npos) break;
        const auto part = Number(text.substr(0, colon));
        // At most two colons, for hours and minutes; a third refuses the whole text.
        if (!part || ++parts > 2) return std::nullopt;
        // Each colon moves the sum up one unit: "1:02:03" gives 60, then (60 + 2) * 60 = 3720
        // seconds, and the last part adds 3. Parts may exceed 59.
        ms = (ms + *part) * 60;
        text.remove_prefix(colon + 1);
    }
    const auto seconds = SecondsWithFraction(text);
    if (!seconds) return std::nullopt;
    return Ms(ms * 1000 + *seconds);
}

}  // namespace veltra
