#include "frmMain.h"

#include <windowsx.h>
#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "Resources.h"
#include "platform/Files.h"
#include "platform/MonitorDpi.h"
#include "playlistfiles/LoadSave.h"

namespace veltra::app {

namespace {

constexpr wchar_t kMainClass[] = L"VeltraPlaylistMain";
constexpr wchar_t kSettingsName[] = L"Playlist.dat";
constexpr wchar_t kDockFontFace[] = L"Arial";
constexpr int kDockFontCentiPoints = 1125;  // 11.25 pt
// Posted after songs were appended: the list view catches up with the playlist's count once, however
// many songs arrived since, instead of once per song.
constexpr UINT kSyncCountMessage = WM_APP + 1;

POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

constexpr WPARAM kAnyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

POINT PopupAt(const Dpi& dpi, Popup popup) {
    for (const PopupPlace& place : kPopups) {
        if (place.popup == popup) return {dpi.Scale(place.at.x), dpi.Scale(place.at.y)};
    }
    return {};
}

}  // namespace

frmMain::frmMain(HINSTANCE instance)
    : instance_(instance),
      dpi_(platform::WindowDpi(nullptr)),
      writer_(platform::ProgramFolder(), messages_),
      addDir_(list_, writer_),
      names_(list_),
      menu_(instance) {
    list_.SetObserver(this);
}

frmMain::~frmMain() {
    list_.SetObserver(nullptr);
    if (hwnd_) DestroyWindow(hwnd_);
}

bool frmMain::Create(int showCommand) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // CS_DBLCLKS: the second click of a quick double-click arrives as a double-click, which no hot zone
    // takes, so a double-click on Up or Down moves the song once.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance_;
    wc.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_APP));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(instance_, MAKEINTRESOURCEW(IDC_APP_CURSOR));
    wc.lpszClassName = kMainClass;
    if (!RegisterClassExW(&wc)) return false;
    cursor_ = wc.hCursor;

    // No frame and no title bar; the system menu and the minimise box only serve the task-bar button.
    const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_APPWINDOW;
    RECT frame = {0, 0, dpi_.Scale(kClientWidth), dpi_.Scale(kClientHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    CreateWindowExW(exStyle, kMainClass, kMainCaption, style, kStartPosition.x, kStartPosition.y,
                    frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance_, this);
    if (!hwnd_) return false;
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    return true;
}

LRESULT CALLBACK frmMain::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<frmMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<frmMain*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT frmMain::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) RelayToDockTip(message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        return OnCreate() ? 0 : -1;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        return 0;
    case WM_CLOSE:  // Alt+F4 and the task bar's Close end the program like Exit.
        Exit_Click();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers everything
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SETCURSOR:  // the program's cursor over the whole window, the list included
        SetCursor(cursor_);
        return TRUE;
    case WM_SETFOCUS:  // the keyboard moves the selection in the list
        SetFocus(names_.Handle());
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnButtonDown(PointOf(lParam), wParam, false);
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        OnButtonDown(PointOf(lParam), wParam, true);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnButtonUp(PointOf(lParam), wParam);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureLost();
        return 0;
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_DISPLAYCHANGE:
        tracking_->OnDisplayChanged();
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETWORKAREA) tracking_->OnDisplayChanged();
        return 0;
    case WM_DPICHANGED:  // moved to a monitor of another scale, or the scale was changed
        ApplyDpi(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    case kSyncCountMessage:
        SyncCount();
        return 0;
    case AddDirCommand::kScanMessage:
        addDir_.OnScanMessage();
        return 0;
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

bool frmMain::OnCreate() {
    messages_.SetOwner(hwnd_);
    dialog_.SetOwner(hwnd_);
    // Created at the system's DPI; the monitor it opened on may have another.
    dpi_ = Dpi(platform::WindowDpi(hwnd_));
    if (!names_.Create(hwnd_, instance_, dpi_)) return false;

    dockTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance_, nullptr);
    if (dockTip_) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        // The window hands the tip its mouse messages itself (RelayToDockTip): a tip that subclasses the
        // window costs every one of its messages, the tracking timer's included, three property look-ups,
        // each a call into the window server under Wine.
        tool.uFlags = 0;
        tool.hwnd = hwnd_;
        tool.uId = 1;
        tool.rect = dpi_.Scale(kDock);
        tool.lpszText = const_cast<wchar_t*>(kDockTip);
        SendMessageW(dockTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        SendMessageW(dockTip_, TTM_ACTIVATE, FALSE, 0);  // the label starts hidden
    }

    windowDrop_ = platform::FileDropTarget::Register(hwnd_, [this](auto paths) { OnDropFiles(std::move(paths)); });
    listDrop_ =
        platform::FileDropTarget::Register(names_.Handle(), [this](auto paths) { OnDropFiles(std::move(paths)); });

    tracking_ = std::make_unique<tracking::PlayerTracking>(hwnd_, platform::ProgramFolder() + kSettingsName,
                                                           [this](bool shown) { ShowDock(shown); });
    ApplyDpi(dpi_.Value(), nullptr);
    tracking_->Start();
    return true;
}

