/*
 * Queries a list view in another process by sending messages whose structures live in that
 * process's memory. For each text or rectangle, a request is written there, the message is sent,
 * and the answer is read back. Titles either walks all rows on the calling thread or splits a
 * range among threads running ReadTitlesInto.
 */
#include "support/ListView.h"

#include <commctrl.h>

#include <algorithm>
#include <thread>

#include "support/RemoteMemory.h"

namespace veltra::test {

int RemoteListView::Count() const { return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }

int RemoteListView::Selected() const {
    // Starting from -1 includes row 0 in the search; with several rows selected, the first is
    // returned.
    return static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::wstring RemoteListView::Title(int row) const {
    constexpr int kChars = 1024;
    // One block holds the request followed by the text buffer. pszText must be an address valid in
    // the list's process, and both processes must agree on the layout of LVITEMW.
    RemoteMemory memory(pid_, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = reinterpret_cast<wchar_t*>(memory.Address() + sizeof(LVITEMW));
    item.cchTextMax = kChars;
    if (!memory.Write(0, &item, sizeof(item))) return L"<unreadable>";
    const auto length =
        SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.Address()));
    // The returned length leaves out the closing null, so only the text itself is read back.
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (!text.empty()) memory.Read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t));
    return text;
}

std::vector<std::wstring> RemoteListView::Titles() const {
    std::vector<std::wstring> titles;
    const int count = Count();
    for (int row = 0; row < count; ++row) titles.push_back(Title(row));
    return titles;
}

POINT RemoteListView::RowCentre(int row) const {
    SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RemoteMemory memory(pid_, sizeof(RECT));
    // LVM_GETITEMRECT takes the wanted part from the left field and then overwrites the same
    // rectangle with its answer.
    RECT rect{LVIR_BOUNDS, 0, 0, 0};
    memory.Write(0, &rect, sizeof(rect));
    SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.Address()));
    memory.Read(0, &rect, sizeof(rect));
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

namespace {

void ReadTitlesInto(HWND list, DWORD pid, int first, int count, std::wstring* out) {
    constexpr int kChars = 1024;
    RemoteMemory memory(pid, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    // The row is wParam; the request stays in the program's memory for every row.
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(memory.Address() + sizeof(LVITEMW));
    item.cchTextMax = kChars;
    // On failure the caller's strings stay empty, unlike Title, which returns a marker.
    if (!memory.Write(0, &item, sizeof(item))) return;
    for (int row = first; row < first + count; ++row) {
        const auto length =
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.Address()));
        std::wstring& text = out[row - first];
        text.assign(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
        if (!text.empty()) memory.Read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t));
    }
}

}  // namespace

std::vector<std::wstring> RemoteListView::Titles(int first, int count) const {
    constexpr int kReaders = 8;
    std::vector<std::wstring> titles(static_cast<std::size_t>(count));
    std::vector<std::thread> readers;
    // Rounds up so that at most eight readers cover every row. For 20 rows the share is 3: six
    // readers take 3 rows and a seventh the last 2. A count of 0 starts none.
    const int share = (count + kReaders - 1) / kReaders;
    for (int from = 0; from < count; from += share) {
        // Each reader writes only its own slots of a vector that is already full size, so no lock
        // is needed.
        readers.emplace_back(ReadTitlesInto, list_, pid_, first + from, std::min(share, count - from),
                             titles.data() + from);
    }
    // All readers must finish before titles is handed back, and destroying a thread that was not
    // joined would end the program.
    for (auto& reader : readers) reader.join();
    return titles;
}

}  // namespace veltra::test
