#pragma once
// What the command line asks the application to do at start, as ParseCommandLine reads it.

#include "platform/base/CString.h"
#include "platform/base/Object.h"

class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo() = default;

    // Called for each argument after the program's path; flags are those that began with / or -
    // (given without it), last is true for the final argument.
    virtual void ParseParam(const WCHAR* param, BOOL flag, BOOL last);

    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 } m_nShellCommand =
        FileNew;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
};
