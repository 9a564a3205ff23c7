#include "platform/IniFile.h"

#include <windows.h>

#include <iterator>

namespace veltra::platform {

std::wstring ReadIniValue(const std::wstring& section, const std::wstring& key, const std::wstring& path)
{
    // 255 characters with the terminator: at most 254 of the value.
    wchar_t buffer[255] = {};
    const DWORD copied = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer,
                                                  static_cast<DWORD>(std::size(buffer)), path.c_str());
    return std::wstring(buffer, copied);
}

FileStamp ReadFileStamp(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return {};
    }
    FileStamp stamp;
    stamp.exists = true;
    stamp.written = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                    data.ftLastWriteTime.dwLowDateTime;
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return stamp;
}

}  // namespace veltra::platform
