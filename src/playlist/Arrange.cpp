#include "playlist/Arrange.h"

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

#include <algorithm>
#include <random>
#include <string>
#include <unordered_set>

namespace veltra {
namespace {

// Windows' upper-case table for file names, as runs of units sharing one offset to their upper case
// (step 2: every other unit, as in Latin Extended-A). Printed by tools/gen-file-name-case.py from the table
// the system itself uses (l_intl.nls); the Windows tests hold it against the system's for every unit.
struct CaseRun {
    std::uint16_t first;
    std::uint16_t last;
    std::uint8_t step;
    std::int32_t delta;
};
constexpr CaseRun kUpperCaseRuns[] = {
    {0x0061, 0x007A, 1, -32},    {0x00E0, 0x00F6, 1, -32},   {0x00F8, 0x00FE, 1, -32},    {0x00FF, 0x00FF, 1, 121},
    {0x0101, 0x012F, 2, -1},     {0x0133, 0x0137, 2, -1},    {0x013A, 0x0148, 2, -1},     {0x014B, 0x0177, 2, -1},
    {0x017A, 0x017E, 2, -1},     {0x0180, 0x0180, 1, 195},   {0x0183, 0x0185, 2, -1},     {0x0188, 0x0188, 1, -1},
    {0x018C, 0x018C, 1, -1},     {0x0192, 0x0192, 1, -1},    {0x0195, 0x0195, 1, 97},     {0x0199, 0x0199, 1, -1},
    {0x019A, 0x019A, 1, 163},    {0x019E, 0x019E, 1, 130},   {0x01A1, 0x01A5, 2, -1},     {0x01A8, 0x01A8, 1, -1},
    {0x01AD, 0x01AD, 1, -1},     {0x01B0, 0x01B0, 1, -1},    {0x01B4, 0x01B6, 2, -1},     {0x01B9, 0x01B9, 1, -1},
    {0x01BD, 0x01BD, 1, -1},     {0x01BF, 0x01BF, 1, 56},    {0x01C6, 0x01C6, 1, -2},     {0x01C9, 0x01C9, 1, -2},
    {0x01CC, 0x01CC, 1, -2},     {0x01CE, 0x01DC, 2, -1},    {0x01DD, 0x01DD, 1, -79},    {0x01DF, 0x01EF, 2, -1},
    {0x01F3, 0x01F3, 1, -2},     {0x01F5, 0x01F5, 1, -1},    {0x01F9, 0x021F, 2, -1},     {0x0223, 0x0233, 2, -1},
    {0x023C, 0x023C, 1, -1},     {0x023F, 0x0240, 1, 10815}, {0x0242, 0x0242, 1, -1},     {0x0247, 0x024F, 2, -1},
    {0x0250, 0x0250, 1, 10783},  {0x0251, 0x0251, 1, 10780}, {0x0252, 0x0252, 1, 10782},  {0x0253, 0x0253, 1, -210},
    {0x0254, 0x0254, 1, -206},   {0x0256, 0x0257, 1, -205},  {0x0259, 0x0259, 1, -202},   {0x025B, 0x025B, 1, -203},
    {0x025C, 0x025C, 1, 42319},  {0x0260, 0x0260, 1, -205},  {0x0261, 0x0261, 1, 42315},  {0x0263, 0x0263, 1, -207},
    {0x0265, 0x0265, 1, 42280},  {0x0266, 0x0266, 1, 42308}, {0x0268, 0x0268, 1, -209},   {0x0269, 0x0269, 1, -211},
    {0x026A, 0x026A, 1, 42308},  {0x026B, 0x026B, 1, 10743}, {0x026C, 0x026C, 1, 42305},  {0x026F, 0x026F, 1, -211},
    {0x0271, 0x0271, 1, 10749},  {0x0272, 0x0272, 1, -213},  {0x0275, 0x0275, 1, -214},   {0x027D, 0x027D, 1, 10727},
    {0x0280, 0x0280, 1, -218},   {0x0282, 0x0282, 1, 42307}, {0x0283, 0x0283, 1, -218},   {0x0287, 0x0287, 1, 42282},
    {0x0288, 0x0288, 1, -218},   {0x0289, 0x0289, 1, -69},   {0x028A, 0x028B, 1, -217},   {0x028C, 0x028C, 1, -71},
    {0x0292, 0x0292, 1, -219},   {0x029D, 0x029D, 1, 42261}, {0x029E, 0x029E, 1, 42258},  {0x0371, 0x0373, 2, -1},
    {0x0377, 0x0377, 1, -1},     {0x037B, 0x037D, 1, 130},   {0x03AC, 0x03AC, 1, -38},    {0x03AD, 0x03AF, 1, -37},
    {0x03B1, 0x03C1, 1, -32},    {0x03C3, 0x03CB, 1, -32},   {0x03CC, 0x03CC, 1, -64},    {0x03CD, 0x03CE, 1, -63},
    {0x03D7, 0x03D7, 1, -8},     {0x03D9, 0x03EF, 2, -1},    {0x03F2, 0x03F2, 1, 7},      {0x03F3, 0x03F3, 1, -116},
    {0x03F8, 0x03F8, 1, -1},     {0x03FB, 0x03FB, 1, -1},    {0x0430, 0x044F, 1, -32},    {0x0450, 0x045F, 1, -80},
    {0x0461, 0x0481, 2, -1},     {0x048B, 0x04BF, 2, -1},    {0x04C2, 0x04CE, 2, -1},     {0x04CF, 0x04CF, 1, -15},
    {0x04D1, 0x052F, 2, -1},     {0x0561, 0x0586, 1, -48},   {0x10D0, 0x10FA, 1, 3008},   {0x10FD, 0x10FF, 1, 3008},
    {0x13F8, 0x13FD, 1, -8},     {0x1D79, 0x1D79, 1, 35332}, {0x1D7D, 0x1D7D, 1, 3814},   {0x1D8E, 0x1D8E, 1, 35384},
    {0x1E01, 0x1E95, 2, -1},     {0x1EA1, 0x1EFF, 2, -1},    {0x1F00, 0x1F07, 1, 8},      {0x1F10, 0x1F15, 1, 8},
    {0x1F20, 0x1F27, 1, 8},      {0x1F30, 0x1F37, 1, 8},     {0x1F40, 0x1F45, 1, 8},      {0x1F51, 0x1F57, 2, 8},
    {0x1F60, 0x1F67, 1, 8},      {0x1F70, 0x1F71, 1, 74},    {0x1F72, 0x1F75, 1, 86},     {0x1F76, 0x1F77, 1, 100},
    {0x1F78, 0x1F79, 1, 128},    {0x1F7A, 0x1F7B, 1, 112},   {0x1F7C, 0x1F7D, 1, 126},    {0x1F80, 0x1F87, 1, 8},
    {0x1F90, 0x1F97, 1, 8},      {0x1FA0, 0x1FA7, 1, 8},     {0x1FB0, 0x1FB1, 1, 8},      {0x1FB3, 0x1FB3, 1, 9},
    {0x1FC3, 0x1FC3, 1, 9},      {0x1FD0, 0x1FD1, 1, 8},     {0x1FE0, 0x1FE1, 1, 8},      {0x1FE5, 0x1FE5, 1, 7},
    {0x1FF3, 0x1FF3, 1, 9},      {0x214E, 0x214E, 1, -28},   {0x2170, 0x217F, 1, -16},    {0x2184, 0x2184, 1, -1},
    {0x24D0, 0x24E9, 1, -26},    {0x2C30, 0x2C5F, 1, -48},   {0x2C61, 0x2C61, 1, -1},     {0x2C65, 0x2C65, 1, -10795},
    {0x2C66, 0x2C66, 1, -10792}, {0x2C68, 0x2C6C, 2, -1},    {0x2C73, 0x2C73, 1, -1},     {0x2C76, 0x2C76, 1, -1},
    {0x2C81, 0x2CE3, 2, -1},     {0x2CEC, 0x2CEE, 2, -1},    {0x2CF3, 0x2CF3, 1, -1},     {0x2D00, 0x2D25, 1, -7264},
    {0x2D27, 0x2D27, 1, -7264},  {0x2D2D, 0x2D2D, 1, -7264}, {0xA641, 0xA66D, 2, -1},     {0xA681, 0xA69B, 2, -1},
    {0xA723, 0xA72F, 2, -1},     {0xA733, 0xA76F, 2, -1},    {0xA77A, 0xA77C, 2, -1},     {0xA77F, 0xA787, 2, -1},
    {0xA78C, 0xA78C, 1, -1},     {0xA791, 0xA793, 2, -1},    {0xA794, 0xA794, 1, 48},     {0xA797, 0xA7A9, 2, -1},
    {0xA7B5, 0xA7C3, 2, -1},     {0xA7C8, 0xA7CA, 2, -1},    {0xA7D1, 0xA7D1, 1, -1},     {0xA7D7, 0xA7D9, 2, -1},
    {0xA7F6, 0xA7F6, 1, -1},     {0xAB53, 0xAB53, 1, -928},  {0xAB70, 0xABBF, 1, -38864}, {0xFF41, 0xFF5A, 1, -32},
};

// 128 KB, built once: a lookup per character keeps hashing a million paths at memory speed.
const std::uint16_t* UpcaseTable() {
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> units(0x10000);
        for (std::size_t c = 0; c < units.size(); ++c) units[c] = static_cast<std::uint16_t>(c);
        for (const CaseRun& run : kUpperCaseRuns) {
            for (std::uint32_t c = run.first; c <= run.last; c += run.step)
                units[c] = static_cast<std::uint16_t>(static_cast<std::int32_t>(c) + run.delta);
        }
        return units;
    }();
    return table.data();
}

wchar_t Upcase(const std::uint16_t* table, wchar_t c) {
    if constexpr (sizeof(wchar_t) > 2) {
        if ((static_cast<std::uint32_t>(c) >> 16) != 0) return c;
    }
    return static_cast<wchar_t>(table[static_cast<std::uint16_t>(c)]);
}

// A path's character as compared: '/' as '\', upper case as Windows has it.
wchar_t FoldPathChar(const std::uint16_t* table, wchar_t c) { return c == L'/' ? L'\\' : Upcase(table, c); }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// A character of the natural order outside numbers. A NUL, which no path holds, counts as U+0001 so that
// the sort keys below can end their first part with 0.
wchar_t NaturalChar(const std::uint16_t* table, wchar_t c) { return c == 0 ? wchar_t{1} : FoldPathChar(table, c); }

// A run of digits: where its number begins after the leading zeros ("000" is the number 0 with two).
struct DigitRun {
    std::size_t numberBegin;
    std::size_t end;
};
DigitRun ReadDigitRun(std::wstring_view text, std::size_t begin) {
    std::size_t number = begin;
    while (number < text.size() && text[number] == L'0') ++number;
    std::size_t end = number;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (number == end) --number;
    return {number, end};
}

// A text's sort key: the natural order is the plain order of the keys, unit by unit. Each character
// becomes NaturalChar; each run of digits becomes '0' (below every other character a digit can meet, as
// the digit itself is), the length of its number in two units, then the number's digits. A 0 ends that
// part, and the leading zeros' counts of the runs follow, two units each: they only decide between texts
// equal up to there.
void AppendNaturalKey(const std::uint16_t* table, std::wstring_view text, std::vector<wchar_t>& key,
                      std::vector<wchar_t>& zeros) {
    zeros.clear();
    for (std::size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            key.push_back(NaturalChar(table, text[i++]));
            continue;
        }
        const DigitRun run = ReadDigitRun(text, i);
        const std::size_t length = run.end - run.numberBegin;
        const std::size_t zeroCount = run.numberBegin - i;
        key.push_back(L'0');
        key.push_back(static_cast<wchar_t>((length >> 16) & 0xFFFF));
        key.push_back(static_cast<wchar_t>(length & 0xFFFF));
        key.insert(key.end(), text.begin() + static_cast<std::ptrdiff_t>(run.numberBegin),
                   text.begin() + static_cast<std::ptrdiff_t>(run.end));
        zeros.push_back(static_cast<wchar_t>((zeroCount >> 16) & 0xFFFF));
        zeros.push_back(static_cast<wchar_t>(zeroCount & 0xFFFF));
        i = run.end;
    }
    key.push_back(0);
    key.insert(key.end(), zeros.begin(), zeros.end());
}

