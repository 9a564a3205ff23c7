#include "Skin.h"

#include <iterator>
#include <utility>

#include "Resources.h"

namespace veltra::app {

namespace {

constexpr SkinScale kSkinScales[] = {
    {96, IDR_SKIN, IDC_APP_CURSOR},          {120, IDR_SKIN_125, IDC_APP_CURSOR_125},
    {144, IDR_SKIN_150, IDC_APP_CURSOR_150}, {168, IDR_SKIN_175, IDC_APP_CURSOR_175},
    {192, IDR_SKIN_200, IDC_APP_CURSOR_200}, {240, IDR_SKIN_250, IDC_APP_CURSOR_250},
};

// The picture at width x height: a copy when it has that size, else scaled with HALFTONE, which averages
// the source pixels under each target pixel (a plain StretchBlt drops rows and columns of the buttons'
// outlines).
platform::Picture Fit(platform::Picture source, int width, int height) {
    if (!source.bitmap || (source.size.cx == width && source.size.cy == height)) return source;
    platform::WindowDc screen(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    platform::Picture fitted;
    fitted.bitmap.reset(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!fitted.bitmap) return source;
    fitted.size = {width, height};
    platform::UniqueMemoryDc from(CreateCompatibleDC(screen.get()));
    platform::UniqueMemoryDc to(CreateCompatibleDC(screen.get()));
    {
        platform::SelectedObject fromPicture(from.get(), source.bitmap.get());
        platform::SelectedObject toPicture(to.get(), fitted.bitmap.get());
        SetStretchBltMode(to.get(), HALFTONE);
        SetBrushOrgEx(to.get(), 0, 0, nullptr);
        StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, source.size.cx, source.size.cy, SRCCOPY);
    }
    return fitted;
}

platform::UniqueIcon LoadIconSized(HINSTANCE instance, int size) {
    return platform::UniqueIcon(
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, size, size, 0)));
}

}  // namespace

const SkinScale& SkinScaleFor(const Dpi& dpi) {
    for (const SkinScale& scale : kSkinScales) {
        if (scale.dpi >= dpi.Value()) return scale;
    }
    return kSkinScales[std::size(kSkinScales) - 1];
}

void Skin::Load(HINSTANCE instance, const Dpi& dpi, HWND window) {
    const SkinScale& scale = SkinScaleFor(dpi);
    picture_ =
        Fit(platform::LoadPictureResource(instance, scale.skinId), dpi.Scale(kSkinWidth), dpi.Scale(kSkinHeight));
    // Shared: loaded once per scale and kept by the system for the rest of the run.
    const int cursorSize = 32 * scale.dpi / 96;
    if (HANDLE cursor =
            LoadImageW(instance, MAKEINTRESOURCEW(scale.cursorId), IMAGE_CURSOR, cursorSize, cursorSize, LR_SHARED)) {
        cursor_ = static_cast<HCURSOR>(cursor);
    }
    platform::UniqueIcon big = LoadIconSized(instance, dpi.Scale(32));
    platform::UniqueIcon little = LoadIconSized(instance, dpi.Scale(16));
    // The window keeps the icons it was given until it has the new ones.
    if (big) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    if (little) SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little.get()));
    if (big) bigIcon_ = std::move(big);
    if (little) smallIcon_ = std::move(little);
}

bool Skin::Paint(HDC dc) const {
    if (!picture_.bitmap) return false;
    platform::UniqueMemoryDc memory(CreateCompatibleDC(dc));
    platform::SelectedObject picture(memory.get(), picture_.bitmap.get());
    return BitBlt(dc, 0, 0, picture_.size.cx, picture_.size.cy, memory.get(), 0, 0, SRCCOPY) != FALSE;
}

}  // namespace veltra::app
