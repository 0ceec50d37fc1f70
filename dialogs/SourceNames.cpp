/*
 * Names sources inside a backup and spots duplicates before an item is added. UniqueSourceName and
 * HasSourcePath scan every item of the given kind with the same case-blind comparison.
 * UniqueSourceName rescans with suffixed candidates until one is free, and FolderSourceName
 * supplies the starting name for a folder.
 */
#include "dialogs/SourceNames.h"

#include <string_view>

#include "platform/base/WideCrt.h"

#include "engine/PathUtils.h"
#include "engine/SourceItem.h"

namespace {

// Equal without regard to case. Sources often share a long folder prefix, so the lengths and then
// the ends are compared first: a list of a thousand items stays cheap to check.
bool SameNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    // `i-- > 0` tests before it decrements, so the unsigned index walks from size-1 down to 0
    // without wrapping.
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i] && towlower(a[i]) != towlower(b[i]))
            return false;
    return true;
}

// The view borrows the CString's buffer, so it must not outlive `text`.
std::u16string_view View(const CString& text) { return {static_cast<const WCHAR*>(text), static_cast<size_t>(text.GetLength())}; }

bool NameInUse(const std::vector<SourceItem>& items, int kind, const CString& name)
{
    for (const SourceItem& item : items)
        if (item.kind == kind && SameNoCase(View(item.DstFolderName), View(name)))
            return true;
    return false;
}

} // namespace

CString UniqueSourceName(const std::vector<SourceItem>& items, int kind, const CString& name)
{
    if (!NameInUse(items, kind, name))
        return name;
    // For files the suffix goes before the last dot, so "report.txt" splits at 6 into "report" and
    // ".txt". A dot at 0, as in ".profile", is not split and gives ".profile~1".
    CString base = name, extension;
    if (kind == SourceFile) {
        int dot = name.ReverseFind(u'.');
        if (dot > 0) {
            base = name.Left(dot);
            extension = name.Mid(dot);
        }
    }
    // With "a.txt" and "a~1.txt" taken, n=1 fails and n=2 returns "a~2.txt"; each try rescans all
    // items.
    for (int n = 1;; ++n) {
        CString candidate;
        candidate.Format(u"%s~%d%s", static_cast<const WCHAR*>(base), n, static_cast<const WCHAR*>(extension));
        if (!NameInUse(items, kind, candidate))
            return candidate;
    }
}

bool HasSourcePath(const std::vector<SourceItem>& items, int kind, const WCHAR* path)
{
    std::u16string_view wanted(path);
    for (const SourceItem& item : items)
        if (item.kind == kind && SameNoCase(std::u16string_view(item.path), wanted))
            return true;
    return false;
}

CString FolderSourceName(const CString& path)
{
    CString trimmed = path;
    trimmed.TrimRight(u'\\');
    // "D:\" trims to "D:", which has no folder name of its own, so it becomes "DriveD".
    if (trimmed.GetLength() == 2 && trimmed[1] == u':') {
        CString name;
        name.Format(u"Drive%c", trimmed[0]);
        return name;
    }
    GetLastPathComponent(trimmed);
    return trimmed;
}