void frmMain::ApplyDpi(int dpi, const RECT* suggested) {
    dpi_ = Dpi(dpi);
    skin_.Load(instance_, dpi_, hwnd_);
    if (skin_.Cursor()) cursor_ = skin_.Cursor();
    names_.ApplyDpi(dpi_);
    dockFont_.reset(CreateFontW(dpi_.FontHeight(kDockFontCentiPoints), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, kDockFontFace));
    if (dockTip_) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = hwnd_;
        tool.uId = 1;
        tool.rect = dpi_.Scale(kDock);
        SendMessageW(dockTip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        platform::UniqueFont tipFont = platform::StatusFont(dpi_.Value());
        if (tipFont) {
            SendMessageW(dockTip_, WM_SETFONT, reinterpret_cast<WPARAM>(tipFont.get()), FALSE);
            dockTipFont_ = std::move(tipFont);
        }
    }
    // The size for this DPI, where the system suggests (a DPI change) or where the window is.
    RECT place{};
    if (suggested) {
        place = *suggested;
    } else {
        GetWindowRect(hwnd_, &place);
    }
    RECT frame = {0, 0, dpi_.Scale(kClientWidth), dpi_.Scale(kClientHeight)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, place.left, place.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The tracking's twips follow the window's scale; set after the move so a drag goes on from there.
    if (tracking_) tracking_->SetTwipsPerPixel(dpi_.TwipsPerPixel());
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void frmMain::OnDestroy() {
    // Drop targets must be revoked while the windows still exist.
    listDrop_.reset();
    windowDrop_.reset();
    PostQuitMessage(0);
}

void frmMain::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT client{};
    GetClientRect(hwnd_, &client);
    const RECT skin = skin_.Paint(dc) ? skin_.Area() : RECT{};
    // The background colour only where the skin does not reach, so nothing flickers on a repaint.
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, skin.left, skin.top, skin.right, skin.bottom);
    platform::UniqueBrush background(CreateSolidBrush(kBackground));
    FillRect(dc, &client, background.get());
    RestoreDC(dc, saved);
    if (dockShown_) {
        platform::SelectedObject font(dc, dockFont_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kDockColour);
        RECT place = dpi_.Scale(kDock);
        DrawTextW(dc, kDockCaption, -1, &place, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(hwnd_, &ps);
}

HotZone frmMain::ZoneAt(POINT client) const {
    // On the zones' pixels (Dpi::Scale), the very pixels the skin paints the buttons on.
    for (const ZonePlace& place : kHotZones) {
        if (place.zone == HotZone::Dock && !dockShown_) continue;
        const RECT box = dpi_.Scale(place.box);
        if (PtInRect(&box, client)) return place.zone;
    }
    return HotZone::None;
}

// A click is a press and a release of the left or right button over the same zone. The window holds
// the pointer while a button is down, so a release outside it is seen and a drag on the title bar
// follows the pointer anywhere.
void frmMain::OnButtonDown(POINT client, WPARAM buttons, bool secondOfDouble) {
    const HotZone zone = ZoneAt(client);
    const bool firstButton = (buttons & kAnyButton) == MK_LBUTTON || (buttons & kAnyButton) == MK_RBUTTON;
    if (GetCapture() != hwnd_) SetCapture(hwnd_);
    if (zone == HotZone::lTitlebar || titlebarHeld_) {
        // Every press on the title bar takes the window off the player, the second one of a double-click
        // included, so a quick re-grab after a drop still drags.
        titlebarHeld_ = true;
        pressed_ = HotZone::None;
        tracking_->lTitlebar_MouseDown(client.x - dpi_.Scale(kTitlebar.left), client.y - dpi_.Scale(kTitlebar.top));
        return;
    }
    if (firstButton) pressed_ = secondOfDouble ? HotZone::None : zone;
}

void frmMain::OnButtonUp(POINT client, WPARAM buttons) {
    const bool lastButton = (buttons & kAnyButton) == 0;
    if (titlebarHeld_) {
        tracking_->lTitlebar_MouseUp();
        if (lastButton) {
            titlebarHeld_ = false;
            ReleaseCapture();
        }
        return;
    }
    const HotZone pressed = std::exchange(pressed_, HotZone::None);
    if (lastButton && GetCapture() == hwnd_) ReleaseCapture();
    if (pressed != HotZone::None && ZoneAt(client) == pressed) Click(pressed);
}

void frmMain::OnMouseMove(POINT client) {
    if (!titlebarHeld_ && ZoneAt(client) != HotZone::lTitlebar) return;
    tracking_->lTitlebar_MouseMove(client.x - dpi_.Scale(kTitlebar.left), client.y - dpi_.Scale(kTitlebar.top));
}

void frmMain::OnCaptureLost() {
    pressed_ = HotZone::None;
    if (std::exchange(titlebarHeld_, false)) tracking_->lTitlebar_MouseUp();
}

void frmMain::Click(HotZone zone) {
    switch (zone) {
    case HotZone::File:
        File_Click();
        break;
    case HotZone::Add:
        Add_Click();
        break;
    case HotZone::Delete:
        Delete_Click();
        break;
    case HotZone::Up:
        Up_Click();
        break;
    case HotZone::Down:
        Down_Click();
        break;
    case HotZone::Exit:
        Exit_Click();
        break;
    case HotZone::About:
        About_Click();
        break;
    case HotZone::Dock:
        Dock_Click();
        break;
    case HotZone::lTitlebar:
    case HotZone::None:
        break;
    }
}

void frmMain::RunMenuCommand(UINT command) {
    switch (command) {
    case kCmdAddFile:
        MenuAddoneFile(list_, dialog_, addFile_);
        break;
    case kCmdAddDir:
        addDir_.Dir_Click(hwnd_);
        break;
    case kCmdDeleteSelected:
        list_.MenuDel();
        break;
    case kCmdDeleteAll:
        list_.MenuClear();
        break;
    case kCmdOpen:
        MenuLoad(list_, dialog_, writer_, addFile_.DefPath);
        break;
    case kCmdSave:
        MenuSave(list_, dialog_, writer_, addFile_.DefPath);
        break;
    default:
        break;
    }
}

void frmMain::File_Click() { RunMenuCommand(menu_.Track(Popup::FileOpts, hwnd_, PopupAt(dpi_, Popup::FileOpts))); }
void frmMain::Add_Click() { RunMenuCommand(menu_.Track(Popup::Add, hwnd_, PopupAt(dpi_, Popup::Add))); }
void frmMain::Delete_Click() { RunMenuCommand(menu_.Track(Popup::Del, hwnd_, PopupAt(dpi_, Popup::Del))); }

void frmMain::Up_Click() {
    if (list_.UpDownEnabled()) list_.MovePLe(-1);
}

void frmMain::Down_Click() {
    if (list_.UpDownEnabled()) list_.MovePLe(+1);
}

void frmMain::Exit_Click() {
    // Ends at once, a running folder scan included; nothing is saved.
    addDir_.Stop();
    DestroyWindow(hwnd_);
}

void frmMain::About_Click() { messages_.ShowMessage(kAboutText, MessageIcon::Information); }

void frmMain::Dock_Click() { tracking_->Dock_Click(); }

void frmMain::RelayToDockTip(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!dockShown_ || !dockTip_) return;
    MSG msg{hwnd_, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    const DWORD at = GetMessagePos();
    msg.pt = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    SendMessageW(dockTip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void frmMain::ShowDock(bool shown) {
    if (dockShown_ == shown) return;
    dockShown_ = shown;
    if (dockTip_) SendMessageW(dockTip_, TTM_ACTIVATE, shown, 0);
    const RECT place = dpi_.Scale(kDock);
    InvalidateRect(hwnd_, &place, FALSE);
}

void frmMain::OnTimer(UINT_PTR id) {
    if (id == tracking::PlayerTracking::kTimer1Id) tracking_->Timer1_Timer();
}

void frmMain::PlNames_DblClick() {
    if (list_.PlNames_DblClick()) writer_.PlayIt(list_);
}

void frmMain::OnDropFiles(std::vector<std::wstring> paths) { DropFiles(list_, paths); }

LRESULT frmMain::OnNotify(const NMHDR& header) {
    if (header.idFrom != static_cast<UINT_PTR>(PlNamesView::kControlId)) return 0;
    switch (header.code) {
    case LVN_GETDISPINFOW:
        names_.FillRow(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
        return 0;
    case LVN_ITEMCHANGED:
        if (!showingSelection_) list_.Select(names_.UserSelection());
        return 0;
    case LVN_ITEMACTIVATE:  // a double-click on a song, or Enter
        PlNames_DblClick();
        return 0;
    default:
        return 0;
    }
}

void frmMain::SyncCount() {
    if (!std::exchange(countPending_, false)) return;
    names_.SetCount(list_.Count(), names_.Count());  // the songs appended since are the new rows
}

void frmMain::OnListChanged(ListChange change, std::size_t first, std::size_t count) {
    if (!hwnd_) return;
    switch (change) {
    case ListChange::Appended:
        if (!countPending_) {
            countPending_ = true;
            PostMessageW(hwnd_, kSyncCountMessage, 0, 0);
        }
        return;
    case ListChange::Removed:
        countPending_ = false;
        names_.SetCount(list_.Count(), std::min(first, names_.Count()));
        return;
    case ListChange::Cleared:
        countPending_ = false;
        names_.SetCount(0);
        return;
    case ListChange::Swapped:
        SyncCount();
        names_.RedrawRows(first, first + count);
        return;
    }
}

void frmMain::OnSelectionChanged(std::ptrdiff_t selected) {
    if (!hwnd_) return;
    SyncCount();
    if (names_.IsSelected(selected)) {
        ListView_EnsureVisible(names_.Handle(), static_cast<int>(selected), FALSE);
        return;
    }
    showingSelection_ = true;
    names_.ShowSelection(selected);
    showingSelection_ = false;
}

void frmMain::OnUpDownChanged(bool) {
    // Up and Down read the model's enabling at each click; nothing is drawn for it.
}

}  // namespace veltra::app
