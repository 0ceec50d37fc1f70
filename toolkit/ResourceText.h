#pragma once
// Texts from the program's string table.

#include "platform/base/CString.h"

namespace tk {
// False (and `text` empty) when there is no string `id`.
bool LoadResourceText(UINT id, CString& text);
// The part after the first '\n' of a command's string ("Stop backup process\nStop" gives "Stop").
CString ResourceTextAfterNewline(const CString& full);
} // namespace tk
