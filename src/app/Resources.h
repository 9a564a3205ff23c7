#pragma once

// Resource IDs, shared by VeltraPlaylist.rc and the code (the commands' ids are the command table's,
// Commands.h).

#define IDI_APP 1
#define IDC_APP_CURSOR 2
#define IDR_SKIN 3

// The skin and the cursor drawn for the larger scales (IDR_SKIN and IDC_APP_CURSOR are 100 %).
#define IDR_SKIN_125 11
#define IDR_SKIN_150 12
#define IDR_SKIN_175 13
#define IDR_SKIN_200 14
#define IDR_SKIN_250 15
#define IDC_APP_CURSOR_125 21
#define IDC_APP_CURSOR_150 22
#define IDC_APP_CURSOR_175 23
#define IDC_APP_CURSOR_200 24
#define IDC_APP_CURSOR_250 25
