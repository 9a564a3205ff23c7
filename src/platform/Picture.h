#pragma once

// Pictures embedded in the program as bitmaps, ready for GDI to draw.

#include <windows.h>

#include "platform/Handles.h"

namespace veltra::platform {

struct Picture {
    UniqueBitmap bitmap;  // a DIB section
    SIZE size{};
};

// The bitmap resource `id`, as a DIB section so that it keeps its colours on any display. Empty when the
// resource is missing.
Picture LoadPictureResource(HINSTANCE instance, int id);

}  // namespace veltra::platform
