#include "dialogs/RestoreDlg.h"

#include <ctime>
#include <string>
#include <unordered_map>

#include "RestoreReviewIds.h"
#include "dialogs/ControlAnchors.h"
#include "engine/RestoreItems.h"
#include "platform/base/LocaleFormats.h"
#include "platform/base/Time.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/WaitCursor.h"

namespace {

constexpr int MarkColumn = 0;
constexpr int SourceColumn = 1;
constexpr int ArchiveColumn = 2;
constexpr int SourceTimeColumn = 3;
constexpr int ArchiveTimeColumn = 4;
constexpr int StatusColumn = 5;
constexpr const WCHAR* Checked = u"x";

} // namespace

// "<short date>, <time without seconds>" in the user's locale of times in seconds since 1970, taken
// as local time. Each date and each time of day is formatted once, however many files share it: a
// large review would otherwise spend most of its opening in the locale's formatting.
class CRestoreDlg::TimeTexts {
public:
    // Empty for a time that has no such date.
    CString Of(std::int64_t seconds)
    {
        std::tm local{};
        // Years past the calendar's last would wrap in a SYSTEMTIME into a wrong date.
        if (_localtime64_s(&local, &seconds) != 0 || local.tm_year > 30827 - 1900)
            return {};
        SYSTEMTIME time{};
        time.wYear = static_cast<WORD>(local.tm_year + 1900);
        time.wMonth = static_cast<WORD>(local.tm_mon + 1);
        time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
        time.wDay = static_cast<WORD>(local.tm_mday);
        time.wHour = static_cast<WORD>(local.tm_hour);
        time.wMinute = static_cast<WORD>(local.tm_min);
        const CString& date = Text(m_dates, (time.wYear * 13 + time.wMonth) * 32 + time.wDay, [&](WCHAR* out, int size) {
            return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, out, size);
        });
        const CString& clock = Text(m_clocks, time.wHour * 60 + time.wMinute, [&](WCHAR* out, int size) {
            return GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, out, size);
        });
        if (date.IsEmpty() || clock.IsEmpty())
            return {};
        CString text;
        text.Format(u"%s, %s", date.GetString(), clock.GetString());
        return text;
    }

private:
    template <typename Format>
    static const CString& Text(std::unordered_map<int, CString>& known, int key, Format format)
    {
        auto found = known.find(key);
        if (found != known.end())
            return found->second;
        WCHAR text[80] = {};
        if (!format(text, 80))
            text[0] = 0;
        return known.emplace(key, CString(text)).first->second;
    }

    std::unordered_map<int, CString> m_dates;
    std::unordered_map<int, CString> m_clocks;
};

namespace {

// How the file on disk compares with the one in the backup: both present, by size and time.
const WCHAR* StatusOf(const RestoreFileEntry& entry)
{
    if (entry.targetSize == entry.backupSize && entry.targetTime == entry.backupTime)
        return u"identical";
    if (entry.targetTime > entry.backupTime)
        return u"newer";
    if (entry.targetTime < entry.backupTime)
        return u"older";
    return u"";
}

// The rows' texts in the clicked column, lower-cased, by item data: a compare looks a row up by
// its data, and a scan of the list for each compare would make a large list's sort quadratic.
using SortKeys = std::unordered_map<LPARAM, std::u16string>;

// By character code, ascending; an empty text after every other.
int CompareRows(LPARAM first, LPARAM second, LPARAM keys)
{
    const auto& table = *reinterpret_cast<const SortKeys*>(keys);
    auto a = table.find(first);
    auto b = table.find(second);
    const std::u16string empty;
    const std::u16string& left = a == table.end() ? empty : a->second;
    const std::u16string& right = b == table.end() ? empty : b->second;
    if (left.empty() || right.empty())
        return left.empty() == right.empty() ? 0 : left.empty() ? 1 : -1;
    int order = left.compare(right);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CRestoreDlg, CResizableDialog)
    ON_BN_CLICKED(IDC_RESTORE_CHECK_ALL, &CRestoreDlg::OnCheckAll)
    ON_BN_CLICKED(IDC_RESTORE_UNCHECK_ALL, &CRestoreDlg::OnUncheckAll)
    ON_BN_CLICKED(IDC_RESTORE_UNCHECK_IDENTICAL, &CRestoreDlg::OnUncheckIdentical)
    ON_BN_CLICKED(IDC_RESTORE_UNCHECK_NEWER, &CRestoreDlg::OnUncheckNewer)
    ON_BN_CLICKED(IDC_RESTORE_REFRESH, &CRestoreDlg::OnRefresh)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_RESTORE_LIST, &CRestoreDlg::OnColumnClick)
END_MESSAGE_MAP()

CRestoreDlg::CRestoreDlg(CWnd* parent) : CResizableDialog(IDD_RESTORE_DATA, u"RestoreDlg", parent) { }

