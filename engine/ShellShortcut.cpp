#include "engine/PathUtils.h"

#include "platform/com/ComPtr.h"
#include "platform/com/PersistFile.h"
#include "platform/com/ShellLink.h"

// Failures end the call quietly: the caller checks for the file when it cares.
void CreateShortcut(const WCHAR* linkPath, const WCHAR* target, const WCHAR* arguments, const WCHAR* description)
{
    _com_ptr_t<IShellLinkW> link;
    if (FAILED(link.CreateInstance(CLSID_ShellLink, nullptr, CLSCTX_ALL)) || !link)
        return;
    WCHAR icon[MAX_PATH] = {};
    GetExeFolderPath(icon, u"DirezaDoz", u".ico");
    link->SetIconLocation(icon, 0);
    link->SetPath(target);
    link->SetArguments(arguments);
    link->SetDescription(description);
    _com_ptr_t<IPersistFile> file(link);
    if (!file)
        return;
    file->Save(linkPath, TRUE);
}
