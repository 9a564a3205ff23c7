// Saving a list whose names the code page cannot hold: a file with a short (8.3) name is saved by it as
// before; a name with no short name is never written as '?' without a word. The user is asked, in the
// program's own message box, whether to save a UTF-8 playlist beside the chosen name instead.
//
// Under Wine every existing file on a Unix file system has a short name (Wine makes one from a hash of
// the long name), so the songs without one are files on a drive that is not there: to the writer that is
// the same as a file on a volume with short names switched off (docs/wine-notes.md).

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/Bytes.h"
#include "support/Recorders.h"
#include "support/Scratch.h"
#include "platform/MessageBoxSink.h"
#include "platform/Text.h"
#include "playlist/Playlist.h"
#include "playlistfiles/LoadSave.h"
#include "playlistfiles/PlaylistWriter.h"

namespace veltra {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

// The save dialog answered with one name.
class NamedSave final : public FileDialog {
public:
    explicit NamedSave(std::wstring path) : path_(std::move(path)) {}
    std::optional<FileDialogResult> ShowOpen(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileDialogResult> ShowSave(const FileDialogRequest&) override {
        return FileDialogResult{path_, path_.substr(path_.rfind(L'\\') + 1), 1};
    }

private:
    std::wstring path_;
};

// Answers questions from a script and keeps what was asked and shown.
class ScriptedAnswers final : public MessageSink {
public:
    void ShowMessage(std::wstring_view text, MessageIcon) override { shown.emplace_back(text); }
    bool AskYesNo(std::wstring_view question) override {
        asked.emplace_back(question);
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return yes;
    }
    std::deque<bool> answers;
    std::vector<std::wstring> asked;
    std::vector<std::wstring> shown;
};

const std::wstring kCyrillic = L"\u041f\u0435\u0441\u043d\u044f";  // no form in the Western code page
const std::wstring kJapanese = L"\u97f3\u697d";

class SaveNamesTest : public testing::Test {
protected:
    PathStyle paths_ = PathStyle::AsBefore;
    void SetUp() override {
        ASSERT_EQ(GetACP(), 1252u) << "the test prefix runs with the Western code page";
        WriteBytes(music + kCyrillic + L".mp3", "ID3");
    }
    Playlist ListOf(const std::vector<std::wstring>& paths) {
        Playlist list;
        for (const auto& p : paths) list.Append(L"t", p);
        list.SetTNum(paths.size());  // a save holds the whole list whatever the current track
        return list;
    }

    test::ScratchFolder temp;
    std::wstring program = temp.Folder(L"program");
    std::wstring lists = temp.Folder(L"lists");
    std::wstring music = temp.Folder(L"music");
    ScriptedAnswers messages;
    PlaylistWriter writer{program, messages};
};

TEST_F(SaveNamesTest, NamesWithoutAShortNameAskAndYesSavesUtf8Beside) {
    const std::vector<std::wstring> paths = {L"C:\\Music\\plain.mp3", music + kCyrillic + L".mp3",
                                             L"Q:\\" + kCyrillic + L"\\" + kCyrillic + L".mp3",
                                             L"Q:\\" + kJapanese + L"\\01 " + kJapanese + L".mp3"};
    const Playlist list = ListOf(paths);
    NamedSave dialog(lists + L"rock.m3u");

    messages.answers = {false};
    MenuSave(list, dialog, writer, L"", paths_);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0],
              L"2 songs have names that this playlist would hold with \"?\" in place of letters.\n\n"
              L"Save it as \"rock.m3u8\" (UTF-8) in the same folder instead? No saves nothing.");
    EXPECT_FALSE(Exists(lists + L"rock.m3u"));
    EXPECT_FALSE(Exists(lists + L"rock.m3u8"));

    messages.answers = {true};
    MenuSave(list, dialog, writer, L"", paths_);
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_FALSE(Exists(lists + L"rock.m3u"));
    std::string utf8;
    for (const auto& p : paths) utf8 += platform::ToUtf8(p) + "\r\n";
    EXPECT_EQ(ReadBytes(lists + L"rock.m3u8"), utf8);
    EXPECT_TRUE(messages.shown.empty());

