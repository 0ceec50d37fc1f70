#pragma once
// The About box: the program's name, version and maker in formatted text, and two link buttons
// that open the product page and a mail to the maker.

#include "controls/ImageButton.h"
#include "controls/MarkupStatic.h"

#include "platform/framework/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnProductPage();
    void OnMailUs();
    DECLARE_MESSAGE_MAP()

private:
    CImageButton m_btnMailUs;
    CImageButton m_btnProductPage;
    CMarkupStatic m_aboutText;
};
