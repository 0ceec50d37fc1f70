#pragma once
// The mail client's contacts: the list for the sources page's chooser, the export of contacts as
// vCard files and the restore of one vCard file into the contacts folder. The mail client is
// reached through its automation object model in the calling thread's COM apartment.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct ContactListEntry {
    int index = 0; // position in the contacts folder, from 1
    CString displayName;
    CString firstName;
    CString middleName;
    CString lastName;
};

class OutlookContactsImpl {
public:
    virtual ~OutlookContactsImpl() = default;

    // Fills the list with every contact of the folder and returns how many there are; when the
    // mail client cannot be reached the list is empty and the result is its (negative) error code.
    int ListOutlookContacts(std::vector<ContactListEntry>& list);

    // Writes one vCard file per contact into the folder; with the three names given (all non-null)
    // only the contacts of exactly those names. Contacts whose display names collide get " (2)",
    // " (3)" ... before ".vcf". Returns 1 when done, 0 for an empty folder, the automation error
    // code when the mail client fails, E_FAIL when a file cannot be written. The optional list
    // receives the path of every file written.
    int ExportOutlookContacts(const WCHAR* lastName, const WCHAR* middleName, const WCHAR* firstName,
                              const WCHAR* folder, std::vector<CString>* paths = nullptr);

    // Puts one vCard file back: updates the contact with the file's five name parts, or adds one.
    // False only when the mail client fails; a missing or empty file is logged and gives true.
    bool RestoreOutlookContacts(const WCHAR* file);
};

// The contact's display name, which is also its file name without ".vcf": the non-empty name
// parts, spaced, with every character a file name cannot hold made a space, trimmed. A buffer of
// this thread's that the next call overwrites.
const WCHAR* MakeContactFileName(const WCHAR* firstName, const WCHAR* middleName, const WCHAR* lastName);
