#include "TitleSearch.h"

#include <string_view>

namespace veltra::app {

void TitleSearch::Show() {
    if (dialog_) {
        SetActiveWindow(dialog_);
        return;
    }
    if (message_ == 0) message_ = RegisterWindowMessageW(FINDMSGSTRINGW);
    find_ = {};
    find_.lStructSize = sizeof(find_);
    find_.hwndOwner = owner_;
    find_.Flags = FR_DOWN | FR_HIDEWHOLEWORD;
    find_.lpstrFindWhat = text_;
    find_.wFindWhatLen = static_cast<WORD>(std::size(text_));
    dialog_ = FindTextW(&find_);
}

bool TitleSearch::OnMessage(UINT message, LPARAM lParam) {
    if (message_ == 0 || message != message_) return false;
    const auto& find = *reinterpret_cast<const FINDREPLACEW*>(lParam);
    if (find.Flags & FR_DIALOGTERM) {
        dialog_ = nullptr;
    } else if (find.Flags & FR_FINDNEXT) {
        Next((find.Flags & FR_DOWN) != 0);
    }
    return true;
}

void TitleSearch::Next(bool forward) {
    const std::wstring_view text = text_;
    if (text.empty()) {
        Show();
        return;
    }
    const std::size_t count = list_.Count();
    if (count == 0) return;
    const std::ptrdiff_t focused = list_.Focused();
    std::size_t start = forward ? 0 : count - 1;
    if (focused >= 0)
        start = forward ? static_cast<std::size_t>(focused) + 1 : static_cast<std::size_t>(focused) + count - 1;
    const BOOL ignoreCase = (find_.Flags & FR_MATCHCASE) ? FALSE : TRUE;
    const std::ptrdiff_t found = FindTitle(list_, start, forward, [&](std::wstring_view title) {
        return FindStringOrdinal(FIND_FROMSTART, title.data(), static_cast<int>(title.size()), text.data(),
                                 static_cast<int>(text.size()), ignoreCase) >= 0;
    });
    if (found >= 0) list_.Select(found);
}

std::ptrdiff_t TitleSearch::FindStart(std::wstring_view typed, std::size_t start) const {
    // Letters of any script, either case: the system's ordinal comparison upper-cases both.
    return FindTitle(
        list_, start, true,
        [&](std::wstring_view title) {
            return title.size() == typed.size() &&
                   CompareStringOrdinal(title.data(), static_cast<int>(typed.size()), typed.data(),
                                        static_cast<int>(typed.size()), TRUE) == CSTR_EQUAL;
        },
        typed.size());
}

// The type-ahead is the window's, not the list view's: told the row found (LVN_ODFINDITEMW's documented
// answer), Wine's list view selects it itself, looking at every row (wine-notes.md, the list view's keys);
// told none, Windows' list view beeps at every letter. Taken before the list view sees the character,
// neither happens. Letters typed within two double-click times of each other grow the text; a first letter
// starts after the focused row, a growing text at it.
bool TitleSearch::TakeTyped(const MSG& msg, HWND list) {
    if (msg.message != WM_CHAR || msg.hwnd != list || msg.wParam < 0x20 || msg.wParam == 0x7F) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    if (msg.time - lastTyped_ > 2 * GetDoubleClickTime()) typed_.clear();
    lastTyped_ = msg.time;
    const bool first = typed_.empty();
    typed_.push_back(static_cast<wchar_t>(msg.wParam));
    const std::ptrdiff_t focused = list_.Focused();
    const std::size_t start = focused < 0 ? 0 : static_cast<std::size_t>(focused) + (first ? 1 : 0);
    const std::ptrdiff_t found = FindStart(typed_, start);
    if (found >= 0) list_.Select(found);
    return true;
}

LRESULT TitleSearch::Typed(const NMLVFINDITEMW& find) const {
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz) return -1;
    const std::wstring_view typed = find.lvfi.psz;
    if (typed.empty()) return -1;
    return FindStart(typed, find.iStart < 0 ? 0 : static_cast<std::size_t>(find.iStart));
}

}  // namespace veltra::app
