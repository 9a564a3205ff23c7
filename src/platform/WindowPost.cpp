#include "platform/WindowPost.h"

#include <windows.h>

namespace veltra::platform {

bool PostToWindow(void* window, unsigned message) {
    return PostMessageW(static_cast<HWND>(window), message, 0, 0) != FALSE;
}

}  // namespace veltra::platform
