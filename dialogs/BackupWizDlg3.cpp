/*
 * Implements the method page. Three radios set BackupMode: an archive method shows the password,
 * archive name, compression slider and date-pattern controls, and plain copy hides them. The
 * include and exclude combos are filled with the preset filter texts, members are exchanged with
 * the controls through DoDataExchange, and Method() returns them as one MethodValues. Next
 * normalises the filters and writes them back, then checks passwords, archive-name length and
 * filter parentheses. It closes with WizardNext only when CheckValues returns null.
 */
#include "dialogs/BackupWizDlg3.h"

#include "WizardIds.h"
#include "dialogs/ControlAnchors.h"
#include "dialogs/DatePatternDlg.h"
#include "dialogs/SourceNames.h"
#include "engine/PathUtils.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DataExchange.h"
#include "platform/user/Dialogs.h"

// NormaliseFilters compares the trimmed field with entry 0 character for character, so even a
// slightly edited copy of that text is kept as a real filter.
const WCHAR* const IncludePresets[9] = {
    u"All files (*.*)",
    u"Audio files (*.aif;*.ac3;*.asf;*.au;*.mp1;*.mp2;*.mp3;*.mpa;*.ogg;*.ogm;*.ra;*.rm;*.ram;*.sw;*.wav)",
    u"Archive files (*.ace;*.arj;*.bz2;*.cab;*.iso;*.lzh;*.rar;*.tar;*.gz;*.jar;*.uue)",
    u"Document files (*.doc;*.dtp;*.dvi;*.epi;*.eth;*.htm;*.html;*.mht;*.pdf;*.txt;*.qxd;*.vsd;*.wps;*.xlc;*.xls;*.xlm;*.xlw)",
    u"Image files (*.bmp;*.dib;*.eps;*.gif;*.ico;*.jpg;*.jpeg;*.jpe;*.pcx;*.pdf;*.pcd;*.psd;*.raw;*.pct;*.png;*.tga;*.tif;*.tiff)",
    u"Camera RAW images (*.crw;*.cr2;*.nef;*.raf;*.orf;*.mrw;*.dcr;*.mos;*.raw;*.pef;*.srf;*.dnf;*.dng;*.x3f;*.erf)",
    u"Video files (*.avi;*.mpa;*.mpeg;*.mpe;*.mpg;*.m2v;*.mp2;*.vob)",
    u"Web files and web pages (*.asp;*.css;*.js;*.htm;*.html;*.htx;*.mht;*.shtml;*.swf;*.txt;*.url;*.jpg;*.gif;*.png)",
    u"Web files without graphics (*.asp;*.css;*.js;*.htm;*.html;*.htx;*.mht;*.shtml;*.swf;*.txt;*.url)",
};

const WCHAR* const ExcludePresets[5] = {
    u"Not used",
    u"Windows temporary files (*.tmp)",
    u"Executable files (*.bat;*.exe;*.dll;*.ocx)",
    u"Image files (*.bmp;*.dib;*.eps;*.gif;*.ico;*.jpg;*.jpeg;*.jpe;*.pcx;*.pdf;*.pcd;*.psd;*.raw;*.pct;*.png;*.tga;*.tif;*.tiff)",
    u"Visual Studio temporary files (*.obj;*.cnt;*.pch;*.res;*.ncb;*.ilk;*.pdb;*.idb)",
};

namespace {

// ShowArchiveControls shows or hides all of these together and skips any id that the dialog lacks.
const int ArchiveControls[] = {IDC_METHOD_PASSWORD_LABEL, IDC_METHOD_PASSWORD, IDC_METHOD_PASSWORD_AGAIN,
    IDC_METHOD_ARCHIVE_LABEL, IDC_METHOD_ARCHIVE, IDC_METHOD_COMPRESSION_LABEL, IDC_METHOD_COMPRESSION,
    IDC_METHOD_LOW_LABEL, IDC_METHOD_HIGH_LABEL, IDC_METHOD_PATTERN_HINT, IDC_METHOD_DATE_PATTERN};

} // namespace

