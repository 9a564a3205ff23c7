#include "platform/Text.h"

#include <windows.h>

#include <climits>

namespace veltra::platform {
namespace {

// The conversion calls take int lengths; texts longer than that are converted in pieces would be
// needed, but a playlist of 2 GB of text is not a case this program meets. Clamp rather than overflow.
int ClampedLength(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

std::wstring Decode(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    const int length = ClampedLength(bytes.size());
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, text.data(), needed);
    return text;
}

std::string Encode(UINT codePage, DWORD flags, std::wstring_view text, BOOL* usedDefault) {
    if (text.empty()) return {};
    const int length = ClampedLength(text.size());
    const int needed = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, usedDefault);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), length, bytes.data(), needed, nullptr, usedDefault);
    return bytes;
}

}  // namespace

std::wstring FromAnsi(std::string_view bytes) { return Decode(CP_ACP, bytes); }

bool TryToAnsi(std::wstring_view text, std::string& out) {
    BOOL usedDefault = FALSE;
    out = Encode(CP_ACP, WC_NO_BEST_FIT_CHARS, text, &usedDefault);
    return !usedDefault;
}

std::string ToAnsiBestFit(std::wstring_view text) { return Encode(CP_ACP, 0, text, nullptr); }

std::wstring FromUtf8(std::string_view bytes) { return Decode(CP_UTF8, bytes); }

std::string ToUtf8(std::wstring_view text) { return Encode(CP_UTF8, 0, text, nullptr); }

}  // namespace veltra::platform
