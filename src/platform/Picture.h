#pragma once

// Pictures embedded in the program, decoded once into a bitmap that GDI can draw.

#include <windows.h>

#include "platform/Handles.h"

namespace veltra::platform {

struct Picture {
    UniqueBitmap bitmap;  // a 32-bit top-down DIB section
    SIZE size{};
};

// Decodes a picture (JPEG, PNG, BMP: whatever the system's imaging component reads) held in an RCDATA
// resource. Empty when the resource is missing or cannot be decoded. COM must be initialised.
Picture LoadPictureResource(HINSTANCE instance, int id);

}  // namespace veltra::platform
