// The program: the X11 screen when a display opens, else the offscreen one, where it runs the task
// named on its command line as a scheduled job does when nobody is logged on.

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BrimvaleResources.h"
#include "platform/base/CommandLine.h"
#include "platform/base/ResourceModule.h"
#include "platform/base/Utf.h"
#include "platform/controls/Controls.h"
#include "platform/display/x11/X11Backend.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/Wnd.h"
#include "shell/application/QuorvelApp.h"

namespace {

// A display that is named but does not answer yet (a session still starting, a busy server) is
// tried again for a few seconds before the program settles for running without a window.
bool OpenDisplay()
{
    const char* named = std::getenv("DISPLAY");
    bool expected = named && *named;
    for (int attempt = 0;; ++attempt) {
        if (platform::ui::StartX11Backend())
            return true;
        if (!expected || attempt == 10)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    if (expected)
        std::fprintf(stderr, "Brimvale Backup Pro: cannot open the display %s; running without a window.\n", named);
    return false;
}

} // namespace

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
    theApp.m_bUnattended = !OpenDisplay();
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
