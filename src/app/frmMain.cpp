#include "frmMain.h"

#include <windowsx.h>
#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "ListMenu.h"
#include "Resources.h"
#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/MonitorDpi.h"
#include "platform/SingleInstance.h"
#include "platform/WindowClass.h"
#include "platform/WindowIds.h"
#include "playlist/Arrange.h"
#include "playlist/Titles.h"

namespace veltra::app {

namespace {

constexpr wchar_t kSettingsName[] = L"Playlist.dat";
static_assert(kAppMessageBase == WM_APP, "the window's own messages lie from WM_APP on");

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
      drag_(list_, names_),
      choosing_(list_, names_,
                {[this] { SendCommand(IDM_PLAY); }, [this](POINT at) { OnContextMenu(names_.Handle(), at); },
                 [this](std::size_t row) { drag_.Begin(hwnd_, row, dpi_); }}),
      menu_(instance),
      buttons_(
          dpi_, [this](HotZone zone) { return ZoneAvailable(zone); }, [this](HotZone zone) { Click(zone); }),
      search_(list_),
      startPaths_(list_, writer_) {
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
    wc.lpfnWndProc = platform::OwnedWindowProc<frmMain, &frmMain::hwnd_, &frmMain::OnMessage>;
    wc.hInstance = instance_;
    wc.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_APP));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(instance_, MAKEINTRESOURCEW(IDC_APP_CURSOR));
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc)) return false;
    cursor_ = wc.hCursor;

    // No frame and no title bar; the system menu and the minimise box only serve the task-bar button.
    const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_APPWINDOW;
    RECT frame = {0, 0, dpi_.Scale(kClientWidth), dpi_.Scale(kClientHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    CreateWindowExW(exStyle, kClassName, kMainCaption, style, kStartPosition.x, kStartPosition.y,
                    frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance_, this);
    if (!hwnd_) return false;
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    return true;
}

LRESULT frmMain::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (search_.OnMessage(message, lParam)) return 0;
    if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) {
        bottomBar_.RelayToTip(message, wParam, lParam);
        if (OnMouse(message, wParam, lParam)) return 0;
    }
    if (OnOwnMessage(message)) return 0;
    if (LRESULT result = 0; buttons_.OnMessage(message, wParam, lParam, result)) return result;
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
    case WM_CAPTURECHANGED:
        OnCaptureLost();
        return 0;
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        OnSystemChange(message, wParam, lParam);
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_CONTEXTMENU:
        // From the keyboard (-1) the menu comes through the keys' table (Apps, Shift+F10), so it never
        // opens twice for one key.
        if (lParam != -1) OnContextMenu(reinterpret_cast<HWND>(wParam), PointOf(lParam));
        return 0;
    case WM_DPICHANGED:  // moved to a monitor of another scale, or the scale was changed
        ApplyDpi(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_COPYDATA:
        return startPaths_.OnCopyData(hwnd_, reinterpret_cast<HWND>(wParam),
                                      *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

bool frmMain::OnMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnButtonDown(PointOf(lParam), wParam, false);
        return true;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        OnButtonDown(PointOf(lParam), wParam, true);
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnButtonUp(PointOf(lParam), wParam);
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(lParam));
        return true;
    default:
        return false;
    }
}

// The window's own messages (WindowIds.h), posted by its pieces and their threads.
bool frmMain::OnOwnMessage(UINT message) {
    switch (message) {
    case kStartPathsMessage:
        startPaths_.Open();
        return true;
    case kScanSongsMessage:
        addDir_.OnScanSongs();
        return true;
    case kHandOffWrittenMessage:
        addDir_.OnHandOffWritten();
        return true;
    case kFileCheckDoneMessage:
        OnFilesChecked();
        return true;
    default:
        return false;
    }
}

