/*
 * Loads a bitmap resource and measures it with GetObjectW; a failed load or an unusable size gives
 * an empty Picture.
 */
#include "platform/Picture.h"

namespace veltra::platform {

Picture LoadPictureResource(HINSTANCE instance, int id) {
    Picture picture;
    picture.bitmap.reset(
        static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!picture.bitmap) return {};
    BITMAP facts{};
    if (!GetObjectW(picture.bitmap.get(), sizeof facts, &facts) || facts.bmWidth <= 0 || facts.bmHeight == 0) return {};
    // The stored height is always positive: -32 becomes 32.
    picture.size = {facts.bmWidth, facts.bmHeight < 0 ? -facts.bmHeight : facts.bmHeight};
    return picture;
}

}  // namespace veltra::platform
