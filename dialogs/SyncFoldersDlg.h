#pragma once
// The synchronisation review: one row per difference the comparison found between the two
// folders, with the action to take on it. The buttons set every row's action by its status, a
// double-click on an action cycles it, and "Start synchronize" writes the actions back into the
// items the worker waits on.

#include <vector>

#include "dialogs/ResizableDialog.h"
#include "platform/framework/ControlWrappers.h"

struct SyncItem;

// The action column's texts and the `SyncAction` values they stand for ("" is none); a text the
// list does not know stands for none.
const WCHAR* SyncActionText(int action);
int SyncActionOfText(const CString& text);
// The status column's text of a `SyncStatus`; a value out of range reads "unknown".
const WCHAR* SyncStatusText(int status);
// The action a bulk button (1095-1099) gives a row of this status text.
const WCHAR* BulkActionText(int button, const CString& status);
// The action after this one when the action cell is double-clicked; a text outside the status's
// cycle stays.
CString NextActionText(const CString& status, const CString& action);
// The index in the action images of an action text: "2TO1" 0, "1TO2" 1, "DEL2" 2, "DEL1" 3, else 4.
int ActionImageOfText(const CString& action);

// The review's list: owner-drawn rows of a fixed height, the paths with their system icons, the
// action as a picture.
class CSyncFilesListCtrl : public CListCtrl {
public:
    CSyncFilesListCtrl();
    ~CSyncFilesListCtrl() override;

    // Makes the action images and borrows the system's small icons; once the list is attached.
    void LoadImages();
    virtual void DrawItem(LPDRAWITEMSTRUCT item);

    HIMAGELIST m_actionImages = nullptr;
    // The shell's shared list: never destroyed here.
    HIMAGELIST m_fileIcons = nullptr;
    COLORREF m_missingColour;
    COLORREF m_attentionColour;
    COLORREF m_textColour;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // One path cell, when wider than 5 pixels: its icon at the top-left, then the path, grey when
    // this side is missing, red when it is newer or the status is unknown.
    void DrawPathCell(HDC dc, const RECT& cell, const CString& path, const CString& otherPath, int status,
                      int missingHere, int newerHere);
};

class CSyncFoldersDlg : public CResizableDialog {
public:
    explicit CSyncFoldersDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CSyncFilesListCtrl m_list;
    // Set by the opener before the dialog runs.
    const WCHAR* m_firstPath = nullptr;
    const WCHAR* m_secondPath = nullptr;
    std::vector<SyncItem>* m_items = nullptr;

protected:
    ControlAnchors& Anchors() const override;
    std::vector<int> LargeControls() const override;
    void DoDataExchange(CDataExchange* dx) override;
    // Enter does nothing; only "Start synchronize" applies the actions.
    void OnOK() override { }

    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnBulkButton(UINT id);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnStart();

private:
    void FillList();

    DECLARE_MESSAGE_MAP()
};

// Opens the review over the items modally; the code it ended with (IDOK after "Start synchronize").
int ShowSyncReview(const WCHAR* firstPath, const WCHAR* secondPath, std::vector<SyncItem>& items);
