// Resource ids of the toolkit's cool toolbar: the texts of its customise menu.
#pragma once

#define IDS_TK_DELETE_BUTTON 26585
#define IDS_TK_CUSTOMIZE 26586
#define IDS_TK_IMAGE_ONLY 26587
#define IDS_TK_IMAGE_AND_TEXT 26588
#define IDS_TK_SEPARATOR_BEFORE 26589
#define IDS_TK_SEPARATOR_AFTER 26590
#define IDS_TK_HIDE_BAR 61457
