/*
 * Shared key-level helpers for the tasks file and the task info file: they format numbered key
 * names, split times into two file-time halves and join them back, cap counts read from a section,
 * and write or read the previous-backup list, whose entries are numbered from 1.
 */
#include "engine/TaskSectionKeys.h"

#include <algorithm>

#include "engine/BackupTask.h"
#include "platform/base/Time.h"
#include "platform/base/WideCrt.h"

CString NumberedKey(const WCHAR* format, int n)
{
    CString key;
    key.Format(format, n);
    return key;
}

void PutTimeHalves(XmlKeyMap& keys, const CString& lowKey, const CString& highKey, const SYSTEMTIME& time)
{
    FILETIME fileTime = {};
    // A record that does not convert is written as two zero halves.
    if (!SystemTimeToFileTime(&time, &fileTime))
        fileTime = {};
    keys[lowKey] = static_cast<LONG>(fileTime.dwLowDateTime);
    keys[highKey] = static_cast<LONG>(fileTime.dwHighDateTime);
}

void TimeFromHalves(const CString& low, const CString& high, SYSTEMTIME& time)
{
    FILETIME fileTime;
    // _wtol reads the signed text and the cast restores the bits: "-717324288" becomes 0xD53E8000.
    fileTime.dwLowDateTime = static_cast<DWORD>(_wtol(low));
    fileTime.dwHighDateTime = static_cast<DWORD>(_wtol(high));
    SYSTEMTIME converted;
    if (FileTimeToSystemTime(&fileTime, &converted))
        time = converted;
}

int BoundedCount(const XmlKeyMap& keys, const WCHAR* key)
{
    const CString* text = FindString(keys, key);
    if (!text)
        return 0;
    // E.g. a count of 1000000 in a section of 40 keys gives 40; a negative or non-numeric count
    // gives 0.
    return std::clamp<LONG>(_wtol(*text), 0, static_cast<LONG>(keys.size()));
}

void WritePreviousBackups(XmlKeyMap& keys, const BackupTask& task)
{
    keys[u"PrevBackupsNmb"] = static_cast<LONG>(task.prevBackups.size());
    int n = 0;
    for (const PreviousBackup& entry : task.prevBackups) {
        ++n;
        keys[NumberedKey(u"PrevBackup%dDestFld", n)] = entry.DestFld;
        if (task.backupMode == BackupModeZip)
            keys[NumberedKey(u"PrevBackup%dArchName", n)] = entry.ArchName;
        PutTimeHalves(keys, NumberedKey(u"PrevBackup%dTimeLo", n), NumberedKey(u"PrevBackup%dTimeHi", n), entry.time);
    }
}

void ReadPreviousBackups(const XmlKeyMap& keys, BackupTask& task)
{
    int count = BoundedCount(keys, u"PrevBackupsNmb");
    for (int n = 1; n <= count; ++n) {
        const CString* folder = FindString(keys, NumberedKey(u"PrevBackup%dDestFld", n));
        const CString* low = FindString(keys, NumberedKey(u"PrevBackup%dTimeLo", n));
        const CString* high = FindString(keys, NumberedKey(u"PrevBackup%dTimeHi", n));
        // An entry missing its folder or either time half is skipped, so the list can be shorter
        // than PrevBackupsNmb.
        if (!folder || !low || !high)
            continue;
        PreviousBackup entry;
        entry.DestFld = *folder;
        if (task.backupMode == BackupModeZip)
            if (const CString* archive = FindString(keys, NumberedKey(u"PrevBackup%dArchName", n)))
                entry.ArchName = *archive;
        TimeFromHalves(*low, *high, entry.time);
        task.prevBackups.push_back(entry);
    }
}