BEGIN_MESSAGE_MAP(CBackupWizDlg3, CBackupWizPage)
    ON_BN_CLICKED(IDC_METHOD_COPY, &CBackupWizDlg3::OnCopy)
    ON_BN_CLICKED(IDC_METHOD_ZIP, &CBackupWizDlg3::OnZip)
    ON_BN_CLICKED(IDC_METHOD_RAR, &CBackupWizDlg3::OnRar)
    ON_BN_CLICKED(IDC_METHOD_DATE_PATTERN, &CBackupWizDlg3::OnDatePattern)
    ON_BN_CLICKED(IDC_WIZ_NEXT, &CBackupWizDlg3::OnNext)
END_MESSAGE_MAP()

CBackupWizDlg3::CBackupWizDlg3(CWnd* parent) : CBackupWizPage(IDD_BACKUP_WIZ_METHOD, parent) { }

// Returns the members as last exchanged; OnNext runs the exchange and normalisation before the
// page closes.
MethodValues CBackupWizDlg3::Method() const
{
    MethodValues values;
    values.include = m_include;
    values.exclude = m_exclude;
    values.method = BackupMode;
    values.archiveName = m_archiveName;
    values.compression = m_compression;
    values.password = m_password;
    return values;
}

ControlAnchors& CBackupWizDlg3::Anchors() const
{
    static ControlAnchors anchors({
        {IDC_METHOD_INCLUDE, AnchorMargin, AnchorExtent},
        {IDC_METHOD_EXCLUDE, AnchorMargin, AnchorExtent},
        {IDC_METHOD_COMPRESSION, AnchorMargin, AnchorExtent},
        {IDC_METHOD_HIGH_LABEL, AnchorFarEdge, AnchorExtent},
        {IDC_METHOD_ARCHIVE, AnchorMargin, AnchorExtent},
        {IDC_METHOD_DATE_PATTERN, AnchorFarEdge, AnchorExtent},
        {IDC_WIZ_PREVIOUS, AnchorFarEdge, AnchorFarEdge},
        {IDC_WIZ_NEXT, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

// The controls are bound before DDX_Slider and DDX_Text so that the wrappers are attached on the
// first exchange.
void CBackupWizDlg3::DoDataExchange(CDataExchange* dx)
{
    CBackupWizPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_METHOD_COMPRESSION, m_slider);
    DDX_Control(dx, IDC_METHOD_INCLUDE, m_includeCombo);
    DDX_Control(dx, IDC_METHOD_EXCLUDE, m_excludeCombo);
    DDX_Slider(dx, IDC_METHOD_COMPRESSION, m_compression);
    DDX_Text(dx, IDC_METHOD_INCLUDE, m_include);
    DDX_Text(dx, IDC_METHOD_EXCLUDE, m_exclude);
    DDX_Text(dx, IDC_METHOD_PASSWORD, m_password);
    DDX_Text(dx, IDC_METHOD_PASSWORD_AGAIN, m_passwordAgain);
    DDX_Text(dx, IDC_METHOD_ARCHIVE, m_archiveName);
}

BOOL CBackupWizDlg3::OnInitDialog()
{
    CBackupWizPage::OnInitDialog();
    UpdateData(TRUE);
    ::CheckDlgButton(m_hWnd, IDC_METHOD_COPY, BackupMode == MethodCopy ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_METHOD_ZIP, BackupMode == MethodZip ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_METHOD_RAR, BackupMode == MethodRar ? BST_CHECKED : BST_UNCHECKED);
    // The range 0..9 is set before the position. The UpdateData(FALSE) that follows sends
    // m_compression through DDX_Slider once more.
    m_slider.SetRange(0, 9);
    m_slider.SetPos(m_compression);
    UpdateData(FALSE);
    // The archive controls start hidden for copy and shown for ZIP or RAR.
    ShowArchiveControls(BackupMode != MethodCopy);

    // The presets are added after the exchange. An empty filter then shows preset 0, which
    // NormaliseFilters turns back into empty on Next, while a stored filter keeps its own text in
    // the edit part.
    for (const WCHAR* preset : IncludePresets)
        m_includeCombo.AddString(preset);
    if (m_include.IsEmpty())
        m_includeCombo.SetCurSel(0);
    for (const WCHAR* preset : ExcludePresets)
        m_excludeCombo.AddString(preset);
    if (m_exclude.IsEmpty())
        m_excludeCombo.SetCurSel(0);
    return TRUE;
}

void CBackupWizDlg3::ShowArchiveControls(bool show)
{
    for (int id : ArchiveControls)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CBackupWizDlg3::OnCopy()
{
    BackupMode = MethodCopy;
    ShowArchiveControls(false);
}

// Reading first keeps a typed archive name, and only an empty name gets the base name plus ".zip":
// base "Docs" gives "Docs.zip".
void CBackupWizDlg3::OnZip()
{
    BackupMode = MethodZip;
    UpdateData(TRUE);
    if (m_archiveName.IsEmpty())
        m_archiveName = m_baseArchiveName + u".zip";
    UpdateData(FALSE);
    ShowArchiveControls(true);
}

// Unlike ZIP, this always replaces the name with the base name plus ".rar". The read before it
// stops the UpdateData(FALSE) that follows from wiping other typed fields.
void CBackupWizDlg3::OnRar()
{
    BackupMode = MethodRar;
    UpdateData(TRUE);
    m_archiveName = m_baseArchiveName + u".rar";
    UpdateData(FALSE);
    ShowArchiveControls(true);
}

// Reads first so that the date-pattern dialog starts from the typed name. The write-back runs on
// Cancel too and shows the unchanged members again.
void CBackupWizDlg3::OnDatePattern()
{
    UpdateData(TRUE);
    CDatePatternDlg dialog(this);
    dialog.m_archiveName = m_archiveName;
    dialog.m_baseArchiveName = m_baseArchiveName;
    if (dialog.DoModal() == IDOK)
        m_archiveName = dialog.m_archiveName;
    UpdateData(FALSE);
}

// "  All files (*.*) " trims to the preset text and becomes empty, which means no include filter.
void CBackupWizDlg3::NormaliseFilters()
{
    m_include.Trim();
    m_exclude.Trim();
    if (m_include == IncludePresets[0])
        m_include.Empty();
    if (m_exclude == ExcludePresets[0])
        m_exclude.Empty();
}

// The checks run in a fixed order and stop at the first problem. Password match and name length
// are checked only for archive methods, then the include filter, then the exclude filter. focusId
// is written only when a problem is returned.
const WCHAR* CBackupWizDlg3::CheckValues(int* focusId) const
{
    if (BackupMode != MethodCopy && m_password != m_passwordAgain) {
        *focusId = IDC_METHOD_PASSWORD;
        return u"Password strings are not identical, please type them again";
    }
    // The run would have to cut a longer name into another file's.
    if (BackupMode != MethodCopy && m_archiveName.GetLength() > MaxSourcePathLength) {
        *focusId = IDC_METHOD_ARCHIVE;
        return u"The archive name is too long";
    }
    if (!CheckParentheses(m_include)) {
        *focusId = IDC_METHOD_INCLUDE;
        return u"Include files filter seem to be not correct";
    }
    if (!CheckParentheses(m_exclude)) {
        *focusId = IDC_METHOD_EXCLUDE;
        return u"Exclude files filter seem to be not correct";
    }
    return nullptr;
}

// The normalised filters are written back before checking, so the fields show the trimmed text. A
// failed check keeps the page open with focus on the named control.
void CBackupWizDlg3::OnNext()
{
    if (!UpdateData(TRUE))
        return;
    NormaliseFilters();
    UpdateData(FALSE);
    int focus = 0;
    if (const WCHAR* problem = CheckValues(&focus)) {
        MessageBox(problem, u"Warning", MB_OK);
        GetDlgItem(focus)->SetFocus();
        return;
    }
    EndDialog(WizardNext);
}
