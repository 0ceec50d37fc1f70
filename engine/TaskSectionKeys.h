#pragma once
// Keys that the tasks file and the task info file write alike: numbered key names, times as two
// signed 32-bit halves of a file time, and the task's list of previous backups.

#include "engine/XmlPropertyBag.h"

class BackupTask;

// The key for the nth entry of a list, e.g. NumberedKey(u"SrcFolder%d", 3) is "SrcFolder3".
CString NumberedKey(const WCHAR* format, int n);

// The file time is made directly from the record (no time-zone conversion), and each half is
// stored as a signed integer, so a half with its top bit set is written negative.
void PutTimeHalves(XmlKeyMap& keys, const CString& lowKey, const CString& highKey, const SYSTEMTIME& time);
// Leaves `time` as it was when the halves make no valid time.
void TimeFromHalves(const CString& low, const CString& high, SYSTEMTIME& time);

// A count read from the file can need no more rounds than the section has keys, since every item or
// history entry that loads has keys of its own: a corrupt count cannot run away.
int BoundedCount(const XmlKeyMap& keys, const WCHAR* key);

// "PrevBackupsNmb" and the numbered "PrevBackup%d..." keys; the archive names only for zip tasks.
void WritePreviousBackups(XmlKeyMap& keys, const BackupTask& task);
// Appends the complete entries to task.prevBackups; the task's backup mode must already be read.
void ReadPreviousBackups(const XmlKeyMap& keys, BackupTask& task);
