#pragma once

// Finding a song by its title: the system's modeless Find dialog with the text, direction and case it was
// given, F3 and Shift+F3 after it, and the list's type-ahead. What is found is selected in the playlist.

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <string>
#include <string_view>

#include "playlist/Playlist.h"

namespace veltra::app {

class TitleSearch {
public:
    explicit TitleSearch(Playlist& list) : list_(list) {}
    TitleSearch(const TitleSearch&) = delete;
    TitleSearch& operator=(const TitleSearch&) = delete;

    // The window the dialog belongs to and reports to.
    void SetOwner(HWND owner) { owner_ = owner; }
    // Opens the dialog, or brings it to the front when it is open.
    void Show();
    // The next (or previous) title holding the text, going round the list; the dialog when no text was
    // given yet.
    void Next(bool forward);
    // The dialog's own keys; true when msg was one of them.
    bool TakeDialogMessage(MSG& msg) { return dialog_ && IsDialogMessageW(dialog_, &msg); }
    // The dialog's registered message to its owner; true when message was it.
    bool OnMessage(UINT message, LPARAM lParam);
    // A character typed in the list, from the message loop: the type-ahead, selecting the next title that
    // starts with the letters typed so far. True when msg was such a character.
    bool TakeTyped(const MSG& msg, HWND list);
    // Whether a key at this message time goes on with the typed text (a space in a title).
    bool Typing(DWORD time) const { return !typed_.empty() && time - lastTyped_ <= 2 * GetDoubleClickTime(); }
    // LVN_ODFINDITEMW (LVM_FINDITEM from another program): the row whose title starts with the text.
    LRESULT Typed(const NMLVFINDITEMW& find) const;

private:
    std::ptrdiff_t FindStart(std::wstring_view typed, std::size_t start) const;

    Playlist& list_;
    std::wstring typed_;   // the letters of the type-ahead so far
    DWORD lastTyped_ = 0;  // the message time of the last of them
    HWND owner_ = nullptr;
    UINT message_ = 0;
    HWND dialog_ = nullptr;
    FINDREPLACEW find_{};
    wchar_t text_[256] = {};
};

}  // namespace veltra::app
