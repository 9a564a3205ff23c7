#pragma once

// A window crosses the folders as the HWND it is, declared as <windows.h> declares it, so code that
// never includes <windows.h> still passes a window and cannot pass any other handle or pointer by mistake.
struct HWND__;

namespace veltra {

using WindowHandle = HWND__*;

}  // namespace veltra
