// What one edit of a long list costs in the list view: each list-view call the window makes when a song
// is deleted, moved or the list cleared, timed on the program's own list view (PlNamesView) holding
// 100,000 songs, each followed by the repaint it causes. Pin it with its wineserver and X server to one
// CPU (taskset -c 0): wall time is then the CPU of all three. Under Wine with its default visual style,
// every redraw of a scroll bar costs 5-7 ms (the bar's theme is opened and drawn anew each time);
// without a visual style, 0.2 ms.
//
//   list-view-calls.exe [rows [theme app properties]]

#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>  // SetThemeAppProperties

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/PlNamesView.h"
#include "support/Wait.h"

using namespace veltra;
using namespace veltra::app;
using veltra::test::NowMs;

namespace {

// Null until wmain has built the view; until then WndProc leaves WM_NOTIFY to DefWindowProcW.
PlNamesView* gView = nullptr;

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && gView) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        // The list view asks for the text of the rows it draws through this message, so the cost
        // of FillRow is part of the repaints timed below.
        if (header.code == LVN_GETDISPINFOW) {
            gView->FillRow(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
            return 0;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Handles what is waiting in the queue and returns: PeekMessageW gives up as soon as the queue is
// empty, where GetMessageW would wait for more.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Runs call rounds times, each followed by the repaint it caused; prints the mean per round.
template <typename Call>
void Time(HWND list, const char* label, int rounds, Call call) {
    // One untimed call, so that work done only the first time stays out of the mean. The timed
    // rounds start at 0 again, so a call that alternates on i & 1 finds in its first timed round
    // the state this one left.
    call(0);
    UpdateWindow(list);
    Pump();
    const double start = NowMs();
    for (int i = 0; i < rounds; ++i) {
        call(i);
        // UpdateWindow has WM_PAINT handled before it returns, and does nothing when the call
        // invalidated nothing. Posted messages wait for the Pump after the clock has stopped.
        UpdateWindow(list);
    }
    const double each = (NowMs() - start) / rounds;
    Pump();
    std::printf("%-58s %8.3f ms\n", label, each);
}

}  // namespace

// The calls below use rows up to 15, n - 10 and the middle of the list, so the row count has to be
// well above those. Calls that alternate between two counts, widths or states of the bar run an
// even number of rounds: the last round is odd and leaves the full count, the full width or the
// bar shown for the next measurement.
int wmain(int argc, wchar_t** argv) {
    const int rows = argc > 1 ? _wtoi(argv[1]) : 100000;
    if (argc > 2) {
        // Set before a window exists, so that the windows below are made under these flags.
        SetThemeAppProperties(static_cast<DWORD>(_wtoi(argv[2])));
        std::printf("theme app properties %lu\n", GetThemeAppProperties());
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);

    Playlist list;
    for (int i = 0; i < rows; ++i) {
        // For i = 100 the title is "Artist 3 - Song number 100": the artist comes round every 97
        // songs, the number makes each title different.
        const std::wstring title = L"Artist " + std::to_wstring(i % 97) + L" - Song number " + std::to_wstring(i);
        list.Append(title, L"C:\\Music\\" + title + L".mp3");
    }
    PlNamesView view(list);
    // Set before view.Create, so that a request sent while the list view is being made already
    // finds the view.
    gView = &view;

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VeltraListViewCalls";
    RegisterClassExW(&wc);
    HWND parent = CreateWindowExW(0, wc.lpszClassName, L"List view calls", WS_POPUP | WS_CLIPCHILDREN, 100, 100, 293,
                                  316, nullptr, nullptr, wc.hInstance, nullptr);
    if (!view.Create(parent, wc.hInstance, Dpi(96))) {
        std::fprintf(stderr, "the list view was not made\n");
        return 1;
    }
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    view.SetCount(list.Count());
    // The first painting happens here, so that none of it falls into the first measurement.
    UpdateWindow(parent);
    Pump();
    const HWND lv = view.Handle();
    const int n = rows;
    std::printf("%d rows\n", n);

    Time(lv, "full repaint of the list (InvalidateRect + UpdateWindow)", 50,
         [&](int) { InvalidateRect(lv, nullptr, FALSE); });
    // Two neighbouring rows near the top, from 10 and 11 for i = 0 to 14 and 15 for i = 4.
    Time(lv, "RedrawItems of two rows", 200, [&](int i) { ListView_RedrawItems(lv, 10 + i % 5, 11 + i % 5); });
    Time(lv, "SetItemCountEx n-1 / n, LVSICF_NOSCROLL", 100,
         [&](int i) { ListView_SetItemCountEx(lv, (i & 1) ? n : n - 1, LVSICF_NOSCROLL); });
    Time(lv, "SetItemCountEx n-1 / n, NOSCROLL | NOINVALIDATEALL", 100,
         [&](int i) { ListView_SetItemCountEx(lv, (i & 1) ? n : n - 1, LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL); });
    Time(lv, "PlNamesView::SetCount n-1 / n", 100, [&](int i) { view.SetCount((i & 1) ? n : n - 1); });
    {
        const HWND header = ListView_GetHeader(lv);
        Time(lv, "SetWindowPos of the hidden header, unchanged", 100,
             [&](int) { SetWindowPos(header, nullptr, 0, 0, 208, 0, SWP_NOZORDER | SWP_HIDEWINDOW); });
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        // The position is left out of the mask, so the calls below set the range and the page and
        // leave the position as it is.
        info.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(lv, SB_VERT, &info);
        Time(lv, "SetScrollInfo SB_VERT range n-1 / n, redraw", 100, [&](int i) {
            SCROLLINFO set = info;
            // The range starts at 0 and includes its end: 100,000 rows end at 99,999, and at
            // 99,998 with one row gone. The change is made to a copy, so info stays as it was
            // read.
            set.nMax = (i & 1) ? n - 1 : n - 2;
            SetScrollInfo(lv, SB_VERT, &set, TRUE);
        });
        Time(lv, "SetScrollInfo SB_VERT range n-1 / n, no redraw", 100, [&](int i) {
            SCROLLINFO set = info;
            set.nMax = (i & 1) ? n - 1 : n - 2;
            SetScrollInfo(lv, SB_VERT, &set, FALSE);
        });
        SCROLLINFO horz{};
        horz.cbSize = sizeof(horz);
        horz.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(lv, SB_HORZ, &horz);
        Time(lv, "SetScrollInfo SB_HORZ unchanged, redraw", 100, [&](int) { SetScrollInfo(lv, SB_HORZ, &horz, TRUE); });
        Time(lv, "GetClientRect", 100, [&](int) {
            RECT r;
            GetClientRect(lv, &r);
        });
    }
    Time(lv, "SetItemCountEx n-1 / n between DefWindowProc WM_SETREDRAW", 100, [&](int i) {
        // Called directly, DefWindowProcW passes by the list view's own handling of WM_SETREDRAW.
        // Its default handling turns drawing off and on again and repaints nothing by itself.
        DefWindowProcW(lv, WM_SETREDRAW, FALSE, 0);
        ListView_SetItemCountEx(lv, (i & 1) ? n : n - 1, LVSICF_NOSCROLL);
        DefWindowProcW(lv, WM_SETREDRAW, TRUE, 0);
    });
    Time(lv, "  the same, then the rows invalidated (the frame waits to be drawn)", 100, [&](int i) {
        DefWindowProcW(lv, WM_SETREDRAW, FALSE, 0);
        ListView_SetItemCountEx(lv, (i & 1) ? n : n - 1, LVSICF_NOSCROLL);
        DefWindowProcW(lv, WM_SETREDRAW, TRUE, 0);
        // What is invalidated while redraw is off is lost, so the rows are marked again here for
        // the UpdateWindow in Time.
        InvalidateRect(lv, nullptr, FALSE);
    });
    Time(lv, "  the same, with SetColumnWidth inside", 100, [&](int i) {
        DefWindowProcW(lv, WM_SETREDRAW, FALSE, 0);
        ListView_SetItemCountEx(lv, (i & 1) ? n : n - 1, LVSICF_NOSCROLL);
        RECT client{};
        // Read after the count is set, since a scroll bar that came or went with it would have
        // changed the client width.
        GetClientRect(lv, &client);
        ListView_SetColumnWidth(lv, 0, client.right - client.left);
        DefWindowProcW(lv, WM_SETREDRAW, TRUE, 0);
    });
    {
        // What the skin's bar coming or going costs: the rows' width changes.
        RECT place{};
        GetWindowRect(lv, &place);
        const int width = place.right - place.left, height = place.bottom - place.top;
        // The last round, i = 49, leaves the column at width - 17.
        Time(lv, "SetColumnWidth 12 px narrower / back", 50,
             [&](int i) { ListView_SetColumnWidth(lv, 0, width - 17 - ((i & 1) ? 0 : 12)); });
        Time(lv, "SetWindowPos of the list view 12 px narrower / back", 50, [&](int i) {
            SetWindowPos(lv, nullptr, 0, 0, width - ((i & 1) ? 0 : 12), height,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        });
        const HWND frame = view.Frame();
        RECT framePlace{};
        GetWindowRect(frame, &framePlace);
        Time(lv, "SetWindowPos of the frame 12 px narrower / back", 50, [&](int i) {
            SetWindowPos(frame, nullptr, 0, 0, framePlace.right - framePlace.left - ((i & 1) ? 0 : 12),
                         framePlace.bottom - framePlace.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        });
        Time(lv, "ShowWindow of the skin's bar, hidden / shown", 50,
             [&](int i) { ShowWindow(view.ScrollBar(), (i & 1) ? SW_SHOWNA : SW_HIDE); });
        // The same without the system's redraw of what the bar uncovers or covers: the strip under the bar
        // invalidated by hand, in the list view and in the bar.
        const HWND bar = view.ScrollBar();
        RECT barPlace{};
        GetWindowRect(bar, &barPlace);
        // A RECT is two points in a row, so one call turns both corners from screen coordinates
        // into the list view's, which InvalidateRect needs.
        MapWindowPoints(nullptr, lv, reinterpret_cast<POINT*>(&barPlace), 2);
        Time(lv, "SetWindowPos of the bar hidden / shown, SWP_NOREDRAW, the strip invalidated", 50, [&](int i) {
            const bool show = (i & 1) != 0;
            // SWP_NOREDRAW keeps the system from invalidating the bar or what it uncovers, so the
            // branch below has to; without it the strip would keep its old pixels.
            SetWindowPos(bar, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW |
                             (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
            if (show) {
                InvalidateRect(bar, nullptr, FALSE);
                // Time updates lv and not the bar, so the bar is painted here, inside the timed
                // call.
                UpdateWindow(bar);
            } else {
                InvalidateRect(lv, &barPlace, FALSE);
            }
        });
        Time(lv, "SetWindowPos of the bar hidden / shown, SWP_NOREDRAW, nothing invalidated", 50, [&](int i) {
            SetWindowPos(bar, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW |
                             ((i & 1) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        });
        ShowWindow(bar, SW_SHOWNA);
        // The system owns a region once SetWindowRgn has taken it, so each hiding round makes a
        // new one and deletes none. A null region ends the clipping and gives the whole bar back.
        Time(lv, "SetWindowRgn of the bar empty / none", 50,
             [&](int i) { SetWindowRgn(bar, (i & 1) ? nullptr : CreateRectRgn(0, 0, 0, 0), TRUE); });
        SetWindowRgn(bar, nullptr, FALSE);
        Time(lv, "PlNamesView::SetCount 0 / n, the bar going and coming", 20,
             [&](int i) { view.SetCount((i & 1) ? n : 0); });
    }
    Time(lv, "SetColumnWidth (same width)", 100,
         [&](int) { ListView_SetColumnWidth(lv, 0, ListView_GetColumnWidth(lv, 0)); });
    Time(lv, "SetItemCountEx 0 / n, LVSICF_NOSCROLL", 20,
         [&](int i) { ListView_SetItemCountEx(lv, (i & 1) ? n : 0, LVSICF_NOSCROLL); });
    Time(lv, "PlNamesView::SetCount 0 / n (a clear and its undo)", 20, [&](int i) { view.SetCount((i & 1) ? n : 0); });

    // Item -1 stands for all rows: with a state of 0 under this mask, selection and focus are
    // cleared everywhere.
    ListView_SetItemState(lv, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    Time(lv, "GetNextItem LVNI_SELECTED, nothing selected", 20,
         [&](int) { ListView_GetNextItem(lv, -1, LVNI_SELECTED); });
    list.Select(10);
    view.ShowSelection();
    Time(lv, "GetNextItem LVNI_SELECTED, row 10 selected", 100,
         [&](int) { ListView_GetNextItem(lv, -1, LVNI_SELECTED); });
    // Row 99,990 of 100,000. Beside the same search with row 10 selected, it shows how the cost
    // grows with the distance of the selected row from the start.
    list.Select(n - 10);
    view.ShowSelection();
    Time(lv, "GetNextItem LVNI_SELECTED, row n-10 selected", 20,
         [&](int) { ListView_GetNextItem(lv, -1, LVNI_SELECTED); });
    Time(lv, "GetSelectionMark", 100, [&](int) { ListView_GetSelectionMark(lv); });
    Time(lv, "PlNamesView::ShowSelection moving one row near the end", 50, [&](int i) {
        list.Select(n - 10 - (i & 1));
        view.ShowSelection();
    });
    Time(lv, "PlNamesView::ShowSelection moving one row near the top", 50, [&](int i) {
        list.Select(10 + (i & 1));
        view.ShowSelection();
    });
    Time(lv, "SetItemState one row selected + one cleared, near the top", 50, [&](int i) {
        // An even round clears row 10 and selects 11, an odd one clears 11 and selects 10, so one
        // of the two is selected after each round.
        ListView_SetItemState(lv, 10 + (i & 1), 0, LVIS_SELECTED);
        ListView_SetItemState(lv, 11 - (i & 1), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    });
    Time(lv, "the Down and Up keys in turn, near the top (WM_KEYDOWN)", 20, [&](int i) {
        // The last argument is what a real key carries: a repeat count of 1, and for the release
        // also the two top bits, key was down and key goes up.
        SendMessageW(lv, WM_KEYDOWN, (i & 1) ? VK_UP : VK_DOWN, 1);
        SendMessageW(lv, WM_KEYUP, (i & 1) ? VK_UP : VK_DOWN, 0xC0000001);
    });
    Time(lv, "EnsureVisible (already visible)", 100, [&](int) { ListView_EnsureVisible(lv, 11, FALSE); });

    // What the skin's scroll bar asks of the list view while its thumb is dragged: the list to a top row.
    const int rowHeight = view.RowHeight();
    const int page = view.VisibleRows();
    // LVM_SCROLL moves by pixels from where the list stands, hence rows times rowHeight.
    Time(lv, "LVM_SCROLL a page down / up", 50,
         [&](int i) { ListView_Scroll(lv, 0, ((i & 1) ? -page : page) * rowHeight); });
    Time(lv, "LVM_SCROLL to the middle / the top (half the rows)", 50, [&](int i) {
        // The scroll is relative, so the present top row is subtracted from the target: from row 0
        // to row 50,000 is 50,000 rows down, and the way back is the same with a minus.
        const int top = ListView_GetTopIndex(lv);
        const int to = (i & 1) ? 0 : n / 2;
        ListView_Scroll(lv, 0, (to - top) * rowHeight);
    });
    Time(lv, "LVM_SCROLL a page down / up, redraw off, then the rows (ScrollListView)", 50,
         [&](int i) { ScrollListView(lv, ((i & 1) ? -page : page) * rowHeight); });
    Time(lv, "PlNamesView::EnsureVisible of the middle / the first row", 50,
         [&](int i) { view.EnsureVisible((i & 1) ? 0 : n / 2); });
    Time(lv, "EnsureVisible of the middle / the first row", 50,
         [&](int i) { ListView_EnsureVisible(lv, (i & 1) ? 0 : n / 2, FALSE); });
    Time(lv, "LVM_SCROLL to a row 1/1000 further each time (a thumb dragged)", 50, [&](int i) {
        const int top = ListView_GetTopIndex(lv);
        // With 100,000 rows each round goes 100 rows further. The product is taken in 64 bits,
        // since n * 899 leaves the range of an int once n passes about 2.4 million.
        const int to = static_cast<int>(static_cast<long long>(n) * (i % 900) / 1000);
        ListView_Scroll(lv, 0, (to - top) * rowHeight);
    });

    {
        // Two plain scroll bars to hold the list view's against: one in the frame of a STATIC
        // child, then a SCROLLBAR control. Both use the same set, so range and page are alike.
        HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 150, 225, 143, parent,
                                     nullptr, wc.hInstance, nullptr);
        SCROLLINFO set{};
        set.cbSize = sizeof(set);
        set.fMask = SIF_RANGE | SIF_PAGE;
        set.nPage = 13;
        Time(plain, "plain child with WS_VSCROLL: SetScrollInfo range n-1 / n, redraw", 100, [&](int i) {
            set.nMax = (i & 1) ? n - 1 : n - 2;
            SetScrollInfo(plain, SB_VERT, &set, TRUE);
        });
        HWND bar = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_VERT, 260, 150, 17, 143, parent,
                                   nullptr, wc.hInstance, nullptr);
        Time(bar, "scroll-bar control: SetScrollInfo range n-1 / n, redraw", 100, [&](int i) {
            set.nMax = (i & 1) ? n - 1 : n - 2;
            // SB_CTL addresses a window that is itself a scroll bar; SB_VERT above addresses the
            // bar in a window's frame.
            SetScrollInfo(bar, SB_CTL, &set, TRUE);
        });
        Time(plain, "plain child: RedrawWindow RDW_FRAME | RDW_INVALIDATE", 100,
             [&](int) { RedrawWindow(plain, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); });
    }
    // This destroys the children too. view and list are still in scope, so a message sent on the
    // way out still finds a live gView.
    DestroyWindow(parent);
    return 0;
}
