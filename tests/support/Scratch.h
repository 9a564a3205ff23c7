#pragma once

// A fresh folder under the temporary folder, removed with everything below it at the end.

#include <string>

namespace veltra::test {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder with its trailing backslash; empty when no folder could be made.
    const std::wstring& Path() const { return path_; }
    // Creates a folder (and its parents) below this one; any length of path. With its trailing backslash.
    std::wstring Folder(const std::wstring& relative) const;
    // Creates a file below this one (its folders too) holding content; its path.
    std::wstring File(const std::wstring& relative, const std::string& content = "x") const;

private:
    std::wstring path_;
};

// Removes a folder (with its trailing backslash) and everything below it, read-only files included; links
// are removed, never followed. Under Wine the Unix side removes it, which also takes what Windows calls
// cannot name.
void RemoveTree(const std::wstring& folder);

}  // namespace veltra::test
