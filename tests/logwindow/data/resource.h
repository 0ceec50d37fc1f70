// Ids of the log window tests' resources.
#define IDR_LOGMENU 200
