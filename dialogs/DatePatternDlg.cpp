/*
 * Builds the archive name for a date pattern: OnInitDialog splits the current name into its name
 * part (cut at any '#') and extension, and fills the accuracy list with five levels whose item
 * data is their index. FillSamples rebuilds the sample list for the chosen accuracy from the
 * current local time, and each entry's item data records whether it keeps the name part. OnOK
 * builds the new name from the Patterns entry, not from the sample's text, so the samples only
 * show what the pattern will expand to. OnInitDialog must set m_namePart and m_extension before
 * the first FillSamples, which reads them.
 */
#include "dialogs/DatePatternDlg.h"

#include "WizardIds.h"
#include "platform/base/Time.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DataExchange.h"

namespace {

// The index is the accuracy throughout: it selects the name here, the entry in Patterns and the
// case in SampleDate.
const WCHAR* const AccuracyNames[] = {u"None", u"Minute", u"Hour", u"Day", u"Month"};

// The pattern each accuracy puts after the name part (with a blank) or alone.
const WCHAR* const Patterns[] = {u"", u"#YY_#MM_#DD-#HH_#MIN", u"#YY_#MM_#DD-#HHh", u"#YY_#MM_#DD", u"#YY_#MM"};

// The date part of a sample for the time, as the pattern of the accuracy will expand it.
CString SampleDate(int accuracy, const SYSTEMTIME& t)
{
    CString date;
    // Each case prints the fields that the same index's Patterns entry names: %.4d pads the year
    // to four digits and %.2d pads the rest to two, so hour 9 prints as "09h" under accuracy 2.
    switch (accuracy) {
    case 1:
        date.Format(u"%.4d_%.2d_%.2d-%.2d_%.2d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
        break;
    case 2:
        date.Format(u"%.4d_%.2d_%.2d-%.2dh", t.wYear, t.wMonth, t.wDay, t.wHour);
        break;
    case 3:
        date.Format(u"%.4d_%.2d_%.2d", t.wYear, t.wMonth, t.wDay);
        break;
    case 4:
        date.Format(u"%.4d_%.2d", t.wYear, t.wMonth);
        break;
    // Accuracy 0, or any value without a case, gives an empty date.
    default:
        break;
    }
    return date;
}

// Item data of 5 or more falls back to 0, which keeps it a valid index into Patterns; 7, for
// example, gives 0.
int ClampAccuracy(DWORD_PTR data) { return data < 5 ? static_cast<int>(data) : 0; }

} // namespace

BEGIN_MESSAGE_MAP(CDatePatternDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_PATTERN_ACCURACY, &CDatePatternDlg::OnAccuracyChange)
END_MESSAGE_MAP()

CDatePatternDlg::CDatePatternDlg(CWnd* parent) : CDialog(IDD_DATE_PATTERN, parent) { }

void CDatePatternDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PATTERN_ACCURACY, m_accuracyCombo);
    DDX_Control(dx, IDC_PATTERN_SAMPLE, m_sampleCombo);
}

BOOL CDatePatternDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_accuracyCombo.ResetContent();
    for (int i = 0; i < 5; ++i)
        m_accuracyCombo.SetItemData(m_accuracyCombo.AddString(AccuracyNames[i]), static_cast<DWORD_PTR>(i));
    m_accuracyCombo.SetCurSel(0);

    // The extension starts at the last dot of the file name (not of a folder before it).
    int dot = m_archiveName.ReverseFind(u'.');
    int slash = m_archiveName.ReverseFind(u'\\');
    if (dot > slash) {
        m_namePart = m_archiveName.Left(dot);
        m_extension = m_archiveName.Mid(dot);
    } else {
        m_namePart = m_archiveName;
        m_extension.Empty();
    }
    // Anything from the first '#' on is an earlier pattern: "Docs #YY_#MM" becomes "Docs" once
    // trailing blanks are trimmed.
    int hash = m_namePart.Find(u'#');
    if (hash >= 0) {
        m_namePart = m_namePart.Left(hash);
        m_namePart.TrimRight();
    }
    // A name that was only a pattern leaves nothing, so the task's base name takes its place.
    if (m_namePart.IsEmpty())
        m_namePart = m_baseArchiveName;
    FillSamples(0);
    return TRUE;
}

void CDatePatternDlg::FillSamples(int accuracy)
{
    m_sampleCombo.ResetContent();
    CString sample;
    // Item data 0 marks a sample with the name part and 1 marks the date alone; OnOK reads only
    // this mark.
    if (accuracy == 0) {
        sample = m_namePart + m_extension;
        m_sampleCombo.SetItemData(m_sampleCombo.AddString(sample), 0);
    } else {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        CString date = SampleDate(accuracy, now);
        // The blank between name and date matches the one OnOK puts before the pattern.
        sample.Format(u"%s %s%s", static_cast<const WCHAR*>(m_namePart), static_cast<const WCHAR*>(date),
            static_cast<const WCHAR*>(m_extension));
        m_sampleCombo.SetItemData(m_sampleCombo.AddString(sample), 0);
        m_sampleCombo.SetItemData(m_sampleCombo.AddString(date + m_extension), 1);
    }
    m_sampleCombo.SetCurSel(0);
}

void CDatePatternDlg::OnAccuracyChange()
{
    int selected = m_accuracyCombo.GetCurSel();
    // GetCurSel gives -1 when nothing is selected, which is treated as accuracy 0.
    FillSamples(selected < 0 ? 0 : ClampAccuracy(m_accuracyCombo.GetItemData(selected)));
}

void CDatePatternDlg::OnOK()
{
    int selected = m_accuracyCombo.GetCurSel();
    int accuracy = ClampAccuracy(m_accuracyCombo.GetItemData(selected < 0 ? 0 : selected));
    int sample = m_sampleCombo.GetCurSel();
    bool withoutName = m_sampleCombo.GetItemData(sample < 0 ? 0 : sample) == 1;
    // With accuracy 0 there is no pattern, so the choice of sample does not matter.
    if (accuracy == 0)
        m_archiveName = m_namePart + m_extension;
    else if (withoutName)
        m_archiveName = CString(Patterns[accuracy]) + m_extension;
    else
        m_archiveName = m_namePart + u" " + Patterns[accuracy] + m_extension;
    CDialog::OnOK();
}
