#include "engine/SourceItem.h"

#include <cstring>

#include "platform/base/WideCrt.h"

namespace {

constexpr int DisplayNameUnits = 255;

// A contact's name as lists show it: the non-empty parts, spaced, with ':' made a space.
// Kept here until the contacts component provides it.
void BuildContactName(WCHAR* out, int units, const WCHAR* first, const WCHAR* middle, const WCHAR* last)
{
    int length = 0;
    for (const WCHAR* part : {first, middle, last}) {
        if (!*part)
            continue;
        for (const WCHAR* c = part; *c && length < units - 1; ++c)
            out[length++] = *c == u':' ? u' ' : *c;
        if (length < units - 1)
            out[length++] = u' ';
    }
    while (length > 0 && (out[length - 1] == u' ' || out[length - 1] == u'\t'))
        --length;
    out[length] = 0;
    int start = 0;
    while (out[start] == u' ' || out[start] == u'\t')
        ++start;
    if (start > 0)
        std::memmove(out, out + start, (length - start + 1) * sizeof(WCHAR));
}

} // namespace

SourceItem::SourceItem(const WCHAR* itemPath, int itemKind, const WCHAR* dstFolderName)
    : kind(itemKind), DstFolderName(dstFolderName ? dstFolderName : u"")
{
    PutText(0, itemPath, MAX_PATH - 1);
}

SourceItem::SourceItem(const WCHAR* keyPath, const WCHAR* dstFolderName)
    : kind(SourceRegistryKey), DstFolderName(dstFolderName ? dstFolderName : u"")
{
    PutText(0, keyPath, MAX_PATH - 1);
}

SourceItem::SourceItem(const WCHAR* first, const WCHAR* middle, const WCHAR* last, int itemKind) : kind(itemKind)
{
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
        BuildContactName(buffer, DisplayNameUnits, FirstName(), MiddleName(), LastName());
        break;
    default:
        lstrcpynW(buffer, u"Unknown item", DisplayNameUnits);
        break;
    }
    return buffer;
}
