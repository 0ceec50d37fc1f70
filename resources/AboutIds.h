// Resource ids of the About box.
#pragma once

#define IDD_ABOUTBOX 100
#define IDC_PRODUCT_PAGE 1012
#define IDC_MAIL_US 1013
#define IDC_ABOUT_TEXT 1058

// The About box's texts: the markup the text control shows, the product page and mail
// addresses, and the product page's shortcut file in the program folder.
#define IDS_ABOUT_TEXT 2801
#define IDS_PRODUCT_PAGE_URL 2802
#define IDS_MAIL_ADDRESS 2803
#define IDS_PRODUCT_PAGE_SHORTCUT 2804
