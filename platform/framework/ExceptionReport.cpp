// CException::ReportError lives with the framework, whose message box it shows.
#include "platform/base/Exception.h"
#include "platform/framework/WinApp.h"
#include "platform/user/MessageBox.h"

int CException::ReportError(UINT type, UINT messageId)
{
    WCHAR text[512] = {};
    if (GetErrorMessage(text, 512) && text[0])
        return AfxMessageBox(text, type);
    if (messageId)
        return AfxMessageBox(messageId, type);
    return AfxMessageBox(u"No error message is available.", type);
}
