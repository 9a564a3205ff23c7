/*
 * Converts between a list's scroll position, counted in rows, and pixels along a scroll bar with
 * an arrow at each end. ThumbFor places the thumb for the current top row and TopForThumb goes
 * back from a dragged thumb to a row, both using the same travel, the track less the thumb. PartAt
 * tells which part a pixel hits, and TopAfter turns that part into the new top row.
 */
#include "playlist/ScrollPlace.h"

#include <algorithm>
#include <cstdint>

namespace veltra {

namespace {

int TrackLength(const BarLength& bar) { return std::max(0, bar.length - 2 * bar.arrow); }

int ThumbLength(const ScrollRows& rows, const BarLength& bar) {
    const int track = TrackLength(bar);
    // The thumb fills the track when all rows fit; this also keeps the division below from a zero
    // count.
    if (rows.count == 0 || rows.page >= rows.count) return track;
    // 64 bits: a million rows times a track of thousands of pixels.
    const auto share = static_cast<int>(static_cast<std::uint64_t>(track) * rows.page / rows.count);
    // With a track of 100, 10 of 1000 rows give a share of 1, so minThumb takes over, but never
    // beyond the track.
    return std::min(track, std::max(share, bar.minThumb));
}

// a * b / c rounded to the nearest, without overflow for the sizes a list has.
std::uint64_t Scaled(std::uint64_t a, std::uint64_t b, std::uint64_t c) { return c == 0 ? 0 : (a * b + c / 2) / c; }

}  // namespace

ThumbPlace ThumbFor(const ScrollRows& rows, const BarLength& bar) {
    const int track = TrackLength(bar);
    if (track <= 0) return {bar.arrow, bar.arrow};
    const int thumb = ThumbLength(rows, bar);
    const int travel = track - thumb;
    const std::size_t last = LastTop(rows);
    const std::size_t top = std::min(rows.top, last);
    const int offset = static_cast<int>(Scaled(static_cast<std::uint64_t>(travel), top, last));
    return {bar.arrow + offset, bar.arrow + offset + thumb};
}

std::size_t TopForThumb(int thumbTop, const ScrollRows& rows, const BarLength& bar) {
    const int travel = TrackLength(bar) - ThumbLength(rows, bar);
    // Nowhere to drag to; returning here also keeps the divisor below positive.
    if (travel <= 0) return 0;
    const int offset = std::clamp(thumbTop - bar.arrow, 0, travel);
    return static_cast<std::size_t>(Scaled(static_cast<std::uint64_t>(offset), LastTop(rows), travel));
}

BarPart PartAt(int at, const ScrollRows& rows, const BarLength& bar) {
    if (at < 0 || at >= bar.length) return BarPart::None;
    // Tested first, so where the arrows overlap in a very short bar, the up arrow wins.
    if (at < bar.arrow) return BarPart::LineUp;
    if (at >= bar.length - bar.arrow) return BarPart::LineDown;
    const ThumbPlace thumb = ThumbFor(rows, bar);
    if (at < thumb.top) return BarPart::PageUp;
    if (at >= thumb.bottom) return BarPart::PageDown;
    return BarPart::Thumb;
}

std::size_t TopAfter(BarPart part, const ScrollRows& rows) {
    const std::size_t last = LastTop(rows);
    const std::size_t top = std::min(rows.top, last);
    // A page of 0 rows still moves by one.
    const std::size_t page = std::max<std::size_t>(rows.page, 1);
    switch (part) {
    case BarPart::LineUp:
        return top > 0 ? top - 1 : 0;
    case BarPart::LineDown:
        return std::min(top + 1, last);
    case BarPart::PageUp:
        return top > page ? top - page : 0;
    case BarPart::PageDown:
        return std::min(top + page, last);
    default:
        return top;
    }
}

}  // namespace veltra