// Eight units of a key from 'from' on, in one number ordered as the keys are: a unit above 0xFF counts
// as 0xFF, and the whole keys then decide. Most comparisons end there: the keys' common beginning (the
// music folder of a list sorted by path) is skipped.
std::uint64_t KeyPrefix(const wchar_t* key, std::size_t length, std::size_t from) {
    std::uint64_t prefix = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
        const std::uint32_t unit = i < length ? static_cast<std::uint32_t>(key[i]) : 0;
        prefix = (prefix << 8) | std::min<std::uint32_t>(unit, 0xFF);
    }
    return prefix;
}

struct SortEntry {
    std::uint64_t prefix;
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t position;
};

// Sorts by keys built once per song into one buffer: the comparisons then only read memory, and the
// units that tell most keys apart sit in their entries. At a million songs this takes less time than std::stable_sort with
// CompareNatural on the texts (see bench/arrange).
template <typename TextAt>
std::vector<std::uint32_t> SortedNaturally(std::size_t count, TextAt textAt) {
    const std::uint16_t* table = UpcaseTable();
    std::vector<wchar_t> keys;
    keys.reserve(count * 48);
    std::vector<wchar_t> zeros;
    std::vector<SortEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t offset = keys.size();
        AppendNaturalKey(table, textAt(i), keys, zeros);
        entries[i] = {0, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(keys.size() - offset),
                      static_cast<std::uint32_t>(i)};
    }
    std::size_t common = count == 0 ? 0 : entries[0].length;
    for (const SortEntry& entry : entries) {
        const wchar_t* first = keys.data() + entries[0].offset;
        const wchar_t* key = keys.data() + entry.offset;
        common = std::min<std::size_t>(common, entry.length);
        common = static_cast<std::size_t>(std::mismatch(first, first + common, key).first - first);
    }
    for (SortEntry& entry : entries) entry.prefix = KeyPrefix(keys.data() + entry.offset, entry.length, common);
    const wchar_t* base = keys.data();
    std::stable_sort(entries.begin(), entries.end(), [base, common](const SortEntry& x, const SortEntry& y) {
        if (x.prefix != y.prefix) return x.prefix < y.prefix;
        return std::wstring_view(base + x.offset + common, x.length - common) <
               std::wstring_view(base + y.offset + common, y.length - common);
    });
    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = entries[i].position;
    return order;
}

