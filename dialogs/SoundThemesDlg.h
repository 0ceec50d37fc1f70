#pragma once
// The sounds of the five events: per event a play box, a .wav path, "..." to pick the file and
// "Play" to hear it now. "Save" (IDOK) stores the five files, then the five flags.

#include "platform/base/CString.h"
#include "platform/framework/Dialog.h"

class CSoundThemesDlg : public CDialog {
public:
    static constexpr int EventCount = 5;

    explicit CSoundThemesDlg(CWnd* parent = nullptr);

    void OnOK() override;

    int m_play[EventCount] = {};
    CString m_file[EventCount];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnBrowse(UINT id);
    void OnPlay(UINT id);
    DECLARE_MESSAGE_MAP()
};