// The monitors, the work area, high contrast or the system's colours changed.
void frmMain::OnSystemChange(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DISPLAYCHANGE:
        tracking_->OnDisplayChanged();
        break;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETWORKAREA) tracking_->OnDisplayChanged();
        if (wParam == SPI_SETHIGHCONTRAST) names_.UpdateColours();
        break;
    case WM_SYSCOLORCHANGE:  // common controls learn of it from their parent
        SendMessageW(names_.Handle(), message, wParam, lParam);
        names_.UpdateColours();
        break;
    default:  // WM_THEMECHANGED
        names_.UpdateColours();
        break;
    }
}

bool frmMain::OnCreate() {
    messages_.SetOwner(hwnd_);
    dialog_.SetOwner(hwnd_);
    // Created at the system's DPI; the monitor it opened on may have another.
    dpi_ = Dpi(platform::WindowDpi(hwnd_));
    if (!names_.Create(hwnd_, instance_, dpi_)) return false;

    keys_.reset(CreateKeys(Commands()));
    search_.SetOwner(hwnd_);
    bottomBar_.Create(hwnd_, instance_, dpi_);
    buttons_.Connect(hwnd_, ListWindows{names_.Handle(), names_.Frame(), names_.ScrollBar()});

    windowDrop_ = platform::FileDropTarget::Register(hwnd_, [this](auto paths) { OnDropFiles(std::move(paths)); });
    listDrop_ =
        platform::FileDropTarget::Register(names_.Handle(), [this](auto paths) { OnDropFiles(std::move(paths)); });
    // The player skips songs whose names it cannot read; the user hears of them at every hand-off.
    writer_.SetOnUnreadableNames([this](std::size_t count) { bottomBar_.ShowStatus(UnreadableNamesText(count)); });
    // A later start run normally hands its paths over to a copy run as administrator too.
    platform::AcceptCopyDataFromLowerIntegrity(hwnd_);

    tracking_ = std::make_unique<tracking::PlayerTracking>(hwnd_, platform::ProgramFolder() + kSettingsName,
                                                           [this](bool shown) { ShowDock(shown); });
    tracking_->SetWidthAt([this](int dpi) {
        const RECT frame = FrameAt(dpi);
        return static_cast<std::int32_t>(frame.right - frame.left);
    });
    ApplyDpi(dpi_.Value(), nullptr);
    tracking_->Start();
    return true;
}

