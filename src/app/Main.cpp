#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "Resources.h"
#include "frmMain.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // OLE for the drop targets and the folder picker; STA on the window's thread.
    if (FAILED(OleInitialize(nullptr))) return 1;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    int exitCode = 1;
    {
        veltra::app::frmMain window(instance);
        if (window.Create(showCommand)) {
            // The keys of the window, while it or its list has the keyboard. Popups, dialogs and
            // message boxes run loops of their own, so no key reaches a command while one is open.
            HACCEL keys = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDA_KEYS));
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                if (window.TakeDialogMessage(msg)) continue;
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
