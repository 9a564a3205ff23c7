#pragma once

// A fresh folder under the temporary folder for each test, removed with everything in it afterwards.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace veltra::reliability {

void RemoveTree(const std::wstring& folder);  // folder ends with a backslash
std::string ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
// Names in a folder (ending with a backslash), without "." and "..".
std::vector<std::wstring> FilesIn(const std::wstring& folder);

class ScratchFolder : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { RemoveTree(folder_); }

    std::string Read(const std::wstring& path) { return ReadBytes(path); }
    // Names in the folder, without "." and "..".
    std::vector<std::wstring> FilesInFolder() const { return FilesIn(folder_); }

    std::wstring folder_;
};

}  // namespace veltra::reliability
