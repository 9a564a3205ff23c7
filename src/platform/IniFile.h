#pragma once

// The settings file: an INI file read through the system's profile functions.

#include <string>

namespace veltra::platform {

// The value of key in section of an INI file, at most 254 characters; empty when the file, the section
// or the key is missing.
std::wstring ReadIniValue(const std::wstring& section, const std::wstring& key, const std::wstring& path);


}  // namespace veltra::platform
