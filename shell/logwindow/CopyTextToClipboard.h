#pragma once
// Puts a text on the clipboard as Unicode text, with no owner window.

#include "platform/base/CString.h"

// False when the clipboard cannot be opened or the memory for the text cannot be had.
bool CopyTextToClipboard(const CString& text);
