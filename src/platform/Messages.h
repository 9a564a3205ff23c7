#pragma once

#include <string_view>

namespace veltra {

inline constexpr wchar_t kAppTitle[] = L"VELTRA Mp3 Playlist";

enum class MessageIcon { None, Information };

// Modal message boxes titled with the program's name. Tests substitute a recorder.
class MessageSink {
public:
    // OK button only.
    virtual void ShowMessage(std::wstring_view text, MessageIcon icon) = 0;
    // Yes and No buttons; true for Yes. A sink that can only show messages shows the question and takes
    // it as No, which does nothing.
    virtual bool AskYesNo(std::wstring_view question) {
        ShowMessage(question, MessageIcon::None);
        return false;
    }

protected:
    ~MessageSink() = default;
};

}  // namespace veltra
