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

}  // namespace veltra::platform
