/*
 * Reads each command-line argument into the start-up request: the first plain argument names the
 * document to open, and known switches choose embedding, automation, printing or DDE.
 */
#include "platform/framework/CommandLineInfo.h"


namespace {
// Compares whole strings and folds only ASCII capitals, so "P" matches "p" but "pr" does not.
bool SameFlag(const WCHAR* param, const char16_t* name)
{
    for (; *param && *name; ++param, ++name) {
        WCHAR a = *param >= u'A' && *param <= u'Z' ? static_cast<WCHAR>(*param + 32) : *param;
        WCHAR b = *name >= u'A' && *name <= u'Z' ? static_cast<WCHAR>(*name + 32) : *name;
        if (a != b)
            return false;
    }
    return *param == 0 && *name == 0;
}
} // namespace

void CCommandLineInfo::ParseParam(const WCHAR* param, BOOL flag, BOOL)
{
    if (!flag) {
        // The first plain argument is a document to open.
        if (m_strFileName.IsEmpty()) {
            m_strFileName = param;
            // A print or DDE request made earlier stays; only the default new-document request
            // becomes an open.
            if (m_nShellCommand == FileNew)
                m_nShellCommand = FileOpen;
        }
        return;
    }
    // Started by another program to serve it: no splash window.
    if (SameFlag(param, u"Embedding")) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (SameFlag(param, u"Automation")) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    } else if (SameFlag(param, u"p")) {
        m_nShellCommand = FilePrint;
    } else if (SameFlag(param, u"dde")) {
        m_nShellCommand = FileDDE;
    }
}
