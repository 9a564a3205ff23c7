#include "support/ListPicture.h"

#include <algorithm>
#include <cstdio>

namespace veltra::test {

std::vector<COLORREF> ScreenPixels(const RECT& screen) {
    const int width = screen.right - screen.left, height = screen.bottom - screen.top;
    std::vector<COLORREF> pixels;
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
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int i = 0; i < width * height; ++i)
        pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screenDc);
    return pixels;
}

LONG EdgeAt(LONG units, int dpi) { return (2 * units * dpi + 96) / 192; }

RECT BarPlace(int dpi, LONG listHeight) {
    const app::Box list = app::kPlNames;
    const LONG right = EdgeAt(list.left + list.width, dpi);
    return {EdgeAt(list.left + list.width - app::kBarWidth, dpi), EdgeAt(list.top, dpi), right,
            EdgeAt(list.top, dpi) + listHeight};
}

std::vector<COLORREF> BarPicture(int width, int height, int dpi, const ScrollRows& rows,
                                 const app::ListColours& colours) {
    std::vector<COLORREF> picture(static_cast<std::size_t>(width) * height, colours.track);
    const auto fill = [&](int left, int top, int right, int bottom, COLORREF colour) {
        for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(width, right); ++x) picture[y * width + x] = colour;
    };
    const int arrow = std::min<int>(EdgeAt(app::kBarArrowHeight, dpi), height / 2);
    const int inset = EdgeAt(app::kBarThumbInset, dpi);
    const BarLength bar{height, arrow, static_cast<int>(EdgeAt(app::kBarMinThumb, dpi))};
    const ThumbPlace thumb = ThumbFor(rows, bar);
    fill(inset, thumb.top, width - inset, thumb.bottom, colours.thumb);
    const auto arrowBox = [&](int top, bool up) {
        fill(0, top, width, top + arrow, colours.arrowButton);
        const int glyphRows = std::max(2, (width + 1) / 3);
        const int left = (width - 1) / 2, right = width / 2;
        const int glyphTop = top + (arrow - glyphRows) / 2;
        for (int i = 0; i < glyphRows; ++i) {
            const int y = up ? glyphTop + i : glyphTop + glyphRows - 1 - i;
            fill(left - i, y, right + i + 1, y + 1, colours.arrowGlyph);
        }
    };
    arrowBox(0, true);
    arrowBox(height - arrow, false);
    return picture;
}

int DifferingPixels(const std::vector<COLORREF>& seen, const std::vector<COLORREF>& expected, int width,
                    std::string* firstPlaces) {
    if (seen.size() != expected.size()) return static_cast<int>(std::max(seen.size(), expected.size()));
    int differ = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] == expected[i]) continue;
        if (firstPlaces && ++differ <= 5) {
            char place[96];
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
