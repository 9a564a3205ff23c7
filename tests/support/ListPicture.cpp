/*
 * Captures screen pixels and builds the expected scroll bar as an equal row-by-row array, so the
 * two can be compared by index. KnownBar supplies the measures, WithThumbAt places the thumb, and
 * BarPicture paints the result. ThumbSeen can find the thumb's rows in a captured picture, and
 * DifferingPixels counts mismatches between two pictures.
 */
#include "support/ListPicture.h"

#include <algorithm>
#include <cstdio>

#include "support/KnownPixels.h"

namespace veltra::test {

std::vector<COLORREF> ScreenPixels(const RECT& screen) {
    const int width = screen.right - screen.left, height = screen.bottom - screen.top;
    std::vector<COLORREF> pixels;
    // An empty or inverted rectangle gives an empty result before any GDI object is created.
    if (width <= 0 || height <= 0) return pixels;
    HDC screenDc = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screenDc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screenDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screenDc, screen.left, screen.top, SRCCOPY);
    // GDI may batch drawing calls, so the copy has to be finished before the bitmap's memory is
    // read directly.
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    pixels.reserve(static_cast<std::size_t>(width) * height);
    // Rows of 32-bit pixels have no padding, so one index runs through the whole picture. RGB
    // reorders the channels, since RGBQUAD stores blue first and COLORREF keeps red in the low
    // byte.
    for (int i = 0; i < width * height; ++i)
        pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    // The bitmap must be out of the device context before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screenDc);
    return pixels;
}

RECT BarPlace(int dpi, LONG listHeight) {
    const app::Box list = app::kPlNames;
    const LONG top = KnownEdge(list.top, dpi);
    // Left and right are looked up separately, so the width is the distance between two known
    // pixels and not a scaled bar width. The bottom follows the given height instead of the table.
    return {KnownEdge(list.left + list.width - app::kBarWidth, dpi), top, KnownEdge(list.left + list.width, dpi),
            top + listHeight};
}

BarShape KnownBar(int dpi, int height) {
    // Worked out by hand from the bar's measures in layout units (12 wide, arrows 12 tall, thumb at least 24,
    // inset 2) and the known edges: the width is the list's right edge less the bar's left one (249 and 237
    // units: 311 - 296 = 15 pixels at 120 DPI, 374 - 356 = 18 at 144), a triangle a third of the width tall
    // (4, 5, 6, 8 rows), centred in its button ((12 - 4) / 2 = 4 ...), from a point of two pixels on an
    // even width and one on an odd width.
    struct Row {
        int dpi;
        BarShape shape;
    };
    // clang-format off
    static const Row kBars[] = {
        {96, {.width = 12, .arrow = 12, .glyphTop = 4, .glyphRows = 4, .pointLeft = 5, .pointRight = 6, .inset = 2,
              .minThumb = 24}},
        {120, {.width = 15, .arrow = 15, .glyphTop = 5, .glyphRows = 5, .pointLeft = 7, .pointRight = 7, .inset = 3,
               .minThumb = 30}},
        {144, {.width = 18, .arrow = 18, .glyphTop = 6, .glyphRows = 6, .pointLeft = 8, .pointRight = 9, .inset = 3,
               .minThumb = 36}},
        {192, {.width = 24, .arrow = 24, .glyphTop = 8, .glyphRows = 8, .pointLeft = 11, .pointRight = 12, .inset = 4,
               .minThumb = 48}},
    };
    // clang-format on
    for (const Row& row : kBars) {
        if (row.dpi != dpi) continue;
        BarShape shape = row.shape;
        shape.height = height;
        return shape;
    }
    // A DPI without a row gives an all-zero shape, height included, for which BarPicture returns
    // an empty picture.
    return {};
}

BarShape WithThumbAt(BarShape shape, int thumbTop) {
    shape.thumbTop = thumbTop;
    shape.thumbBottom = thumbTop + shape.minThumb;
    return shape;
}

