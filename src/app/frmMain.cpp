#include "frmMain.h"

#include <windowsx.h>
#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "Resources.h"
#include "adding/StartArguments.h"
#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/SingleInstance.h"
#include "platform/WindowIds.h"
#include "platform/MonitorDpi.h"
#include "platform/Random.h"
#include "platform/WindowPost.h"
#include "playlist/Arrange.h"
#include "playlist/Navigation.h"
#include "playlistfiles/LoadSave.h"
#include "playlistfiles/PlaylistReader.h"

namespace veltra::app {

namespace {

constexpr wchar_t kSettingsName[] = L"Playlist.dat";
// "< Dock" at 11.25 pt, in the face of the system's own text, as the list.
constexpr int kDockFontCentiPoints = 1125;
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
    if (findMessage_ != 0 && message == findMessage_) {
        OnFindMessage(*reinterpret_cast<const FINDREPLACEW*>(lParam));
        return 0;
    }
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
    case WM_SETFOCUS:  // the keyboard moves the selection in the list, unless a button has the focus
        if (focusedButton_ < 0) {
            SetFocus(names_.Handle());
        } else {
            FocusButton(focusedButton_);
        }
        return 0;
    case WM_KILLFOCUS:
        if (focusedButton_ >= 0) {
            const RECT place = FocusRect(static_cast<std::size_t>(focusedButton_));
            InvalidateRect(hwnd_, &place, FALSE);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        return OnButtonKey(wParam, message == WM_KEYUP) ? 0 : DefWindowProcW(hwnd_, message, wParam, lParam);
    case WM_GETOBJECT: {
        LRESULT result = 0;
        if (accessibility_ && accessibility_->Answer(wParam, lParam, result)) return result;
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
    case kPressButtonMessage:
        if (wParam < std::size(kButtons) && ButtonAvailable(wParam)) Click(kButtons[wParam].zone);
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
    case kSyncCountMessage:
        SyncCount();
        return 0;
    case WM_COPYDATA:
        return OnCopyData(reinterpret_cast<HWND>(wParam), *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case kStartPathsMessage:
        OnStartPaths();
        return 0;
    case kScanSongsMessage:
        addDir_.OnScanSongs();
        return 0;
    case kHandOffWrittenMessage:
        addDir_.OnHandOffWritten();
        return 0;
    case kFileCheckDoneMessage:
        OnFilesChecked();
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

    accessibility_ =
        std::make_unique<WindowAccessibility>(hwnd_, names_.Handle(), static_cast<AccessibleButtons&>(*this));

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
    dockFont_ = platform::MessageFontFace(dpi_.Value(), dpi_.FontHeight(kDockFontCentiPoints));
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
    // The checker's threads end within 20 ms of this, a share that does not answer included.
    fileChecker_.Cancel();
    checkingFiles_ = false;
    // Drop targets must be revoked while the windows still exist; clients that still hold the accessible
    // object find it cut off from the window.
    listDrop_.reset();
    windowDrop_.reset();
    accessibility_.reset();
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
    if (!status_.empty()) {
        platform::SelectedObject font(dc, dockFont_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kDockColour);
        RECT place = dpi_.Scale(kStatus);
        DrawTextW(dc, status_.c_str(), static_cast<int>(status_.size()), &place,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    DrawFocus(dc);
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
        if (place.zone == zone && place.command != 0) Command(place.command);
    }
}

void frmMain::Command(UINT command) {
    if (command != 0) SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void frmMain::OnCommand(UINT command) {
    switch (command) {
    case IDM_FILE_POPUP:
        File_Click();
        break;
    case IDM_ADD_POPUP:
        Add_Click();
        break;
    case IDM_DEL_POPUP:
        Delete_Click();
        break;
    case IDM_MOVE_UP:
        Up_Click();
        break;
    case IDM_MOVE_DOWN:
        Down_Click();
        break;
    case IDM_EXIT:
        Exit_Click();
        break;
    case IDM_ABOUT:
        About_Click();
        break;
    case IDM_DOCK:
        if (dockShown_) Dock_Click();
        break;
    case IDM_ADD_FILE:
        MenuAddoneFile(list_, dialog_, addFile_);
        break;
    case IDM_ADD_DIR:
        addDir_.Dir_Click(hwnd_);
        break;
    case IDM_DELETE_SELECTED:
        list_.MenuDel();
        break;
    case IDM_DELETE_ALL:
        list_.MenuClear();
        break;
    case IDM_OPEN:
        MenuLoad(list_, dialog_, writer_, addFile_.DefPath);
        break;
    case IDM_SAVE:
        MenuSave(list_, dialog_, writer_, addFile_.DefPath);
        break;
    case IDM_PLAY:
        // Enter on a focused button clicks the button when it is let go.
        if (focusedButton_ < 0) PlNames_DblClick();
        break;
    case IDM_UNDO:
        Undo();
        break;
    case IDM_REDO:
        Redo();
        break;
    case IDM_COPY:
        CopySong();
        break;
    case IDM_PASTE:
        PasteSongs();
        break;
    case IDM_CONTEXT_MENU:
        OnContextMenu(names_.Handle(), {-1, -1});
        break;
    case IDM_FIND:
        ShowFind();
        break;
    case IDM_FIND_NEXT:
        FindNext(true);
        break;
    case IDM_FIND_PREVIOUS:
        FindNext(false);
        break;
    case IDM_REMOVE_DUPLICATES:
    case IDM_REMOVE_MISSING:
    case IDM_SORT_BY_TITLE:
    case IDM_SORT_BY_PATH:
    case IDM_REVERSE:
    case IDM_SHUFFLE:
        Arrange(command);
        break;
    default:
        break;
    }
}

void frmMain::File_Click() { Command(menu_.Track(Popup::FileOpts, hwnd_, PopupAt(dpi_, Popup::FileOpts))); }
void frmMain::Add_Click() { Command(menu_.Track(Popup::Add, hwnd_, PopupAt(dpi_, Popup::Add))); }
void frmMain::Delete_Click() { Command(menu_.Track(Popup::Del, hwnd_, PopupAt(dpi_, Popup::Del))); }

void frmMain::Up_Click() {
    if (list_.UpDownEnabled()) list_.MovePLe(-1);
}

void frmMain::Down_Click() {
    if (list_.UpDownEnabled()) list_.MovePLe(+1);
}

void frmMain::Exit_Click() {
    // Ends at once, a running folder scan and file check included; nothing is saved.
    addDir_.Stop();
    fileChecker_.Cancel();
    checkingFiles_ = false;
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
    if (accessibility_) {
        for (std::size_t i = 0; i < std::size(kButtons); ++i) {
            if (kButtons[i].zone == HotZone::Dock) accessibility_->StateChanged(i);
        }
    }
    if (dockTip_) SendMessageW(dockTip_, TTM_ACTIVATE, shown, 0);
    const RECT place = dpi_.Scale(kDock);
    InvalidateRect(hwnd_, &place, FALSE);
}

void frmMain::OnTimer(UINT_PTR id) {
    if (id == tracking::PlayerTracking::kTimer1Id) tracking_->Timer1_Timer();
    if (id == SongDrag::kScrollTimerId) drag_.OnTimer();
    if (id == kStatusTimerId) {
        KillTimer(hwnd_, kStatusTimerId);
        ShowStatus({}, true);
    }
}

namespace {

// "1 duplicate removed", "3 duplicates removed".
std::wstring Counted(std::size_t count, const wchar_t* one, const wchar_t* many) {
    return std::to_wstring(count) + L" " + (count == 1 ? one : many);
}

}  // namespace

// The list changes in one step, repainted once; the hand-off file stays as the player has it.
void frmMain::Arrange(UINT command) {
    if (!CanRun(command)) return;
    const SongStore& songs = list_.Songs();
    const std::size_t before = songs.Size();
    switch (command) {
    case IDM_REMOVE_DUPLICATES: {
        std::vector<std::uint32_t> kept = KeptWithoutDuplicates(songs);
        const std::size_t removed = before - kept.size();
        list_.Rearrange(std::move(kept), StepLabel::RemoveDuplicates);
        ShowStatus(removed == 0 ? L"Nothing to remove" : Counted(removed, L"duplicate removed", L"duplicates removed"));
        break;
    }
    case IDM_REMOVE_MISSING:
        RemoveMissingFiles();
        break;
    case IDM_SORT_BY_TITLE:
        list_.Rearrange(SortedByTitle(songs), StepLabel::SortByTitle);
        ShowStatus(L"Sorted by title");
        break;
    case IDM_SORT_BY_PATH:
        list_.Rearrange(SortedByPath(songs), StepLabel::SortByPath);
        ShowStatus(L"Sorted by path");
        break;
    case IDM_REVERSE:
        list_.Rearrange(Reversed(before), StepLabel::Reverse);
        ShowStatus(L"Reversed");
        break;
    case IDM_SHUFFLE:
        list_.Shuffle(platform::RandomSeed());
        ShowStatus(L"Shuffled");
        break;
    default:
        break;
    }
}

// The check runs on a copy of the list as it is now, off the window's thread. The user may go on
// changing the list meanwhile: the answers are then applied by path to the list as it is when they
// arrive (KeptAfterFileCheck), so a song added or moved since is judged by its path's answer, and a
// song the check never saw stays.
void frmMain::RemoveMissingFiles() {
    if (checkingFiles_) return;
    checkedSongs_ = list_.Songs();
    checkedPositions_ = FilesToCheck(checkedSongs_);
    const bool started = fileChecker_.Start(
        checkedPositions_.size(),
        [this](std::size_t i) { return std::wstring(checkedSongs_.Path(checkedPositions_[i])); },
        [this, window = hwnd_](std::vector<FileCheck> results) {
            {
                const std::lock_guard lock(checkMutex_);
                checkResults_ = std::move(results);
            }
            platform::PostToWindow(window, kFileCheckDoneMessage);
        });
    if (!started) return;
    checkingFiles_ = true;
    ShowStatus(L"Checking files\u2026", true);
}

void frmMain::OnFilesChecked() {
    if (!checkingFiles_) return;
    checkingFiles_ = false;
    std::vector<FileCheck> results;
    {
        const std::lock_guard lock(checkMutex_);
        results = std::move(checkResults_);
    }
    std::vector<std::uint32_t> kept = KeptAfterFileCheck(list_.Songs(), checkedSongs_, checkedPositions_, results);
    const std::size_t removed = list_.Count() - kept.size();
    list_.Rearrange(std::move(kept), StepLabel::RemoveMissingFiles);
    checkedSongs_ = SongStore();
    checkedPositions_ = {};
    ShowStatus(removed == 0 ? L"Nothing to remove"
                            : Counted(removed, L"missing file removed", L"missing files removed"));
}

void frmMain::ShowStatus(std::wstring text, bool lasting) {
    status_ = std::move(text);
    if (lasting) {
        KillTimer(hwnd_, kStatusTimerId);
    } else {
        SetTimer(hwnd_, kStatusTimerId, kStatusMilliseconds, nullptr);
    }
    const RECT place = dpi_.Scale(kStatus);
    InvalidateRect(hwnd_, &place, FALSE);
}

void frmMain::PlNames_DblClick() {
    if (list_.PlNames_DblClick()) writer_.PlayIt(list_);
}

void frmMain::OnDropFiles(std::vector<std::wstring> paths) { DropFiles(list_, paths); }

void frmMain::OpenStartPaths(std::vector<std::wstring> paths) {
    if (paths.empty()) return;
    startPaths_.push_back(std::move(paths));
    PostMessageW(hwnd_, kStartPathsMessage, 0, 0);
}

// Only what a start of this program run by this user in this session sends is taken; the data is copied
// and opened later, so the sender is not kept waiting while a playlist loads.
bool frmMain::OnCopyData(HWND sender, const COPYDATASTRUCT& copy) {
    if (copy.dwData != kStartArgumentsTag || !platform::IsOwnUsersWindow(sender)) return false;
    std::optional<std::vector<std::wstring>> paths = DecodeStartArguments(copy.lpData, copy.cbData);
    if (!paths) return false;
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    SetForegroundWindow(hwnd_);
    OpenStartPaths(std::move(*paths));
    return true;
}

void frmMain::OnStartPaths() {
    for (std::vector<std::wstring>& paths : std::exchange(startPaths_, {})) {
        StartRequest request =
            DecideStart(std::move(paths), [](const std::wstring& path) { return !platform::IsFolder(path); });
        switch (request.action) {
        case StartRequest::Action::Load:
            ReadPL(list_, request.paths.front(), writer_);
            break;
        case StartRequest::Action::Append:
            DropFiles(list_, request.paths);
            break;
        case StartRequest::Action::Nothing:
            break;
        }
    }
}

// A folder scan's songs are one step only when nothing undoes part of the list under it: undo and redo
// wait until the scan is over.
void frmMain::Undo() {
    if (!addDir_.Running()) list_.Undo();
}

void frmMain::Redo() {
    if (!addDir_.Running()) list_.Redo();
}

void frmMain::CopySong() {
    if (list_.Selected() < 0) return;
    platform::CopyFileToClipboard(hwnd_, std::wstring(list_.PathAt(static_cast<std::size_t>(list_.Selected()))));
}

void frmMain::PasteSongs() {
    const std::vector<std::wstring> paths = platform::FilesOnClipboard(hwnd_);
    if (!paths.empty()) DropFiles(list_, paths, StepLabel::Paste);
}

void frmMain::ShowFind() {
    if (findDialog_) {
        SetActiveWindow(findDialog_);
        return;
    }
    if (findMessage_ == 0) findMessage_ = RegisterWindowMessageW(FINDMSGSTRINGW);
    find_ = {};
    find_.lStructSize = sizeof(find_);
    find_.hwndOwner = hwnd_;
    find_.Flags = FR_DOWN | FR_HIDEWHOLEWORD;
    find_.lpstrFindWhat = findText_;
    find_.wFindWhatLen = static_cast<WORD>(std::size(findText_));
    findDialog_ = FindTextW(&find_);
}

void frmMain::OnFindMessage(const FINDREPLACEW& find) {
    if (find.Flags & FR_DIALOGTERM) {
        findDialog_ = nullptr;
        return;
    }
    if (find.Flags & FR_FINDNEXT) FindNext((find.Flags & FR_DOWN) != 0);
}

void frmMain::FindNext(bool forward) {
    const std::wstring_view text = findText_;
    if (text.empty()) {
        ShowFind();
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
LRESULT frmMain::FindTyped(const NMLVFINDITEMW& find) {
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

// Wine's list view moving its own selection looks at every row: an arrow key took 650 ms on a list of
// 1,000,000. The window moves the selection as the list would, in 1-2 ms. With Ctrl, Shift or Alt held the
// key is the list's (or a command's) as before.
bool frmMain::TakeListKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.hwnd != names_.Handle()) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0) return false;
    constexpr struct {
        WPARAM vk;
        NavigationKey key;
    } kListKeys[] = {{VK_UP, NavigationKey::Up},        {VK_DOWN, NavigationKey::Down},
                     {VK_HOME, NavigationKey::Home},    {VK_END, NavigationKey::End},
                     {VK_PRIOR, NavigationKey::PageUp}, {VK_NEXT, NavigationKey::PageDown}};
    const auto listKey = std::find_if(std::begin(kListKeys), std::end(kListKeys),
                                      [&](const auto& entry) { return entry.vk == msg.wParam; });
    if (listKey == std::end(kListKeys)) return false;
    const NavigationKey key = listKey->key;
    SyncCount();
    const PageInView shown{static_cast<std::size_t>(std::max(0, ListView_GetTopIndex(names_.Handle()))),
                           static_cast<std::size_t>(std::max(1, ListView_GetCountPerPage(names_.Handle())))};
    const std::ptrdiff_t row = RowAfterKey(key, list_.Selected(), list_.Count(), shown);
    if (row >= 0) list_.Select(row);
    return true;
}

bool frmMain::CanRun(UINT command) const {
    const std::ptrdiff_t selected = list_.Selected();
    const auto count = static_cast<std::ptrdiff_t>(list_.Count());
    switch (command) {
    case IDM_PLAY:
    case IDM_DELETE_SELECTED:
    case IDM_COPY:
        return selected >= 0;
    case IDM_MOVE_UP:
        return selected > 0;
    case IDM_MOVE_DOWN:
        return selected >= 0 && selected + 1 < count;
    case IDM_PASTE:
        return platform::ClipboardHasFiles();
    case IDM_ADD_DIR:
        return !addDir_.Running();
    case IDM_UNDO:
        return list_.CanUndo() && !addDir_.Running();
    case IDM_REDO:
        return list_.CanRedo() && !addDir_.Running();
    case IDM_FIND:
        return count > 0;
    case IDM_REMOVE_DUPLICATES:
    case IDM_SORT_BY_TITLE:
    case IDM_SORT_BY_PATH:
    case IDM_REVERSE:
    case IDM_SHUFFLE:
        return count > 1;
    case IDM_REMOVE_MISSING:
        return count > 0 && !checkingFiles_;
    case IDM_ARRANGE_MENU:
        return count > 0;
    default:
        return true;
    }
}

// The list's context menu: a right-click on it, the Apps key or Shift+F10. From the keyboard (-1, -1)
// it opens at the selected song, or at the list's top-left corner.
void frmMain::OnContextMenu(HWND from, POINT screen) {
    if (from != names_.Handle()) return;
    if (screen.x == -1 && screen.y == -1) {
        RECT row{};
        const std::ptrdiff_t selected = list_.Selected();
        POINT at{0, 0};
        if (selected >= 0 && ListView_IsItemVisible(names_.Handle(), static_cast<int>(selected)) &&
            ListView_GetItemRect(names_.Handle(), static_cast<int>(selected), &row, LVIR_BOUNDS)) {
            at = {row.left + 8, row.bottom};
        }
        ClientToScreen(names_.Handle(), &at);
        screen = at;
    }
    ShowContextMenu(screen);
}

void frmMain::ShowContextMenu(POINT screen) {
    const auto linesOf = [this](std::span<const ContextItem> items) {
        std::vector<MenuWindow::Line> lines;
        for (const ContextItem& item : items) {
            if (!item.caption) {
                lines.push_back({0, {}, false, {}});
                continue;
            }
            std::wstring caption = item.caption;
            const auto step = item.command == IDM_UNDO   ? list_.UndoLabel()
                              : item.command == IDM_REDO ? list_.RedoLabel()
                                                         : std::nullopt;
            if (step) caption += std::wstring(L" ") + StepName(*step);
            if (item.key) caption += std::wstring(L"\t") + item.key;
            lines.push_back({item.command, std::move(caption), CanRun(item.command), {}});
        }
        return lines;
    };
    std::vector<MenuWindow::Line> lines = linesOf(kContextItems);
    for (MenuWindow::Line& line : lines) {
        if (line.command == IDM_ARRANGE_MENU) line.submenu = linesOf(kArrangeItems);
    }
    Command(menu_.TrackContext(lines, hwnd_, screen));
}

LRESULT frmMain::OnNotify(const NMHDR& header) {
    if (header.hwndFrom == names_.Tip() && header.code == TTN_GETDISPINFOW) {
        names_.FillTip(*reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(&header)));
        return 0;
    }
    if (header.idFrom != static_cast<UINT_PTR>(PlNamesView::kControlId)) return 0;
    switch (header.code) {
    case LVN_GETDISPINFOW:
        names_.FillRow(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
        return 0;
    case LVN_ITEMCHANGED:
        if (!showingSelection_) list_.Select(names_.UserSelection());
        return 0;
    case LVN_ODFINDITEMW:
        return FindTyped(*reinterpret_cast<const NMLVFINDITEMW*>(&header));
    case LVN_ITEMACTIVATE:  // a double-click on a song (Enter is a key of the window)
        Command(IDM_PLAY);
        return 0;
    case LVN_KEYDOWN: {
        const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(&header)->wVKey;
        if (key == VK_TAB) MoveFocus(GetKeyState(VK_SHIFT) < 0);
        if (key == VK_ESCAPE) drag_.Cancel();
        return 0;
    }
    case LVN_BEGINDRAG:
        drag_.Begin(hwnd_, static_cast<std::size_t>(reinterpret_cast<const NMLISTVIEW*>(&header)->iItem), dpi_);
        return 0;
    case NM_CUSTOMDRAW:
        return drag_.CustomDraw(*reinterpret_cast<const NMLVCUSTOMDRAW*>(&header));
    case NM_SETFOCUS:  // the list took the focus, by a click or by Tab
        FocusButton(-1);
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
    // A key, an undo or a finished check that changes the songs under a drag ends it: the dragged one may
    // be gone or elsewhere. Songs appended at the end by a folder scan leave it be.
    if (change != ListChange::Appended) drag_.Cancel();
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
    case ListChange::Moved:
        SyncCount();
        names_.RedrawRows(first, first + count);
        return;
    case ListChange::Changed:
        countPending_ = false;
        names_.SetCount(list_.Count(), std::min(first, names_.Count()));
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
    // Up and Down read the model's enabling at each click; nothing is drawn for it, but a screen reader is told.
    if (!accessibility_) return;
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        if (kButtons[i].zone == HotZone::Up || kButtons[i].zone == HotZone::Down) accessibility_->StateChanged(i);
    }
}

bool frmMain::ButtonAvailable(std::size_t button) const {
    switch (kButtons[button].zone) {
    case HotZone::Up:
    case HotZone::Down:
        return list_.UpDownEnabled();
    case HotZone::Dock:
        return dockShown_;
    default:
        return true;
    }
}

RECT frmMain::ButtonRect(std::size_t button) const {
    for (const ZonePlace& place : kHotZones) {
        if (place.zone == kButtons[button].zone) return dpi_.Scale(place.box);
    }
    return {};
}

// The outline around a focused button: one pixel outside its zone.
RECT frmMain::FocusRect(std::size_t button) const {
    RECT place = ButtonRect(button);
    InflateRect(&place, 1, 1);
    return place;
}

AccessibleButton frmMain::Button(std::size_t index) const {
    RECT place = ButtonRect(index);
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&place), 2);
    const bool shown = kButtons[index].zone != HotZone::Dock || dockShown_;
    return {kButtons[index].name, place, ButtonAvailable(index), shown};
}

void frmMain::PressButton(std::size_t index) { PostMessageW(hwnd_, kPressButtonMessage, index, 0); }

// Tab goes from the list through the buttons that take clicks now and back to the list; Shift+Tab the
// other way round.
void frmMain::MoveFocus(bool back) {
    const auto count = static_cast<std::ptrdiff_t>(std::size(kButtons));
    std::ptrdiff_t at = focusedButton_;
    for (std::ptrdiff_t step = 0; step <= count; ++step) {
        at = back ? (at < 0 ? count - 1 : at - 1) : (at + 1 >= count ? -1 : at + 1);
        if (at < 0 || ButtonAvailable(static_cast<std::size_t>(at))) break;
    }
    FocusButton(at);
    if (at < 0) SetFocus(names_.Handle());
}

void frmMain::FocusButton(std::ptrdiff_t button) {
    if (focusedButton_ >= 0) {
        const RECT old = FocusRect(static_cast<std::size_t>(focusedButton_));
        InvalidateRect(hwnd_, &old, FALSE);
    }
    focusedButton_ = button;
    if (button < 0) return;
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    const RECT place = FocusRect(static_cast<std::size_t>(button));
    InvalidateRect(hwnd_, &place, FALSE);
    if (accessibility_) accessibility_->FocusMoved(static_cast<std::size_t>(button));
}

// Space and Enter click when let go: a popup opened on the press would take the key's own release and
// characters as its input and close at once.
bool frmMain::OnButtonKey(WPARAM key, bool released) {
    if (focusedButton_ < 0) return false;
    switch (key) {
    case VK_TAB:
        if (!released) MoveFocus(GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_SPACE:
    case VK_RETURN:
        if (released && ButtonAvailable(static_cast<std::size_t>(focusedButton_))) {
            Click(kButtons[focusedButton_].zone);
        }
        return true;
    default:
        return false;
    }
}

// A dotted outline in the skin's accent colour around the focused button, only while the window has
// the keyboard.
void frmMain::DrawFocus(HDC dc) {
    if (focusedButton_ < 0 || GetFocus() != hwnd_) return;
    const RECT place = FocusRect(static_cast<std::size_t>(focusedButton_));
    LOGBRUSH colour = {BS_SOLID, kFocusColour, 0};
    platform::UniqueGdiObject pen(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &colour, 0, nullptr));
    platform::SelectedObject usePen(dc, pen.get());
    platform::SelectedObject noFill(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, place.left, place.top, place.right, place.bottom);
}

}  // namespace veltra::app