ControlAnchors& CRestoreDlg::Anchors() const
{
    static ControlAnchors anchors({
        {IDC_RESTORE_LIST, AnchorMargin, AnchorMargin},
        {IDC_RESTORE_COUNT, AnchorMargin, AnchorFarEdge},
        {IDOK, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

std::vector<int> CRestoreDlg::LargeControls() const { return {IDC_RESTORE_LIST}; }

void CRestoreDlg::DoDataExchange(CDataExchange* dx)
{
    CResizableDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RESTORE_LIST, m_list);
    DDX_Text(dx, IDC_RESTORE_COUNT, m_countText);
}

BOOL CRestoreDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
    m_list.InsertColumn(MarkColumn, u"", LVCFMT_LEFT, 30);
    m_list.InsertColumn(SourceColumn, u"Source file name", LVCFMT_LEFT, 200);
    m_list.InsertColumn(ArchiveColumn, u"Archive file name", LVCFMT_LEFT, 200);
    m_list.InsertColumn(SourceTimeColumn, u"File time", LVCFMT_LEFT, 100);
    m_list.InsertColumn(ArchiveTimeColumn, u"Archive file time", LVCFMT_LEFT, 100);
    m_list.InsertColumn(StatusColumn, u"Status", LVCFMT_LEFT, 50);
    // The list shows the entries last first. Appending from the last entry gives the rows that
    // inserting each entry at the top would, without moving every row for each new one.
    TimeTexts times;
    if (m_entries)
        for (size_t index = m_entries->size(); index-- > 0;)
            AddRow(static_cast<int>(index), times);
    OnRefresh();
    return TRUE;
}

void CRestoreDlg::AddRow(int index, TimeTexts& times)
{
    const RestoreFileEntry& entry = (*m_entries)[static_cast<size_t>(index)];
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = m_list.GetItemCount();
    item.pszText = const_cast<LPWSTR>(Checked);
    item.lParam = index;
    int row = m_list.InsertItem(&item);
    if (row < 0)
        return;
    bool hasSource = !entry.targetPath.IsEmpty();
    bool hasArchive = !entry.backupPath.IsEmpty();
    m_list.SetItemText(row, SourceColumn, hasSource ? entry.targetPath.GetString() : u"file not found");
    m_list.SetItemText(row, ArchiveColumn, entry.backupPath);
    if (CRestoreFilesListCtrl::IsRegistryOrContacts(entry.targetPath))
        return;
    if (hasSource)
        m_list.SetItemText(row, SourceTimeColumn, times.Of(entry.targetTime));
    if (hasArchive)
        m_list.SetItemText(row, ArchiveTimeColumn, times.Of(entry.backupTime));
    if (hasSource && hasArchive)
        m_list.SetItemText(row, StatusColumn, StatusOf(entry));
    else if (!hasSource)
        m_list.SetItemText(row, StatusColumn, u"deleted");
}

void CRestoreDlg::OnRefresh()
{
    UpdateData(TRUE);
    int checked = 0;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (!m_list.GetItemText(row, MarkColumn).IsEmpty())
            ++checked;
    if (checked > 0)
        m_countText.Format(u"%d items checked", checked);
    else
        m_countText = u"No items checked";
    UpdateData(FALSE);
}

void CRestoreDlg::SetMarks(bool mark, const WCHAR* status)
{
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetItemText(row, MarkColumn).IsEmpty() != mark)
            continue;
        if (status && m_list.GetItemText(row, StatusColumn) != status)
            continue;
        m_list.SetItemText(row, MarkColumn, mark ? Checked : u"");
    }
    OnRefresh();
}

void CRestoreDlg::OnCheckAll() { SetMarks(true, nullptr); }
void CRestoreDlg::OnUncheckAll() { SetMarks(false, nullptr); }
void CRestoreDlg::OnUncheckIdentical() { SetMarks(false, u"identical"); }
void CRestoreDlg::OnUncheckNewer() { SetMarks(false, u"newer"); }

void CRestoreDlg::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    CWaitCursor wait;
    SortKeys keys;
    keys.reserve(static_cast<size_t>(m_list.GetItemCount()));
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        CString text = m_list.GetItemText(row, column);
        text.MakeLower();
        keys.emplace(static_cast<LPARAM>(m_list.GetItemData(row)), std::u16string(text.GetString(), text.GetLength()));
    }
    m_list.SortItems(CompareRows, reinterpret_cast<DWORD_PTR>(&keys));
}

void CRestoreDlg::OnOK()
{
    if (m_entries) {
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            DWORD_PTR index = m_list.GetItemData(row);
            // Rows whose data names no entry are left out.
            if (index < m_entries->size())
                (*m_entries)[index].selected = m_list.GetItemText(row, MarkColumn).IsEmpty() ? 0 : 1;
        }
    }
    EndDialog(IDOK);
}

int RunRestoreDialog(std::vector<RestoreFileEntry>& entries)
{
    CRestoreDlg dialog;
    dialog.m_entries = &entries;
    return static_cast<int>(dialog.DoModal());
}
