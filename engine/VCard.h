#pragma once
// The vCard 2.1 files of contacts: 8-bit text in the ANSI code page, lines ending in CR LF.
// Values holding line breaks or other control characters, or ending in a blank, are written
// quoted-printable so that every line stays one line; both forms are read.

#include <string_view>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

namespace Outlook {
struct _ContactItem;
}

// Longest line the reader takes, in bytes; longer lines are skipped with a warning.
constexpr int MaxVCardLineBytes = 32768;

// Writes the contact's vCard to the file (replacing it). False, with nothing left behind, when
// the file cannot be written. A property the mail client refuses raises _com_error (the e-mail
// addresses and the gender excepted); the partial file is then removed.
bool WriteContactVCard(Outlook::_ContactItem* contact, const WCHAR* path);

// Stores the properties the lines carry into the contact (not saved). Unknown lines and bad
// dates are logged as warnings and skipped; a write the mail client refuses raises _com_error.
void ApplyVCardLines(Outlook::_ContactItem* contact, const std::vector<CString>& lines);

// The five name parts of the first "N:" line (last, first, middle, title, suffix); all empty
// without one.
void ReadVCardNameParts(const std::vector<CString>& lines, CString parts[5]);

// Reads a text file's lines, each trimmed of blanks; false when it cannot be opened. Over-long
// lines are skipped with a warning naming the file.
bool ReadTextLines(const WCHAR* path, std::vector<CString>& lines);

// The same from bytes in memory; the numbers (from 1) of the skipped over-long lines go to the
// second list.
void SplitTextLines(std::string_view bytes, std::vector<CString>& lines, std::vector<int>* longLines = nullptr);
