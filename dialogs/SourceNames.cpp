#include "dialogs/SourceNames.h"

#include "engine/PathUtils.h"
#include "engine/SourceItem.h"

namespace {

bool NameInUse(const std::vector<SourceItem>& items, int kind, const CString& name)
{
    for (const SourceItem& item : items)
        if (item.kind == kind && item.DstFolderName.CompareNoCase(name) == 0)
            return true;
    return false;
}

} // namespace

CString UniqueSourceName(const std::vector<SourceItem>& items, int kind, const CString& name)
{
    if (!NameInUse(items, kind, name))
        return name;
    CString base = name, extension;
    if (kind == SourceFile) {
        int dot = name.ReverseFind(u'.');
        if (dot > 0) {
            base = name.Left(dot);
            extension = name.Mid(dot);
        }
    }
    for (int n = 1;; ++n) {
        CString candidate;
        candidate.Format(u"%s~%d%s", static_cast<const WCHAR*>(base), n, static_cast<const WCHAR*>(extension));
        if (!NameInUse(items, kind, candidate))
            return candidate;
    }
}

bool HasSourcePath(const std::vector<SourceItem>& items, int kind, const WCHAR* path)
{
    CString wanted = path;
    for (const SourceItem& item : items)
        if (item.kind == kind && wanted.CompareNoCase(item.path) == 0)
            return true;
    return false;
}

CString FolderSourceName(const CString& path)
{
    CString trimmed = path;
    trimmed.TrimRight(u'\\');
    if (trimmed.GetLength() == 2 && trimmed[1] == u':') {
        CString name;
        name.Format(u"Drive%c", trimmed[0]);
        return name;
    }
    GetLastPathComponent(trimmed);
    return trimmed;
}
