#pragma once
// Folder texts as the dialogs build paths from them.

#include "platform/base/CString.h"

// The folder with one '\' at its end; an empty text becomes "\".
inline CString WithBackslash(const CString& folder)
{
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != u'\\')
        return folder + u"\\";
    return folder;
}
