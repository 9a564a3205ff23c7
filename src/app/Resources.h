#pragma once

// Resource IDs and command IDs, shared by VeltraPlaylist.rc and the code.

#define IDI_APP 1
#define IDC_APP_CURSOR 2
#define IDR_SKIN 3

// Commands: popup items, hot zones, keys and the list's context menu all reach the window as one of
// these in WM_COMMAND; each has its row in the command table (Commands.h).
#define IDM_ADD_FILE 101
#define IDM_ADD_DIR 102
#define IDM_DELETE_SELECTED 103
#define IDM_DELETE_ALL 104
#define IDM_OPEN 105
#define IDM_SAVE 106
#define IDM_FILE_POPUP 110
#define IDM_ADD_POPUP 111
#define IDM_DEL_POPUP 112
#define IDM_MOVE_UP 113
#define IDM_MOVE_DOWN 114
#define IDM_EXIT 115
#define IDM_ABOUT 116
#define IDM_DOCK 117
#define IDM_PLAY 120
#define IDM_UNDO 121
#define IDM_REDO 122
#define IDM_COPY 123
#define IDM_PASTE 124
#define IDM_FIND 125
#define IDM_FIND_NEXT 126
#define IDM_FIND_PREVIOUS 127
#define IDM_CONTEXT_MENU 128
// The context menu's Arrange submenu, and its commands.
#define IDM_ARRANGE_MENU 130
#define IDM_REMOVE_DUPLICATES 131
#define IDM_REMOVE_MISSING 132
#define IDM_SORT_BY_TITLE 133
#define IDM_SORT_BY_PATH 134
#define IDM_REVERSE 135
#define IDM_SHUFFLE 136
#define IDM_SELECT_ALL 137
#define IDM_TOGGLE_SELECTED 138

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