    // One song: said in the singular; a name without an extension gets one.
    messages.answers = {false};
    MenuSave(ListOf({paths[2]}), dialog, writer, L"", paths_);
    NamedSave bare(lists + L"mylist");
    MenuSave(ListOf({paths[3]}), bare, writer, L"", paths_);
    ASSERT_EQ(messages.asked.size(), 4u);
    EXPECT_EQ(messages.asked[2],
              L"1 song has a name that this playlist would hold with \"?\" in place of letters.\n\n"
              L"Save it as \"rock.m3u8\" (UTF-8) in the same folder instead? No saves nothing.");
    EXPECT_NE(messages.asked[3].find(L"\"mylist.m3u8\""), std::wstring::npos) << messages.asked[3];
}

TEST_F(SaveNamesTest, NamesTheCodePageOrAShortNameHoldsAreSavedWithoutAQuestion) {
    const std::wstring existing = music + kCyrillic + L".mp3";
    NamedSave dialog(lists + L"rock.m3u");
    MenuSave(ListOf({L"C:\\Caf\u00e9\\a.mp3", existing}), dialog, writer, L"", paths_);
    EXPECT_TRUE(messages.asked.empty());
    const std::string bytes = ReadBytes(lists + L"rock.m3u").value_or(std::string());
    EXPECT_TRUE(bytes.starts_with("C:\\Caf\xe9\\a.mp3\r\n")) << bytes;
    EXPECT_NE(bytes.find('~'), std::string::npos) << "the Cyrillic name is written as its short name: " << bytes;
    EXPECT_EQ(bytes.find('?'), std::string::npos) << bytes;

    // A playlist named .m3u8 is UTF-8 by its name: every name fits, nothing to ask.
    NamedSave utf8(lists + L"mix.M3U8");
    MenuSave(ListOf({L"Q:\\" + kJapanese + L".mp3"}), utf8, writer, L"", paths_);
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_EQ(ReadBytes(lists + L"mix.M3U8"), platform::ToUtf8(L"Q:\\" + kJapanese + L".mp3") + "\r\n");
}

TEST(Utf8PlaylistBesideTest, TheExtensionBecomesM3u8) {
    EXPECT_EQ(Utf8PlaylistBeside(L"C:\\Lists\\rock.m3u"), L"C:\\Lists\\rock.m3u8");
    EXPECT_EQ(Utf8PlaylistBeside(L"C:\\Lists\\ROCK.M3U"), L"C:\\Lists\\ROCK.m3u8");
    EXPECT_EQ(Utf8PlaylistBeside(L"C:\\Lists\\list.txt"), L"C:\\Lists\\list.m3u8");
    EXPECT_EQ(Utf8PlaylistBeside(L"C:\\Lists\\mylist"), L"C:\\Lists\\mylist.m3u8");
    EXPECT_EQ(Utf8PlaylistBeside(L"C:\\My.Lists\\mylist"), L"C:\\My.Lists\\mylist.m3u8");
}

// The real message box: the question is shown titled with the program's name, with Yes and No, and the
// answer clicked decides.
TEST_F(SaveNamesTest, TheQuestionIsTheProgramsYesNoBox) {
    platform::MessageBoxSink boxes(nullptr);
    PlaylistWriter boxWriter{program, boxes};
    const Playlist list = ListOf({L"Q:\\" + kCyrillic + L".mp3"});
    NamedSave dialog(lists + L"box.m3u");

    for (const int button : {IDNO, IDYES}) {
        std::wstring text;
        bool hadNo = false;
        std::atomic<bool> done{false};
        std::thread user([&] {
            for (int i = 0; i < 2000 && !done; ++i) {
                HWND box = FindWindowW(L"#32770", kAppTitle);
                if (box && IsWindowVisible(box)) {
                    wchar_t buffer[512] = {};
                    GetDlgItemTextW(box, 0xFFFF, buffer, 512);
                    text = buffer;
                    hadNo = GetDlgItem(box, IDNO) != nullptr;
                    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
                    return;
                }
                Sleep(10);
            }
        });
        MenuSave(list, dialog, boxWriter, L"", paths_);
        done = true;
        user.join();
        EXPECT_EQ(text, UnwritableNamesQuestion(1, L"box.m3u8"));
        EXPECT_TRUE(hadNo);
        EXPECT_FALSE(Exists(lists + L"box.m3u"));
        EXPECT_EQ(Exists(lists + L"box.m3u8"), button == IDYES);
    }
}

}  // namespace
}  // namespace veltra