// Paints in layers, each over the one before: track, thumb, arrow buttons, triangles. A thumb
// reaching into a button's rows is therefore covered by the button.
std::vector<COLORREF> BarPicture(const BarShape& shape, const app::ListColours& colours) {
    const int width = shape.width, height = shape.height;
    std::vector<COLORREF> picture(static_cast<std::size_t>(std::max(0, width * height)), colours.track);
    // Right and bottom are exclusive, and clipping to the picture keeps the index in range for a
    // list too short for its bar.
    const auto fill = [&](int left, int top, int right, int bottom, COLORREF colour) {
        for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(width, right); ++x) picture[y * width + x] = colour;
    };
    fill(shape.inset, shape.thumbTop, width - shape.inset, shape.thumbBottom, colours.thumb);
    const int lower = height - shape.arrow;
    fill(0, 0, width, shape.arrow, colours.arrowButton);
    fill(0, lower, width, height, colours.arrowButton);
    for (int i = 0; i < shape.glyphRows; ++i) {
        const int up = shape.glyphTop + i;
        // Mirrors the upper triangle. At 96 DPI and height 100, lower is 88, so the point lies on
        // row 95 and the base on row 92, against rows 4 and 7 above. The rows are 2, 4, 6 and 8
        // pixels wide.
        const int down = lower + shape.arrow - 1 - shape.glyphTop - i;
        fill(shape.pointLeft - i, up, shape.pointRight + i + 1, up + 1, colours.arrowGlyph);
        fill(shape.pointLeft - i, down, shape.pointRight + i + 1, down + 1, colours.arrowGlyph);
    }
    return picture;
}

std::pair<int, int> ThumbSeen(const std::vector<COLORREF>& seen, const BarShape& shape, COLORREF thumb) {
    const int middle = shape.width / 2;
    int top = -1, bottom = 0;
    // The size check ends the scan early when the picture holds fewer rows than the shape.
    for (int y = shape.arrow;
         y < shape.height - shape.arrow && static_cast<std::size_t>(y * shape.width + middle) < seen.size(); ++y) {
        if (seen[y * shape.width + middle] != thumb) continue;
        if (top < 0) top = y;
        // Moves on with every matching row, so rows of another colour inside the thumb do not
        // split the range.
        bottom = y + 1;
    }
    return top < 0 ? std::pair{0, 0} : std::pair{top, bottom};
}

int GreyPixels(const RECT& screen) {
    int grey = 0;
    // Tests each channel alone, without requiring them to be equal; smoothed edge pixels darker
    // than 100 are not counted.
    const auto mid = [](int v) { return v >= 100 && v <= 150; };
    for (const COLORREF c : ScreenPixels(screen)) {
        if (mid(GetRValue(c)) && mid(GetGValue(c)) && mid(GetBValue(c))) ++grey;
    }
    return grey;
}

int DifferingPixels(const std::vector<COLORREF>& seen, const std::vector<COLORREF>& expected, int width,
                    std::string* firstPlaces) {
    // Pictures of different sizes cannot be matched by index, so the larger size is returned,
    // which is never 0.
    if (seen.size() != expected.size()) return static_cast<int>(std::max(seen.size(), expected.size()));
    int differ = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] == expected[i]) continue;
        // The increment sits in the condition and runs only when places are wanted; the branch
        // below counts otherwise. With seven differences, five are named and 7 is returned.
        if (firstPlaces && ++differ <= 5) {
            char place[96];
            // COLORREF prints as blue, green, red, so pure red reads 0000ff.
            std::snprintf(place, sizeof(place), " (%d,%d) %06lx not %06lx", static_cast<int>(i % width),
                          static_cast<int>(i / width), seen[i], expected[i]);
            *firstPlaces += place;
        } else if (!firstPlaces) {
            ++differ;
        }
    }
    return differ;
}

}  // namespace veltra::test
