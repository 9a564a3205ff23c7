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
    const std::ptrdiff_t selected = list_.Selected();
    std::size_t start = forward ? 0 : count - 1;
    if (selected >= 0)
        start = forward ? static_cast<std::size_t>(selected) + 1 : static_cast<std::size_t>(selected) + count - 1;
    const BOOL ignoreCase = (find_.Flags & FR_MATCHCASE) ? FALSE : TRUE;
    const std::ptrdiff_t found = FindTitle(list_, start, forward, [&](std::wstring_view title) {
        return FindStringOrdinal(FIND_FROMSTART, title.data(), static_cast<int>(title.size()), text.data(),
                                 static_cast<int>(text.size()), ignoreCase) >= 0;
    });
    if (found >= 0) list_.Select(found);
}

// The row found is selected here, and the list told that none was: the list view selecting it itself
// takes Wine's list view 600-900 ms on a list of 1,000,000.
LRESULT TitleSearch::Typed(const NMLVFINDITEMW& find) {
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz) return -1;
    const std::wstring_view typed = find.lvfi.psz;
    if (typed.empty()) return -1;
    const std::size_t start = find.iStart < 0 ? 0 : static_cast<std::size_t>(find.iStart);
    // Letters of any script, either case: the system's ordinal comparison upper-cases both.
    const std::ptrdiff_t found = FindTitle(
        list_, start, true,
        [&](std::wstring_view title) {
            return title.size() == typed.size() &&
                   CompareStringOrdinal(title.data(), static_cast<int>(typed.size()), typed.data(),
                                        static_cast<int>(typed.size()), TRUE) == CSTR_EQUAL;
        },
        typed.size());
    if (found >= 0) list_.Select(found);
    return -1;
}

}  // namespace veltra::app
