#pragma once

// Real files for the reader's Windows tests: a fresh folder per test, bytes in and out, and a recorder for
// the messages the writer shows.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"

namespace veltra::test {

// A new empty folder under the temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // With its trailing backslash.
    const std::wstring& Path() const { return path_; }
    // A subfolder, created, with its trailing backslash.
    std::wstring Folder(const std::wstring& name) const;

private:
    std::wstring path_;
};

void WriteBytes(const std::wstring& path, std::string_view bytes);
std::string ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);

class MessageRecorder final : public MessageSink {
public:
    void ShowMessage(std::wstring_view text, MessageIcon) override { shown.emplace_back(text); }
    std::vector<std::wstring> shown;
};

}  // namespace veltra::test