// FNV-1a's low bits only ever see the characters' low bits; mixed down, they can pick a slot.
std::uint64_t Mixed(std::uint64_t hash) {
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    return hash ^ (hash >> 32);
}

// A path's hash, the same for paths that are SamePath: over the compared characters (FNV-1a), for a URL
// over its text.
std::uint64_t SamePathHash(std::wstring_view path) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    if (IsUrl(path)) {
        for (wchar_t c : path) hash = (hash ^ static_cast<std::uint32_t>(c)) * 0x100000001B3ull;
        return Mixed(hash);
    }
    const std::uint16_t* table = UpcaseTable();
    for (wchar_t c : path) hash = (hash ^ static_cast<std::uint32_t>(FoldPathChar(table, c))) * 0x100000001B3ull;
    return Mixed(hash);
}

}  // namespace

wchar_t FileNameUpcase(wchar_t c) { return Upcase(UpcaseTable(), c); }

bool IsUrl(std::wstring_view path) {
    if (path.empty() || !IsAsciiLetter(path[0])) return false;
    std::size_t i = 1;
    while (i < path.size() &&
           (IsAsciiLetter(path[i]) || IsDigit(path[i]) || path[i] == L'+' || path[i] == L'-' || path[i] == L'.'))
        ++i;
    return i >= 2 && path.substr(i, 3) == L"://";
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    const bool url = IsUrl(a);
    if (url != IsUrl(b)) return false;
    if (url) return a == b;
    const std::uint16_t* table = UpcaseTable();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldPathChar(table, a[i]) != FoldPathChar(table, b[i])) return false;
    }
    return true;
}

