/*
 * Shows the About dialog modally and returns once the user closes it.
 */
#include "shell/AboutBox.h"

#include "shell/AboutDlg.h"

void RunAboutBox()
{
    CAboutDlg dialog;
    dialog.DoModal();
}
