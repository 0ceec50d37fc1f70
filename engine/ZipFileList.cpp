/*
 * Keeps the three row lists in step: each Add appends to all three, so one index addresses a row's
 * source, name and flag.
 */
#include "engine/ZipFileList.h"

#include "platform/files/FileHandles.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FolderCalls.h"

void ZipFileList::Add(const WCHAR* source, const WCHAR* nameInArchive, int deleteAfterFlag)
{
    // A null source or name is stored as an empty string.
    sources.emplace_back(source ? source : u"");
    names.emplace_back(nameInArchive ? nameInArchive : u"");
    deleteAfter.push_back(deleteAfterFlag);
}

void ZipFileList::DeleteTemporaryFiles()
{
    for (std::size_t i = 0; i < deleteAfter.size(); ++i) {
        if (deleteAfter[i] == 1) {
            DeleteFileW(sources[i]);
            // Clearing the flag makes a second call skip rows already deleted.
            deleteAfter[i] = 0;
        }
    }
}

bool ZipFileList::IsFolderRow(int row) const
{
    const CString& name = names[static_cast<std::size_t>(row)];
    int length = name.GetLength();
    return length > 0 && name[length - 1] == u'\\';
}
