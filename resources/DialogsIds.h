// Resource ids of the restore, synchronisation, task settings and program settings dialogs.
#pragma once

// Templates.
#define IDD_FTP_BROWSE 142
#define IDD_SOUND_THEMES 143
#define IDD_SELECT_DEF_FOLDER 152
#define IDD_SMTP_PROPERTIES 165

// The default backup folder: its edit and the folder browser's button.
#define IDC_DEFFOLDER_PATH 1012
#define IDC_DEFFOLDER_BROWSE 1013

// The mail server settings.
#define IDC_SMTP_SERVER 1012
#define IDC_SMTP_PASSWORD 1013
#define IDC_SMTP_SENDER_NAME 1014
#define IDC_SMTP_SENDER_MAIL 1015
#define IDC_SMTP_LOGIN 1016
#define IDC_SMTP_PORT 1022
#define IDC_SMTP_SAVE 1004

// The sounds of the five events: play box, file edit, "..." and "Play" per event.
#define IDC_SOUND1_PLAY 1079
#define IDC_SOUND2_PLAY 1081
#define IDC_SOUND3_PLAY 1083
#define IDC_SOUND4_PLAY 1085
#define IDC_SOUND5_PLAY 1089
#define IDC_SOUND1_FILE 1012
#define IDC_SOUND2_FILE 1013
#define IDC_SOUND3_FILE 1014
#define IDC_SOUND4_FILE 1015
#define IDC_SOUND5_FILE 1017
#define IDC_SOUND1_BROWSE 1004
#define IDC_SOUND2_BROWSE 1005
#define IDC_SOUND3_BROWSE 1006
#define IDC_SOUND4_BROWSE 1007
#define IDC_SOUND5_BROWSE 1009
#define IDC_SOUND1_TEST 1078
#define IDC_SOUND2_TEST 1080
#define IDC_SOUND3_TEST 1082
#define IDC_SOUND4_TEST 1084
#define IDC_SOUND5_TEST 1088

// The FTP folder browser.
#define IDC_FTPB_CONNECT 1004
#define IDC_FTPB_ADDRESS 1012
#define IDC_FTPB_PASSWORD 1022
#define IDC_FTPB_STATUS 1058
#define IDC_FTPB_TREE 1075
#define IDC_FTPB_USER 1076
