#include "shell/AboutBox.h"

#if __has_include("shell/AboutDlg.h")
#include "shell/AboutDlg.h"

void RunAboutBox()
{
    CAboutDlg dialog;
    dialog.DoModal();
}
#else
// The About box's class has not landed in this tree yet; the command opens nothing until it does.
void RunAboutBox() { }
#endif
