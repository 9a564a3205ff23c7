#include "MenuWindow.h"

namespace veltra::app {

namespace {

constexpr wchar_t kMenuClass[] = L"VeltraPlaylistMenu";
constexpr wchar_t kMenuCaption[] = L"Menu";

platform::UniqueMenu BuildPopup(std::span<const MenuItem> items) {
    platform::UniqueMenu menu(CreatePopupMenu());
    if (!menu) return menu;
    for (const MenuItem& item : items) {
        if (item.caption)
            AppendMenuW(menu.get(), MF_STRING, item.command, item.caption);
        else
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    }
    return menu;
}

}  // namespace

MenuWindow::~MenuWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

bool MenuWindow::EnsureCreated() {
    if (hwnd_) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;  // it only owns the menus
    wc.hInstance = instance_;
    wc.lpszClassName = kMenuClass;
    RegisterClassExW(&wc);
    // A message-only window would do, but "Menu" stays an ordinary hidden top-level window so that it
    // can be found the way any other window of the program can.
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kMenuClass, kMenuCaption, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            instance_, nullptr);
    if (!hwnd_) return false;
    for (std::size_t i = 0; i < std::size(kPopups); ++i) menus_[i] = BuildPopup(kPopups[i].items);
    return true;
}

UINT MenuWindow::Track(Popup popup, HWND over, POINT at) {
    if (!EnsureCreated()) return 0;
    for (std::size_t i = 0; i < std::size(kPopups); ++i) {
        if (kPopups[i].popup != popup || !menus_[i]) continue;
        ClientToScreen(over, &at);
        // TPM_RETURNCMD: the command runs after the popup has closed, not from inside its loop.
        const BOOL chosen = TrackPopupMenu(menus_[i].get(),
                                           TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                           at.x, at.y, 0, over, nullptr);
        return static_cast<UINT>(chosen);
    }
    return 0;
}

namespace {

bool AppendLines(HMENU menu, const std::vector<MenuWindow::Line>& lines) {
    for (const MenuWindow::Line& line : lines) {
        const UINT state = line.enabled ? MF_ENABLED : MF_GRAYED;
        if (!line.submenu.empty()) {
            platform::UniqueMenu submenu(CreatePopupMenu());
            if (!submenu || !AppendLines(submenu.get(), line.submenu)) return false;
            // The menu destroys the submenu it was given along with itself.
            if (!AppendMenuW(menu, MF_POPUP | state, reinterpret_cast<UINT_PTR>(submenu.get()), line.caption.c_str()))
                return false;
            submenu.release();
        } else if (line.command == 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING | state, line.command, line.caption.c_str());
        }
    }
    return true;
}

}  // namespace

UINT MenuWindow::TrackContext(const std::vector<Line>& lines, HWND over, POINT screen) {
    if (!EnsureCreated()) return 0;
    platform::UniqueMenu menu(CreatePopupMenu());
    if (!menu || !AppendLines(menu.get(), lines)) return 0;
    const BOOL chosen =
        TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                       screen.x, screen.y, 0, over, nullptr);
    return static_cast<UINT>(chosen);
}

}  // namespace veltra::app
