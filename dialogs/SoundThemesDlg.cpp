/*
 * Edits the sounds of the five events. The constructor loads each event's switch and file into
 * m_play and m_file, and DoDataExchange binds them to the rows of controls in Rows. The Browse
 * buttons share one handler and the Test buttons share another, each finding its row from the
 * button's id. OnOK writes every row back through the sound settings.
 */
#include "dialogs/SoundThemesDlg.h"

#include "DialogsIds.h"
#include "dialogs/SoundSettings.h"
#include "platform/desktop/PlaySound.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/WaitCursor.h"

namespace {

// The controls of each event, in event order (event n is row n - 1).
struct SoundRow {
    int play;
    int file;
    int browse;
    int test;
};
constexpr SoundRow Rows[CSoundThemesDlg::EventCount] = {
    {IDC_SOUND1_PLAY, IDC_SOUND1_FILE, IDC_SOUND1_BROWSE, IDC_SOUND1_TEST},
    {IDC_SOUND2_PLAY, IDC_SOUND2_FILE, IDC_SOUND2_BROWSE, IDC_SOUND2_TEST},
    {IDC_SOUND3_PLAY, IDC_SOUND3_FILE, IDC_SOUND3_BROWSE, IDC_SOUND3_TEST},
    {IDC_SOUND4_PLAY, IDC_SOUND4_FILE, IDC_SOUND4_BROWSE, IDC_SOUND4_TEST},
    {IDC_SOUND5_PLAY, IDC_SOUND5_FILE, IDC_SOUND5_BROWSE, IDC_SOUND5_TEST},
};

// Scans the given column of Rows for the id and returns its row, or -1 when the id is not there,
// in which case the handlers do nothing. For example, IDC_SOUND3_TEST in the test column gives 2.
int RowOf(UINT id, int SoundRow::*column)
{
    for (int row = 0; row < CSoundThemesDlg::EventCount; ++row)
        if (Rows[row].*column == static_cast<int>(id))
            return row;
    return -1;
}

} // namespace

BEGIN_MESSAGE_MAP(CSoundThemesDlg, CDialog)
    ON_COMMAND_RANGE(IDC_SOUND1_BROWSE, IDC_SOUND5_BROWSE, &CSoundThemesDlg::OnBrowse)
    ON_COMMAND_RANGE(IDC_SOUND1_TEST, IDC_SOUND5_TEST, &CSoundThemesDlg::OnPlay)
END_MESSAGE_MAP()

CSoundThemesDlg::CSoundThemesDlg(CWnd* parent) : CDialog(IDD_SOUND_THEMES, parent)
{
    for (int row = 0; row < EventCount; ++row) {
        // Event numbers start at 1, so row 0 holds event 1.
        m_play[row] = IsSoundEnabled(row + 1) ? 1 : 0;
        m_file[row] = GetSoundFile(row + 1);
    }
}

void CSoundThemesDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int row = 0; row < EventCount; ++row) {
        DDX_Check(dx, Rows[row].play, m_play[row]);
        DDX_Text(dx, Rows[row].file, m_file[row]);
    }
}

void CSoundThemesDlg::OnBrowse(UINT id)
{
    int row = RowOf(id, &SoundRow::browse);
    if (row < 0)
        return;
    CFileDialog dialog(TRUE, nullptr, nullptr,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_EXPLORER | OFN_LONGNAMES |
                           OFN_ENABLESIZING,
                       u"WAV Files (*.wav)|*.wav|", this);
    dialog.m_ofn.lpstrTitle = u"Select sound file";
    if (dialog.DoModal() != IDOK)
        return;
    // Reads the dialog first, so edits in other rows survive the UpdateData(FALSE) that shows the
    // new path.
    UpdateData(TRUE);
    m_file[row] = dialog.GetPathName();
    UpdateData(FALSE);
}

// Plays at once and to its end, whether or not the event's box is checked: the user asked to hear it.
void CSoundThemesDlg::OnPlay(UINT id)
{
    int row = RowOf(id, &SoundRow::test);
    if (row < 0)
        return;
    UpdateData(TRUE);
    if (m_file[row].IsEmpty())
        return;
    CWaitCursor wait;
    // Flags of 0 play synchronously, so the handler and the wait cursor last until the sound ends.
    PlaySoundW(m_file[row].GetString(), nullptr, 0);
}

void CSoundThemesDlg::OnOK()
{
    UpdateData(TRUE);
    // All five files and switches are written, changed or not; an empty file field stores an empty
    // path.
    for (int row = 0; row < EventCount; ++row)
        SetSoundFile(row + 1, m_file[row].GetString());
    for (int row = 0; row < EventCount; ++row)
        SetSoundEnabled(row + 1, m_play[row] != 0);
    EndDialog(IDOK);
}
