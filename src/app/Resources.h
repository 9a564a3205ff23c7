#pragma once

// Resource IDs, shared by VeltraPlaylist.rc and the code.

#define IDI_APP 1
#define IDC_APP_CURSOR 2
#define IDR_SKIN 3
