/*
 * Shows the About dialog modally and returns once the user closes it.
 */
#include "shell/application/AboutBox.h"

#include "shell/about/AboutDlg.h"

void RunAboutBox()
{
    CAboutDlg dialog;
    dialog.DoModal();
}