int CompareNatural(std::wstring_view a, std::wstring_view b) {
    const std::uint16_t* table = UpcaseTable();
    int zeros = 0;  // the first difference in leading zeros, deciding only when nothing else does
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const DigitRun x = ReadDigitRun(a, i);
            const DigitRun y = ReadDigitRun(b, j);
            const std::size_t xLength = x.end - x.numberBegin;
            const std::size_t yLength = y.end - y.numberBegin;
            if (xLength != yLength) return xLength < yLength ? -1 : 1;
            const int digits = a.substr(x.numberBegin, xLength).compare(b.substr(y.numberBegin, yLength));
            if (digits != 0) return digits < 0 ? -1 : 1;
            const std::size_t xZeros = x.numberBegin - i;
            const std::size_t yZeros = y.numberBegin - j;
            if (zeros == 0 && xZeros != yZeros) zeros = xZeros < yZeros ? -1 : 1;
            i = x.end;
            j = y.end;
            continue;
        }
        const wchar_t x = NaturalChar(table, a[i++]);
        const wchar_t y = NaturalChar(table, b[j++]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return zeros;
}

// A hash set of the positions seen, open and probed in turn, each slot with 32 more bits of its path's
// hash so that most probes end without reading the text. At a million songs this takes half the time of
// std::unordered_set of the same paths with the same hash and comparison, which allocates a node per song
// (docs/performance.md, Arrange).
std::vector<std::uint32_t> KeptWithoutDuplicates(const SongStore& songs) {
    struct Seen {
        std::uint32_t tag;
        std::uint32_t position;  // one past the song's position; 0 while the slot is free
    };
    std::size_t slots = 16;
    while (slots < songs.Size() * 2) slots *= 2;
    std::vector<Seen> seen(slots, Seen{0, 0});
    std::vector<std::uint32_t> kept;
    kept.reserve(songs.Size());
    for (std::size_t i = 0; i < songs.Size(); ++i) {
        const std::wstring_view path = songs.Path(i);
        const std::uint64_t hash = SamePathHash(path);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        std::size_t slot = static_cast<std::size_t>(hash) & (slots - 1);
        while (seen[slot].position != 0 &&
               (seen[slot].tag != tag || !SamePath(songs.Path(seen[slot].position - 1), path)))
            slot = (slot + 1) & (slots - 1);
        if (seen[slot].position != 0) continue;
        seen[slot] = {tag, static_cast<std::uint32_t>(i + 1)};
        kept.push_back(static_cast<std::uint32_t>(i));
    }
    return kept;
}

