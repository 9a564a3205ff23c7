#pragma once

#include <string>
#include <string_view>

namespace veltra::platform {

// The folder that holds the program's executable, with its trailing backslash.
std::wstring ProgramFolder();

// Reads a whole file. False when it cannot be opened or read; the file is never left open.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// Replaces the file's content with the bytes without ever leaving a half-written target: the bytes go to
// a temporary file beside it, which then replaces the target in one step. When the target is held open
// by another program and cannot be replaced, it is rewritten in place. False when neither worked; the
// previous content is then still whole.
bool ReplaceFileContents(const std::wstring& path, std::string_view bytes);

// The short (8.3) form of an existing path, or empty when it has none or does not exist.
std::wstring ShortPath(const std::wstring& path);

}  // namespace veltra::platform