void frmMain::ApplyDpi(int dpi, const RECT* suggested) {
    dpi_ = Dpi(dpi);
    skin_.Load(instance_, dpi_, hwnd_);
    if (skin_.Cursor()) cursor_ = skin_.Cursor();
    names_.ApplyDpi(dpi_);
    bottomBar_.ApplyDpi(dpi_);
    // The size for this DPI, where the system suggests (a DPI change) or where the window is.
    RECT place{};
    if (suggested) {
        place = *suggested;
    } else {
        GetWindowRect(hwnd_, &place);
    }
    RECT frame = FrameAt(dpi_.Value());
    // A DPI change inside the tracking's own move: the tracking sized the window for this scale, and for the
    // player's height, before it moved it.
    std::optional<tracking::PixelRect> moving;
    if (tracking_) moving = tracking_->MovingTo();
    if (suggested && moving) {
        place = {moving->left, moving->top, moving->right, moving->bottom};
        frame = place;
    }
    SetWindowPos(hwnd_, nullptr, place.left, place.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The tracking's twips follow the window's scale; set after the move so a drag goes on from there.
    if (tracking_) tracking_->SetTwipsPerPixel(dpi_.TwipsPerPixel());
    InvalidateRect(hwnd_, nullptr, FALSE);
}

RECT frmMain::FrameAt(int dpi) const {
    const Dpi scale(dpi);
    RECT frame = {0, 0, scale.Scale(kClientWidth), scale.Scale(kClientHeight)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    return frame;
}

void frmMain::OnDestroy() {
    // The checker's threads end within 20 ms of this, a share that does not answer included.
    missingFiles_.Cancel();
    // Drop targets must be revoked while the windows still exist; clients that still hold the accessible
    // object find it cut off from the window.
    listDrop_.reset();
    windowDrop_.reset();
    buttons_.Disconnect();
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
    bottomBar_.Paint(dc);
    buttons_.Paint(dc);
    EndPaint(hwnd_, &ps);
}

HotZone frmMain::ZoneAt(POINT client) const {
    // On the zones' pixels (Dpi::Scale), the very pixels the skin paints the buttons on.
    for (const ZonePlace& place : kHotZones) {
        if (place.zone == HotZone::Dock && !bottomBar_.DockShown()) continue;
        const RECT box = dpi_.Scale(place.box);
        if (PtInRect(&box, client)) return place.zone;
    }
    return HotZone::None;
}

// A click is a press and a release of the left or right button over the same zone. The window holds
// the pointer while a button is down, so a release outside it is seen and a drag on the title bar
// follows the pointer anywhere.
void frmMain::OnButtonDown(POINT client, WPARAM buttons, bool secondOfDouble) {
    if (drag_.Active()) return;  // the other buttons do nothing while a song is dragged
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
    if (drag_.Active()) {
        if (!(buttons & MK_LBUTTON)) drag_.Drop();
        return;
    }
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
    if (drag_.Active()) {
        drag_.Follow();
        return;
    }
    if (!titlebarHeld_ && ZoneAt(client) != HotZone::lTitlebar) return;
    tracking_->lTitlebar_MouseMove(client.x - dpi_.Scale(kTitlebar.left), client.y - dpi_.Scale(kTitlebar.top));
}

void frmMain::OnCaptureLost() {
    drag_.Cancel();
    pressed_ = HotZone::None;
    if (std::exchange(titlebarHeld_, false)) tracking_->lTitlebar_MouseUp();
}

void frmMain::Click(HotZone zone) {
    for (const ZonePlace& place : kHotZones) {
        if (place.zone == zone && place.command != 0) SendCommand(place.command);
    }
}

// A button takes clicks when its command can run: the rule its row holds.
bool frmMain::ZoneAvailable(HotZone zone) const {
    for (const ZonePlace& place : kHotZones) {
        if (place.zone != zone) continue;
        const Command* row = RowOf(Commands(), place.command);
        return !row || CanRun(*row);
    }
    return true;
}

void frmMain::SendCommand(UINT id) {
    if (id != 0) SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void frmMain::OnCommand(UINT id) {
    const Command* command = RowOf(Commands(), id);
    if (!command || !command->run || !CanRun(*command)) return;
    command->run(*this, *command);
    if (command->status.after) bottomBar_.ShowStatus(command->status.after);
    // What the command changed is drawn now, not after the input queued behind it (the keys of its chord
    // going up, say), which the message loop would hand out first. Not after "Exit": a null window would
    // be the desktop, every window on it drawn.
    if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void frmMain::File_Click() { SendCommand(menu_.Track(Popup::FileOpts, hwnd_, PopupAt(dpi_, Popup::FileOpts))); }
void frmMain::Add_Click() { SendCommand(menu_.Track(Popup::Add, hwnd_, PopupAt(dpi_, Popup::Add))); }
void frmMain::Delete_Click() { SendCommand(menu_.Track(Popup::Del, hwnd_, PopupAt(dpi_, Popup::Del))); }

void frmMain::Up_Click() { list_.MovePLe(-1); }
void frmMain::Down_Click() { list_.MovePLe(+1); }

void frmMain::Exit_Click() {
    // Ends at once, a running folder scan and file check included; nothing is saved.
    addDir_.Stop();
    missingFiles_.Cancel();
    DestroyWindow(hwnd_);
}

void frmMain::About_Click() { messages_.ShowMessage(kAboutText, MessageIcon::Information); }

void frmMain::Dock_Click() { tracking_->Dock_Click(); }

void frmMain::ShowDock(bool shown) {
    if (bottomBar_.ShowDock(shown)) buttons_.AvailabilityMayHaveChanged();
}

void frmMain::OnTimer(UINT_PTR id) {
    if (id == tracking::PlayerTracking::kTimer1Id) tracking_->Timer1_Timer();
    if (id == SongDrag::kScrollTimerId) drag_.OnTimer();
    if (id == kStatusTimerId) bottomBar_.OnStatusTimer();
}

// Each Arrange command changes the list in one step, repainted once; the hand-off file stays as the
// player has it.
void frmMain::Arrange(const Command& row, std::vector<std::uint32_t> kept) {
    const std::size_t removed = list_.Count() - kept.size();
    list_.Rearrange(std::move(kept), *row.step);
    if (!row.status.one) return;
    bottomBar_.ShowStatus(removed == 0
                              ? kNothingToRemove
                              : std::to_wstring(removed) + L" " + (removed == 1 ? row.status.one : row.status.many));
}

// The check runs on a copy of the list as it is now, off the window's thread; the user may go on
// changing the list meanwhile.
void frmMain::RemoveMissingFiles(const Command& row) {
    if (missingFiles_.Start(list_.Songs(), hwnd_)) bottomBar_.ShowStatus(row.status.running, true);
}

void frmMain::OnFilesChecked() {
    std::optional<std::vector<std::uint32_t>> kept = missingFiles_.Finish(list_.Songs());
    if (kept) Arrange(*RowOf(Commands(), IDM_REMOVE_MISSING), std::move(*kept));
}

void frmMain::PlNames_DblClick() {
    if (list_.PlNames_DblClick()) writer_.PlayIt(list_);
}

void frmMain::OnDropFiles(std::vector<std::wstring> paths) { DropFiles(list_, paths); }

void frmMain::OpenStartPaths(std::vector<std::wstring> paths) { startPaths_.Add(hwnd_, std::move(paths)); }

void frmMain::CopySongs() {
    const Selection& selected = list_.SelectedSongs();
    std::vector<std::wstring> paths;
    paths.reserve(selected.Count());
    for (std::ptrdiff_t at = selected.First(); at >= 0; at = selected.Next(static_cast<std::size_t>(at) + 1)) {
        paths.emplace_back(list_.PathAt(static_cast<std::size_t>(at)));
    }
    if (!paths.empty()) platform::CopyFilesToClipboard(hwnd_, paths);
}

// Pasted songs go in after the last selected song (at the end when none is), and become the selection.
void frmMain::PasteSongs(StepLabel step) {
    const std::vector<std::wstring> paths = platform::FilesOnClipboard(hwnd_);
    if (paths.empty()) return;
    std::vector<Entry> songs;
    songs.reserve(paths.size());
    for (const std::wstring& path : paths) songs.push_back({GetTitle(path), path});
    list_.Insert(list_.PastePlace(), songs, step);
}

// Wine's list view moving its own selection looks at every row, which on a long list makes an arrow key
// or a click slow (wine-notes.md, the list view's keys). The window moves the playlist's selection as a
// list would, and the list view is told after (ListStateMirror). With Alt held the key is a command's.
bool frmMain::TakeListKey(const MSG& msg) {
    if (search_.TakeTyped(msg, names_.Handle())) return true;
    if (msg.message != WM_KEYDOWN || msg.hwnd != names_.Handle()) return false;
    // A space while a title is being typed is part of it, not a choice of the focused song.
    if (msg.wParam == VK_SPACE && search_.Typing(msg.time)) {
        TranslateMessage(&msg);
        return true;
    }
    names_.CatchUp();
    return choosing_.TakeKey(msg);
}

bool frmMain::TakeListMouse(const MSG& msg) {
    if (msg.hwnd != names_.Handle() || drag_.Active()) return false;
    if (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK) names_.CatchUp();
    return choosing_.TakeMouse(msg);
}

// The list's context menu: a right-click on it, the Apps key or Shift+F10. From the keyboard (-1, -1)
// it opens at the selected song, or at the list's top-left corner.
void frmMain::OnContextMenu(HWND from, POINT screen) {
    if (from != names_.Handle()) return;
    if (screen.x == -1 && screen.y == -1) screen = KeyboardMenuPoint(names_.Handle(), list_.Focused());
    const ListMenuState state{[this](const Command& command) { return CanRun(command); }, list_.UndoLabel(),
                              list_.RedoLabel(), list_.SelectedCount()};
    SendCommand(menu_.TrackContext(ListMenuLines(Commands(), state), hwnd_, screen));
}

LRESULT frmMain::OnNotify(const NMHDR& header) {
    if (header.hwndFrom == names_.Tip().Handle() && header.code == TTN_GETDISPINFOW) {
        names_.Tip().Fill(*reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(&header)));
        return 0;
    }
    if (header.idFrom != static_cast<UINT_PTR>(PlNamesView::kControlId)) return 0;
    switch (header.code) {
    case LVN_GETDISPINFOW:
        names_.FillRow(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
        return 0;
    case LVN_ITEMCHANGED:
        if (!names_.Telling()) AdoptListState(*reinterpret_cast<const NMLISTVIEW*>(&header));
        return 0;
    case LVN_ODFINDITEMW:
        return search_.Typed(*reinterpret_cast<const NMLVFINDITEMW*>(&header));
    case LVN_ITEMACTIVATE:  // a double-click on a song (Enter is a key of the window)
        SendCommand(IDM_PLAY);
        return 0;
    case LVN_KEYDOWN: {
        const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(&header)->wVKey;
        if (key == VK_TAB) buttons_.MoveFocus(GetKeyState(VK_SHIFT) < 0);
        if (key == VK_ESCAPE) drag_.Cancel();
        return 0;
    }
    case NM_CUSTOMDRAW: {  // the rows in the list's colours, then the drag's line over them
        auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header));
        return names_.CustomDraw(draw) | drag_.CustomDraw(draw);
    }
    case NM_SETFOCUS:  // the list took the focus, by a click or by Tab
        buttons_.ListFocused();
        return 0;
    default:
        return 0;
    }
}

// A row selected or let go by the list view itself, which only a client of its accessibility does
// (IAccessible::accSelect, UI Automation's SelectionItem): the playlist follows.
void frmMain::AdoptListState(const NMLISTVIEW& change) {
    if (!(change.uChanged & LVIF_STATE) || !((change.uNewState ^ change.uOldState) & LVIS_SELECTED)) return;
    const bool selected = (change.uNewState & LVIS_SELECTED) != 0;
    if (change.iItem < 0) {
        if (selected) {
            list_.SelectAll();
        } else {
            list_.Select(-1);
        }
        return;
    }
    const auto row = static_cast<std::size_t>(change.iItem);
    if (row < list_.Count() && list_.IsSelected(row) != selected) list_.ToggleSelected(row);
}

void frmMain::OnListChanged(ListChange change, std::size_t first, std::size_t count) {
    if (!hwnd_) return;
    // A key, an undo or a finished check that changes the songs under a drag ends it: the dragged one may
    // be gone or elsewhere. Songs appended at the end by a folder scan leave it be.
    if (change != ListChange::Appended) drag_.Cancel();
    buttons_.AvailabilityMayHaveChanged();
    names_.OnListChanged(change, first, count);
}

void frmMain::OnSelectionChanged(std::ptrdiff_t) {
    if (!hwnd_) return;
    names_.CatchUp();
    names_.ShowSelection();
    buttons_.AvailabilityMayHaveChanged();
    bottomBar_.ShowSelected(list_.SelectedCount());
}

// Whether Up and Down can move anything follows the songs and the selection (their rows' rule); nothing
// is drawn for it, but a screen reader is told.
void frmMain::OnUpDownChanged(bool) { buttons_.AvailabilityMayHaveChanged(); }

}  // namespace veltra::app
