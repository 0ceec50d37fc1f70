#pragma once
// Registry sources go through the registry editor's own files; network folders that need an
// account are reached by connecting to their server around a run.

#include "platform/base/WinTypes.h"

void ExportRegistryKey(const WCHAR* keyPath, const WCHAR* filePath);
bool ImportRegistryFile(const WCHAR* filePath);
bool ApplyNetworkConnection(const WCHAR* path, const WCHAR* user, const WCHAR* password);
void CancelNetworkConnection(const WCHAR* path, const WCHAR* user);
