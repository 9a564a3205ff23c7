/*
 * Gives a test a folder of its own on disk and reads and writes raw bytes there, with no line end
 * conversion. The folder lasts as long as the object that made it.
 */
#include "TestFiles.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace veltra::test {

TempFolder::TempFolder() {
    static unsigned counter = 0;
    const std::filesystem::path root = std::filesystem::temp_directory_path();
    for (;;) {
        const auto candidate =
            root / (L"veltra-reader-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
        // False means that the name is taken, for instance by a folder left from an earlier run
        // with the same process id, so the next number is tried. Other errors throw.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate.wstring() + L"\\";
            return;
        }
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code is used because an exception must not leave a destructor.
    std::filesystem::remove_all(std::filesystem::path(path_), ignored);
}

std::wstring TempFolder::Folder(const std::wstring& name) const {
    std::filesystem::create_directories(std::filesystem::path(path_ + name));
    return path_ + name + L"\\";
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
    std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    // A file that can't be opened gives an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool Exists(const std::wstring& path) { return std::filesystem::exists(std::filesystem::path(path)); }

}  // namespace veltra::test
