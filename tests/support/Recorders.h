#pragma once

// Recorders that stand in for the program's window where the code under test reports to it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"

namespace veltra::test {

// Keeps every message the code would have shown, with its icon, in order.
class MessageRecorder final : public MessageSink {
public:
    void ShowMessage(std::wstring_view text, MessageIcon icon) override {
        shown.emplace_back(text);
        icons.push_back(icon);
    }
    std::vector<std::wstring> shown;
    std::vector<MessageIcon> icons;
};

}  // namespace veltra::test