std::vector<std::uint32_t> SortedByTitle(const SongStore& songs) {
    return SortedNaturally(songs.Size(), [&songs](std::size_t i) { return songs.Title(i); });
}

std::vector<std::uint32_t> SortedByPath(const SongStore& songs) {
    return SortedNaturally(songs.Size(), [&songs](std::size_t i) { return songs.Path(i); });
}

std::vector<std::uint32_t> Reversed(std::size_t songs) {
    std::vector<std::uint32_t> order(songs);
    for (std::size_t i = 0; i < songs; ++i) order[i] = static_cast<std::uint32_t>(songs - 1 - i);
    return order;
}

// std::mt19937_64 gives the same numbers everywhere; std::uniform_int_distribution does not, so the draw
// below 'bound' is our own: the top of the engine's range that would favour small numbers is drawn again.
namespace {

// The high and low halves of the 128-bit product.
std::uint64_t MultiplyHigh(std::uint64_t a, std::uint64_t b, std::uint64_t& low) {
#if defined(_MSC_VER) && !defined(__clang__)
    std::uint64_t high = 0;
    low = _umul128(a, b, &high);
    return high;
#else
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    low = static_cast<std::uint64_t>(product);
    return static_cast<std::uint64_t>(product >> 64);
#endif
}

}  // namespace

