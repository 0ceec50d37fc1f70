#pragma once
// Every file, folder and drive call of the layer in one include.

#include "platform/files/CrtFiles.h"
#include "platform/files/CrtPathSplit.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileHandles.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FindFiles.h"
#include "platform/files/FolderCalls.h"
#include "platform/files/FullPathName.h"
#include "platform/files/ModulePath.h"
#include "platform/files/ShellFileOperation.h"
#include "platform/files/SpecialFolders.h"
#include "platform/files/TempFiles.h"
