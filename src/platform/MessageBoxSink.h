#pragma once

#include "platform/Messages.h"
#include "platform/WindowHandle.h"

namespace veltra::platform {

// The program's message boxes: modal to the window, titled with the program's name.
class MessageBoxSink final : public MessageSink {
public:
    // owner: the HWND the boxes are modal to (may be null until the window exists).
    explicit MessageBoxSink(WindowHandle owner = nullptr) : owner_(owner) {}
    void SetOwner(WindowHandle owner) { owner_ = owner; }

    void ShowMessage(std::wstring_view text, MessageIcon icon) override;
    bool AskYesNo(std::wstring_view question) override;

private:
    WindowHandle owner_;
};

}  // namespace veltra::platform
