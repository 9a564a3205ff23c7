/*
 * Builds the display texts for lengths, counts and titles. Both totals go through CountAndTime,
 * which joins CountText and LengthText; only their nouns differ.
 */
#include "tags/TagTexts.h"

namespace veltra {
namespace {

// The value must be below 100; LengthText passes remainders of 60.
void AppendTwoDigits(std::wstring& text, std::uint64_t value) {
    text += static_cast<wchar_t>(L'0' + value / 10);
    text += static_cast<wchar_t>(L'0' + value % 10);
}

std::wstring CountAndTime(const ListTime& time, std::wstring_view one, std::wstring_view many) {
    std::wstring text = CountText(time.songs);
    text += L' ';
    text += time.songs == 1 ? one : many;
    // Without a known length there is no time and no "+", even while songs are pending.
    if (time.withLength == 0) return text;
    text += L", ";
    text += LengthText(time.knownMs);
    if (time.pending > 0) text += L'+';
    return text;
}

}  // namespace

std::wstring LengthText(std::uint64_t milliseconds) {
    const std::uint64_t seconds = milliseconds / 1000;
    const std::uint64_t hours = seconds / 3600;
    // For 3723000 ms, seconds is 3723 and hours 1; 3723 / 60 is 62, leaving 2 minutes, and 3
    // seconds remain: "1:02:03".
    const std::uint64_t minutes = seconds / 60 % 60;
    std::wstring text;
    if (hours > 0) {
        text = std::to_wstring(hours) + L':';
        AppendTwoDigits(text, minutes);
    } else {
        text = std::to_wstring(minutes);
    }
    text += L':';
    AppendTwoDigits(text, seconds % 60);
    return text;
}

std::wstring CountText(std::size_t count) {
    std::wstring digits = std::to_wstring(count);
    // Works from the right, so positions still to come do not shift: 1234567 becomes 1234,567,
    // then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, L',');
    return digits;
}

std::wstring ListTimeText(const ListTime& time) { return CountAndTime(time, L"song", L"songs"); }

std::wstring SelectionTimeText(const ListTime& time) { return CountAndTime(time, L"song selected", L"songs selected"); }

std::wstring TitleFromTags(std::wstring_view artist, std::wstring_view title, std::wstring_view described) {
    // The title decides first: an artist without a title still gives described.
    if (title.empty()) return std::wstring(described);
    if (artist.empty()) return std::wstring(title);
    std::wstring text(artist);
    text += L" - ";
    text += title;
    return text;
}

}  // namespace veltra
