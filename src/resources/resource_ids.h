/* The program's resource and control ids. Plain macros: the resource compiler reads this file
   too, and it knows neither namespaces nor constexpr. */
#ifndef KIVRO_RESOURCE_IDS_H
#define KIVRO_RESOURCE_IDS_H

/* The main window's title: programs that look for the running assistant find it by this. */
#define KIVRO_MAIN_WINDOW_TITLE "21 Kivro 5.1 - Pogo version"

/* Dialog templates */
#define IDD_ABOUTBOX 100
#define IDD_KIVRO_DIALOG 102
#define IDD_PROGRAM_OPTIONS 130

/* Menus */
#define IDR_MAINMENU 129
#define IDR_TRAYMENU 137

/* Icons: the program, the test-sound button's play triangle, the browse button's folder */
#define IDI_KIVRO 128
#define IDI_PLAY_SOUND 133
#define IDI_OPEN_FOLDER 134

/* Button faces, 100 x 30, each set normal, hover, pressed, disabled */
#define IDB_COLLAPSE_NORMAL 138
#define IDB_COLLAPSE_HOVER 139
#define IDB_COLLAPSE_PRESSED 140
#define IDB_EXPAND_NORMAL 141
#define IDB_EXPAND_HOVER 142
#define IDB_EXPAND_PRESSED 143
#define IDB_PLAYHINT_NORMAL 144
#define IDB_PLAYHINT_HOVER 145
#define IDB_PLAYHINT_PRESSED 146
#define IDB_SHOWHINT_NORMAL 147
#define IDB_SHOWHINT_HOVER 148
#define IDB_SHOWHINT_PRESSED 149
#define IDB_AUTOPLAY_NORMAL 150
#define IDB_AUTOPLAY_HOVER 151
#define IDB_AUTOPLAY_PRESSED 152
#define IDB_STOP_NORMAL 153
#define IDB_STOP_HOVER 154
#define IDB_STOP_PRESSED 155
#define IDB_SKIN 156
#define IDB_GEM 158
#define IDB_STOP_DISABLED 159
#define IDB_COLLAPSE_DISABLED 160
#define IDB_EXPAND_DISABLED 161
#define IDB_PLAYHINT_DISABLED 162
#define IDB_SHOWHINT_DISABLED 163
#define IDB_AUTOPLAY_DISABLED 164
#define IDB_SMALL_MARK 165
/* Card art of the display: suits 182-185, ranks 186-211 (black A..2, red A..2), blanks */
#define IDB_SUIT_SPADE 182
#define IDB_SUIT_HEART 183
#define IDB_SUIT_DIAMOND 184
#define IDB_SUIT_CLUB 185
#define IDB_RANK_FIRST 186
#define IDB_RANK_LAST 211
#define IDB_CARD_BLANK 212
#define IDB_CARD_BLANK_YELLOW 213

/* Main window (dialog 102) */
#define IDC_AUTOPLAY_BTN 1003
#define IDC_SHOWHINT_BTN 1004
#define IDC_PLAYHINT_BTN 1005
#define IDC_COLLAPSE_BTN 1006
#define IDC_DISPLAY 1009
#define IDC_STATUS_STATIC 1010
#define IDC_TEST_BTN 1011

/* Options dialog (dialog 130) */
#define IDC_SPEED_GROUP 1001
#define IDC_STYLE_NORMAL 1012
#define IDC_STYLE_PERFECT_ONLY 1013
#define IDC_STYLE_TWO_CARD 1014
#define IDC_STYLE_LUCKY_SEVENS 1015
#define IDC_STYLE_FIVE_CARD 1016
#define IDC_STYLE_NO_BUST 1017
#define IDC_SKIP_BONUS 1018
#define IDC_TEST_SOUND 1036
#define IDC_BROWSE_SOUND 1037
#define IDC_SOUND_FILE 1040
#define IDC_PLAY_TIME 1041
#define IDC_ALWAYS_PLAY_AGAIN 1042
#define IDC_ALWAYS_ON_TOP 1043
#define IDC_ALWAYS_HINT 1044
#define IDC_SPEED_SLIDER 1045
#define IDC_PLAY_SOUND_ON_START 1047
#define IDC_DEFAULT 1161
#define IDC_MINIMIZE_TO_TRAY 1263

/* About dialog (dialog 100) */
#define IDC_ABOUT_TRADEMARK 999
#define IDC_ABOUT_WARNING 1000
#define IDC_ABOUT_WEBSITE_SPOT 1062
#define IDC_ABOUT_SUPPORT_SPOT 1063

/* Menu commands */
#define ID_PROGRAM_OPTIONS 32771
#define ID_REQUEST_FEATURE 32772
#define ID_HELP_ABOUT 32774
#define ID_HELP_WEBSITE 32775
#define ID_HELP_BUG_REPORT 32777
#define ID_ROOMS_POGO 32778
#define ID_HELP_INSTRUCTIONS 32781
#define ID_HELP_SAVE_PICTURE 32782
#define ID_TRAY_RESTORE 32789
#define ID_TRAY_OPTIONS 32791
#define ID_APP_EXIT 57665

#endif
