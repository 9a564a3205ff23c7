#include "platform/MessageBoxSink.h"

#include <windows.h>

#include <string>

namespace veltra::platform {

void MessageBoxSink::ShowMessage(std::wstring_view text, MessageIcon icon) {
    const std::wstring message(text);
    const UINT style = MB_OK | (icon == MessageIcon::Information ? MB_ICONINFORMATION : 0u);
    MessageBoxW(owner_, message.c_str(), kAppTitle, style);
}

}  // namespace veltra::platform
