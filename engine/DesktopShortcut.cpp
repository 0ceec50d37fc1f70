#include "engine/BackupTask.h"
#include "engine/PathUtils.h"
#include "engine/ScheduledJobs.h"
#include "logsink/LogSink.h"
#include "platform/files/Files.h"

namespace {

// The task's name as a file name: characters a file name cannot hold become '_', and trailing
// dots and blanks go (Windows would drop them, and the link would not be found again by its name).
CString ShortcutFileName(const CString& taskName)
{
    CString name = taskName;
    for (int i = 0; i < name.GetLength(); ++i) {
        WCHAR ch = name.GetAt(i);
        if (ch < 0x20 || CString(u"\\/:*?\"<>|").Find(ch) >= 0)
            name.SetAt(i, u'_');
    }
    name.TrimRight(u". ");
    if (name.IsEmpty())
        name = u"_";
    return name;
}

} // namespace

void BackupTask::CreateDesktopShortcut()
{
    WCHAR desktop[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, TRUE);
    CString linkPath;
    linkPath.Format(u"%s\\Backup - %s.lnk", desktop, ShortcutFileName(taskName).GetString());
    CString arguments = FormatTaskArgument(taskName);

    if (!DeskShortcut.IsEmpty()) {
        if (DeskShortcut.Compare(linkPath) != 0)
            LogPrint(u"  Shortcut %s deleted", DeskShortcut.GetString());
        DeleteFileW(DeskShortcut);
        DeskShortcut.Empty();
    }

    WCHAR program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    CreateShortcut(linkPath, program, arguments,
                   u"Click of this link will start backup process. Please do not rename this link.");
    if (!FileExists(linkPath))
        return;
    LogPrint(u"  Shortcut %s created", linkPath.GetString());
    DeskShortcut = linkPath;
}
