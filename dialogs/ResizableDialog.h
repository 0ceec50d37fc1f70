#pragma once
// A dialog the user can resize: its controls follow the edges by the class's anchor table, it never
// gets smaller than its template, the background is erased around its large controls, and when it
// stands alone (not hosted as a tab) it keeps its rectangle under its name and draws a size grip.

#include <vector>

#include "platform/framework/Dialog.h"
#include "platform/framework/Geometry.h"

class ControlAnchors;

// The picture at the left of the wizard pages, always kept out of the erased background.
constexpr int IDC_WIZARD_PICTURE = 1108;

class CResizableDialog : public CDialog {
    DECLARE_DYNAMIC(CResizableDialog)

public:
    CResizableDialog(UINT templateId, const WCHAR* sizeName, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // True for a top-level dialog; a host that shows the dialog as a tab clears it, and a child
    // template clears it itself.
    bool m_bStandalone = true;
    // The window size measured before the saved one was applied: the template's.
    CSize m_minSize;

    void OnSize(UINT type, int cx, int cy);
    void OnSizing(UINT edge, LPRECT rect);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();

protected:
    // The class's table (one object per class, so its recorded values are the class's).
    virtual ControlAnchors& Anchors() const = 0;
    // The controls the background is not erased under, besides the picture.
    virtual std::vector<int> LargeControls() const { return {}; }
    // Record and then move: the layout pass.
    void LayoutControls(bool record);

    const WCHAR* m_sizeName;

    DECLARE_MESSAGE_MAP()
};
