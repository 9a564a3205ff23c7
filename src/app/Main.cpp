#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "adding/StartArguments.h"
#include "frmMain.h"
#include "platform/Files.h"
#include "platform/SingleInstance.h"

namespace {

constexpr wchar_t kInstanceName[] = L"VeltraMp3Playlist";

// A start with paths while the program runs hands them to the running window and ends there. False when
// no running window took them; this start then opens its own window with them.
bool HandToRunningCopy(const std::vector<std::wstring>& paths) {
    const HWND running = veltra::platform::FindOwnWindow(veltra::app::frmMain::kClassName, 3000);
    if (!running) return false;
    const std::wstring payload = veltra::EncodeStartArguments(paths);
    return veltra::platform::SendCopyData(running, veltra::kStartArgumentsTag, payload.data(),
                                          payload.size() * sizeof(wchar_t));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    const veltra::platform::PathArguments arguments = veltra::platform::ReadPathArguments();
    // The arguments are full paths now; the folder the program was started in is the user's to rename.
    veltra::platform::EnterProgramFolder();
    const veltra::platform::RunningInstance running(kInstanceName);
    // A start without arguments opens a window of its own, even beside a running one.
    if (!running.First() && arguments.given && HandToRunningCopy(arguments.existing)) return 0;

    // OLE for the drop targets and the folder picker; STA on the window's thread.
    if (FAILED(OleInitialize(nullptr))) return 1;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    int exitCode = 1;
    {
        veltra::app::frmMain window(instance);
        if (window.Create(showCommand)) {
            window.OpenStartPaths(arguments.existing);
            // The keys of the window, while it or its list has the keyboard. Popups, dialogs and
            // message boxes run loops of their own, so no key reaches a command while one is open.
            const HACCEL keys = window.Keys();
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                if (window.TakeDialogMessage(msg) || window.TakeListKey(msg) || window.TakeListWheel(msg) ||
                    window.TakeListMouse(msg))
                    continue;
                window.RelayToTips(msg);
                HWND main = window.Handle();
                const bool ours = main && (msg.hwnd == main || IsChild(main, msg.hwnd));
                if (ours && keys && TranslateAcceleratorW(main, keys, &msg)) continue;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            exitCode = static_cast<int>(msg.wParam);
        }
    }
    OleUninitialize();
    return exitCode;
}
