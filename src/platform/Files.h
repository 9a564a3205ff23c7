#pragma once

#include <string>
#include <string_view>

namespace veltra::platform {

// The folder that holds the program's executable, with its trailing backslash.
std::wstring ProgramFolder();

// Makes the program's folder the process's current folder. A process's current folder is held open, so
// the user could not rename, remove or eject a folder of their own while it was the current one.
void EnterProgramFolder();

// Puts the process's current folder back as it was when made: the Open dialog makes the folder of the
// chosen file the current one, whatever OFN_NOCHANGEDIR says.
class CurrentFolderKept {
public:
    CurrentFolderKept();
    ~CurrentFolderKept();
    CurrentFolderKept(const CurrentFolderKept&) = delete;
    CurrentFolderKept& operator=(const CurrentFolderKept&) = delete;

private:
    std::wstring folder_;
};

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
