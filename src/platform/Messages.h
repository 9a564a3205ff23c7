#pragma once

#include <string_view>

namespace veltra {

inline constexpr wchar_t kAppTitle[] = L"VELTRA Mp3 Playlist";

enum class MessageIcon { None, Information };

// Modal message boxes titled with the program's name, OK button only. Tests substitute a recorder.
class MessageSink {
public:
    virtual void ShowMessage(std::wstring_view text, MessageIcon icon) = 0;

protected:
    ~MessageSink() = default;
};

}  // namespace veltra
