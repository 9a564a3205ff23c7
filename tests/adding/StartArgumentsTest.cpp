/*
 * Checks how the paths given at program start turn into an action, and how a list of paths
 * survives being packed into one block of characters and read back. DecideStart is run with a
 * made-up file check, so no path has to exist. The payload tests go through Decode, which passes
 * the byte count that DecodeStartArguments expects, and cover round trips as well as blocks that
 * must be refused.
 */
#include "adding/StartArguments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace veltra {
namespace {

using Paths = std::vector<std::wstring>;
using Action = StartRequest::Action;

TEST(StartArguments, WhatAStartOpens) {
    // Any path containing "folder" counts as not being a file, which is how C:\folder.m3u becomes
    // a folder despite its playlist extension.
    const auto isFile = [](const std::wstring& path) { return path.find(L"folder") == std::wstring::npos; };
    const struct {
        const char* name;
        Paths paths;
        Action action;
    } cases[] = {
        {"nothing", {}, Action::Nothing},
        {"one M3U playlist is loaded", {L"C:\\a\\list.m3u"}, Action::Load},
        {"any case of a known kind", {L"C:\\a\\LIST.Pls"}, Action::Load},
        {"one plain-text playlist", {L"C:\\a\\songs.txt"}, Action::Load},
        {"one song is appended", {L"C:\\a\\song.mp3"}, Action::Append},
        {"one folder is appended, also when named like a playlist", {L"C:\\folder.m3u"}, Action::Append},
        {"two playlists are appended as a drop would", {L"C:\\a.m3u", L"C:\\b.m3u"}, Action::Append},
        {"songs and a folder, in order", {L"C:\\1.mp3", L"C:\\folder", L"C:\\2.mp3"}, Action::Append},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StartRequest request = DecideStart(c.paths, isFile);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.paths, c.action == Action::Nothing ? Paths{} : c.paths);
    }
}

// The size is in bytes and leaves out the string's own terminator, so the decoder sees only the
// NULs that belong to the payload.
std::optional<Paths> Decode(const std::wstring& payload) {
    return DecodeStartArguments(payload.data(), payload.size() * sizeof(wchar_t));
}

TEST(StartArguments, PayloadRoundTrip) {
    const Paths paths = {L"C:\\Music\\01 \u00c9t\u00e9.mp3", L"D:\\\u4e2d\u6587", L"\\\\server\\share\\x.mp3"};
    EXPECT_EQ(Decode(EncodeStartArguments(paths)), paths);
    // The result holds an empty list, which is different from the empty optional given for a
    // refused payload.
    EXPECT_EQ(Decode(EncodeStartArguments({})), Paths{});  // arguments that named nothing

    Paths thousands;
    for (int i = 0; i < 5000; ++i) {
        thousands.push_back(L"C:\\Users\\someone\\Music\\Some Artist\\" + std::to_wstring(i) + L".mp3");
    }
    // Over 200,000 characters in all, which has to stay within kStartArgumentsMaxChars.
    EXPECT_EQ(Decode(EncodeStartArguments(thousands)), thousands);
}

TEST(StartArguments, MalformedPayloadsAreRefused) {
    using namespace std::string_literals;
    // The s suffix keeps the NULs inside a literal; without it the string would end at the first
    // one.
    const struct {
        const char* name;
        std::wstring payload;
    } cases[] = {
        {"empty", L""},
        {"unterminated path", L"C:\\a.mp3"s},
        {"path without the closing NUL", L"C:\\a.mp3\0"s},
        {"an empty path between two", L"C:\\a.mp3\0\0C:\\b.mp3\0\0"s},
        {"only NULs", L"\0\0"s},
        {"oversized", std::wstring(kStartArgumentsMaxChars, L'a') + L"\0\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Decode(c.payload).has_value());
    }
    const std::wstring good = EncodeStartArguments({L"C:\\a.mp3"});
    EXPECT_FALSE(DecodeStartArguments(good.data(), good.size() * sizeof(wchar_t) - 1));  // odd length
    EXPECT_FALSE(DecodeStartArguments(nullptr, 4));

    // Not aligned for wchar_t: the receiver copies before it reads.
    std::vector<char> shifted(good.size() * sizeof(wchar_t) + 1);
    std::memcpy(shifted.data() + 1, good.data(), good.size() * sizeof(wchar_t));
    EXPECT_EQ(DecodeStartArguments(shifted.data() + 1, good.size() * sizeof(wchar_t)), Paths{L"C:\\a.mp3"});
}

}  // namespace
}  // namespace veltra
