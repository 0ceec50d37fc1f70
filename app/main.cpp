// The program: the X11 screen when a display opens, else the offscreen one, where it runs the task
// named on its command line as a scheduled job does when nobody is logged on.

#include <clocale>
#include <string>
#include <vector>

#include "BrimvaleResources.h"
#include "platform/base/CommandLine.h"
#include "platform/base/ResourceModule.h"
#include "platform/base/Utf.h"
#include "platform/display/x11/X11Backend.h"
#include "platform/controls/Controls.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/Wnd.h"
#include "shell/QuorvelApp.h"

// Made before every other global object and gone after them.
[[gnu::init_priority(101)]] CQuorvelApp theApp;

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    platform::SetProcessArguments(std::vector<std::string>(argv, argv + argc));
    HINSTANCE resources = BrimvaleResources();
    platform::SetProgramResourceModule(resources);
    theApp.m_hInstance = resources;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            theApp.m_lpCmdLine += u" ";
        theApp.m_lpCmdLine += platform::QuoteCommandLineArgument(platform::ToUtf16(argv[i])).c_str();
    }
    theApp.m_bUnattended = !platform::ui::StartX11Backend();
    // Message boxes are dialogs of their own, as the system's are.
    platform::EnsureControlClasses();
    platform::ui::UseDialogMessageBoxes();

    int status;
    if (!theApp.InitInstance()) {
        if (theApp.m_pMainWnd && theApp.m_pMainWnd->m_hWnd)
            theApp.m_pMainWnd->DestroyWindow();
        theApp.ExitInstance();
        status = theApp.m_nExitCode;
    } else {
        int loopStatus = theApp.Run();
        status = theApp.m_bUnattended ? theApp.m_nExitCode : loopStatus;
    }
    if (!theApp.m_bUnattended)
        platform::ui::StopX11Backend();
    return status;
}
