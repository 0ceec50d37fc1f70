/*
 * Builds source items from a path, a registry key path, three contact name parts or a kind alone,
 * keeping the text in one fixed buffer, and turns each kind into the text lists show.
 */
#include "engine/SourceItem.h"

#include <cstring>

#include "engine/OutlookContacts.h"
#include "platform/base/WideCrt.h"

namespace {

constexpr int DisplayNameUnits = 255;

} // namespace

SourceItem::SourceItem(const WCHAR* itemPath, int itemKind, const WCHAR* dstFolderName)
    : kind(itemKind), DstFolderName(dstFolderName ? dstFolderName : u"")
{
    // A room of MAX_PATH - 1 leaves the buffer's last unit for the terminator.
    PutText(0, itemPath, MAX_PATH - 1);
}

SourceItem::SourceItem(const WCHAR* keyPath, const WCHAR* dstFolderName)
    : kind(SourceRegistryKey), DstFolderName(dstFolderName ? dstFolderName : u"")
{
    PutText(0, keyPath, MAX_PATH - 1);
}

SourceItem::SourceItem(const WCHAR* first, const WCHAR* middle, const WCHAR* last, int itemKind) : kind(itemKind)
{
    // Each part gets 81 units plus a terminator, so the middle part starts at 82 and the last at
    // 164; its terminator lands no later than 245, inside the 260-unit buffer.
    PutText(0, first, MaxNamePart);
    PutText(MiddleNameOffset, middle, MaxNamePart);
    PutText(LastNameOffset, last, MaxNamePart);
}

SourceItem::SourceItem(int itemKind) : kind(itemKind) {}

// Longer text is cut: a path over 259 units or a name part over 81 cannot be held.
void SourceItem::PutText(int offset, const WCHAR* text, int room)
{
    int length = 0;
    if (text)
        for (; length < room && text[length]; ++length)
            path[offset + length] = text[length];
    path[offset + length] = 0;
}

const WCHAR* SourceItem::GetDisplayName() const
{
    // thread_local gives each thread its own buffer, and lstrcpynW cuts the text to 254 units plus
    // the terminator.
    thread_local WCHAR buffer[DisplayNameUnits];
    switch (kind) {
    case SourceFolder:
    case SourceKind2:
    case SourceFile:
    case SourceRegistryKey:
    case SourceKind7:
        lstrcpynW(buffer, path, DisplayNameUnits);
        break;
    case SourceAllContacts:
        lstrcpynW(buffer, u"All Outlook contacts", DisplayNameUnits);
        break;
    case SourceContact:
        lstrcpynW(buffer, MakeContactFileName(FirstName(), MiddleName(), LastName()), DisplayNameUnits);
        break;
    default:
        lstrcpynW(buffer, u"Unknown item", DisplayNameUnits);
        break;
    }
    return buffer;
}
