#pragma once
// The tasks file "VrelTasks.bin" in the program's folder: every live task of the list, as an
// XmlPropertyBag with the root element "TasksList" (BackupTasksList::SaveTasksList and LoadTasksList).

#include "platform/base/WinTypes.h"

class BackupTask;
class XmlPropertyBag;

// The tasks file's path, into a buffer of MAX_PATH units.
void GetTasksFilePath(WCHAR* out);

// One task's keys into the bag's section, and back. ReadTaskSection leaves taskOID alone when the
// section holds none and answers whether it did.
void WriteTaskSection(XmlPropertyBag& bag, const WCHAR* sectionName, const BackupTask& task);
bool ReadTaskSection(const XmlPropertyBag& bag, const WCHAR* sectionName, BackupTask& task);
