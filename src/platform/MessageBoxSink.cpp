/*
 * Shows modal boxes through MessageBoxW, which needs null-terminated text, so each string_view is
 * first copied into a wstring.
 */
#include "platform/MessageBoxSink.h"

#include <windows.h>

#include <string>

namespace veltra::platform {

void MessageBoxSink::ShowMessage(std::wstring_view text, MessageIcon icon) {
    const std::wstring message(text);
    const UINT style = MB_OK | (icon == MessageIcon::Information ? MB_ICONINFORMATION : 0u);
    MessageBoxW(owner_, message.c_str(), kAppTitle, style);
}

bool MessageBoxSink::AskYesNo(std::wstring_view question) {
    const std::wstring text(question);
    // Any other result, even 0 for a box that failed, counts as No.
    return MessageBoxW(static_cast<HWND>(owner_), text.c_str(), kAppTitle, MB_YESNO | MB_ICONWARNING) == IDYES;
}

}  // namespace veltra::platform
