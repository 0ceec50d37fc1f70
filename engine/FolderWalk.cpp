#include "engine/FolderWalk.h"

#include "logsink/LogSink.h"
#include "platform/base/KernelObject.h"
#include "platform/files/FileHandles.h"

FolderWalk::FolderWalk(const std::u16string& start) { steps.push_back({start}); }

void FolderWalk::Identify(Step& step)
{
    step.looked = true;
    // A link is followed: the identity is the target's.
    HANDLE folder = CreateFileW(step.path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return;
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(folder, &information)) {
        step.known = true;
        step.volume = information.dwVolumeSerialNumber;
        step.index = static_cast<ULONGLONG>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
    }
    CloseHandle(folder);
}

bool FolderWalk::Enter(const std::u16string& folder, bool isLink)
{
    Step step{folder};
    // Plain folders cannot lead back up; only a link makes the walk read identities at all, so
    // a tree without links costs nothing more.
    if (isLink) {
        Identify(step);
        for (Step& outer : steps) {
            if (!outer.looked)
                Identify(outer);
            if (step.known && outer.known && outer.volume == step.volume && outer.index == step.index) {
                LogPrint(u"  Warning: folder link %s leads back into a folder it is in, skipped", folder.c_str());
                return false;
            }
        }
    }
    steps.push_back(std::move(step));
    return true;
}

void FolderWalk::Leave()
{
    if (steps.size() > 1)
        steps.pop_back();
}