// The draw scaled by a multiplication, and the few draws that would favour some numbers drawn again
// (Lemire's method): a division only when the low half falls below bound, where a draw and two divisions
// each were half of Shuffle's time on a million songs.
std::uint64_t DrawBelow(std::mt19937_64& engine, std::uint64_t bound) {
    std::uint64_t low = 0;
    std::uint64_t high = MultiplyHigh(engine(), bound, low);
    if (low < bound) {
        const std::uint64_t threshold = (0 - bound) % bound;  // 2^64 mod bound
        while (low < threshold) high = MultiplyHigh(engine(), bound, low);
    }
    return high;
}

std::vector<std::uint32_t> Shuffled(std::size_t songs, std::uint64_t seed) {
    std::vector<std::uint32_t> order(songs);
    for (std::size_t i = 0; i < songs; ++i) order[i] = static_cast<std::uint32_t>(i);
    ShuffleSwaps(songs, seed, [&order](std::size_t a, std::size_t b) { std::swap(order[a], order[b]); });
    return order;
}

PathKind KindOfPath(std::wstring_view path) {
    if (IsUrl(path)) return PathKind::Url;
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return PathKind::LocalFile;
    // "\\?\" and "\\.\" name a device or, after "UNC\", a share.
    if (path.size() >= 4 && (path[2] == L'?' || path[2] == L'.') && IsSeparator(path[3])) {
        const std::wstring_view rest = path.substr(4);
        const bool unc = rest.size() >= 4 && FileNameUpcase(rest[0]) == L'U' && FileNameUpcase(rest[1]) == L'N' &&
                         FileNameUpcase(rest[2]) == L'C' && IsSeparator(rest[3]);
        return unc ? PathKind::NetworkFile : PathKind::LocalFile;
    }
    return PathKind::NetworkFile;
}

std::wstring_view VolumeOf(std::wstring_view path) {
    if (IsUrl(path)) return {};
    const auto drive = [](std::wstring_view text) {
        return text.size() >= 3 && IsAsciiLetter(text[0]) && text[1] == L':' && IsSeparator(text[2]);
    };
    // Up to and with the separator after the share's name, from where the server's name begins.
    const auto share = [&path](std::size_t server) -> std::wstring_view {
        std::size_t end = server;
        for (int part = 0; part < 2 && end < path.size(); ++part) {
            while (end < path.size() && !IsSeparator(path[end])) ++end;
            if (end < path.size()) ++end;
        }
        return path.substr(0, end);
    };
    if (drive(path)) return path.substr(0, 3);
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return {};
    if (KindOfPath(path) == PathKind::LocalFile) return drive(path.substr(4)) ? path.substr(0, 7) : std::wstring_view();
    return share(path.size() >= 4 && (path[2] == L'?' || path[2] == L'.') ? 8 : 2);
}

std::vector<std::uint32_t> FilesToCheck(const SongStore& songs) {
    std::vector<std::uint32_t> positions;
    for (std::size_t i = 0; i < songs.Size(); ++i) {
        if (!IsUrl(songs.Path(i))) positions.push_back(static_cast<std::uint32_t>(i));
    }
    return positions;
}

std::vector<std::uint32_t> KeptAfterFileCheck(const SongStore& now, const SongStore& checked,
                                              std::span<const std::uint32_t> positions,
                                              std::span<const FileCheck> results) {
    std::unordered_set<std::wstring_view> missing;
    for (std::size_t i = 0; i < positions.size() && i < results.size(); ++i) {
        if (results[i] == FileCheck::Missing && !IsUrl(checked.Path(positions[i])))
            missing.insert(checked.Path(positions[i]));
    }
    std::vector<std::uint32_t> kept;
    kept.reserve(now.Size());
    for (std::size_t i = 0; i < now.Size(); ++i) {
        if (missing.empty() || !missing.contains(now.Path(i))) kept.push_back(static_cast<std::uint32_t>(i));
    }
    return kept;
}

}  // namespace veltra
