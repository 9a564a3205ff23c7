#pragma once

namespace veltra::platform {

// Posts a message without parameters to a window (an HWND) from any thread. False when it was not
// queued (the window is gone).
bool PostToWindow(void* window, unsigned message);

}  // namespace veltra::platform
