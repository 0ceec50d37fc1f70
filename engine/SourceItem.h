#pragma once
// One source of a task: a folder, a file, a registry key, all contacts or one contact.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

enum SourceItemKind : int {
    SourceFolder = 1,
    SourceKind2 = 2, // shown, never created
    SourceFile = 3,
    SourceAllContacts = 4,
    SourceContact = 5,
    SourceRegistryKey = 6,
    SourceKind7 = 7, // shown, never created
};

class SourceItem {
public:
    // A contact's buffer holds three terminated name parts at these offsets, each at most 81 units.
    static constexpr int MiddleNameOffset = 82;
    static constexpr int LastNameOffset = 164;
    static constexpr int MaxNamePart = 81;

    // A folder or a file.
    SourceItem(const WCHAR* path, int kind, const WCHAR* dstFolderName);
    // A registry key (its full path).
    SourceItem(const WCHAR* keyPath, const WCHAR* dstFolderName);
    // One contact, by its first, middle and last name.
    SourceItem(const WCHAR* first, const WCHAR* middle, const WCHAR* last, int kind);
    // All contacts.
    explicit SourceItem(int kind);

    const WCHAR* FirstName() const { return path; }
    const WCHAR* MiddleName() const { return path + MiddleNameOffset; }
    const WCHAR* LastName() const { return path + LastNameOffset; }

    // The text lists show for the item; a buffer of this thread's that the next call overwrites.
    const WCHAR* GetDisplayName() const;

    WCHAR path[MAX_PATH] = {};
    int kind = 0;
    CString DstFolderName;
    CString SrcFolderUDat;  // account for a source on a network share
    CString SrcFolderUProf; // its password

private:
    // Copies text into the buffer at offset, cut to fit room units before the terminator.
    void PutText(int offset, const WCHAR* text, int room);
};
