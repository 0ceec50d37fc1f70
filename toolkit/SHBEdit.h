#pragma once
// The in-place editor of the shortcut bar's headers and items. It is made again for every edit
// from an editing record, holds the mouse capture while it edits (a press outside, or losing the
// focus, confirms), and tells its parent how the edit ended (WM_NOTIFY 32975 with the answer).

#include "platform/framework/ControlWrappers.h"
#include "platform/framework/GdiObjects.h"

class CFont;

constexpr UINT TKEP_TEXT = 0x001;
constexpr UINT TKEP_RECT = 0x002;
constexpr UINT TKEP_BOUNDS = 0x004;
constexpr UINT TKEP_STYLE = 0x008;
constexpr UINT TKEP_GROW = 0x010;
constexpr UINT TKEP_SELECTION = 0x020;
constexpr UINT TKEP_FONT = 0x040;
constexpr UINT TKEP_MINRECT = 0x080;
constexpr UINT TKEP_TEXTCOLOR = 0x100;
constexpr UINT TKEP_BKCOLOR = 0x200;
constexpr UINT TKEP_ALL = 0x3FF;

constexpr UINT TKN_EDIT_FINISHED = 32975;

struct TkSHBEditParams {
    LPCWSTR text = nullptr;
    RECT rect{};
    RECT bounds{};
    DWORD style = 0;
    int value = 0;
    int selectionStart = 0;
    int selectionEnd = 0;
    CFont* font = nullptr;
    RECT minRect{};
    COLORREF textColor = 0;
    COLORREF backgroundColor = 0;
    UINT mask = 0;
};

// The notification of an ended edit.
struct TkSHBEditNotify {
    NMHDR hdr;
    BOOL confirmed;
};

class CTkSHBEdit : public CEdit {
public:
    CTkSHBEdit();
    ~CTkSHBEdit() override;

    // A record the editor can start from: no unknown mask bit, growth only inside bounds, a
    // selection inside the text (or 0 to -1), a non-empty rectangle (the client area without one)
    // inside the bounds, a non-empty minimum rectangle inside them.
    static bool IsValidParams(const TkSHBEditParams& params, int textLength, const RECT& client);

    // Starts an edit in `parent` with control id `id`; false (nothing changed) for a bad record.
    virtual BOOL StartEdit(const TkSHBEditParams& params, CWnd* parent, UINT id);
    virtual void FinishEdit(BOOL confirmed);

    BOOL IsEditing() const { return m_editing ? TRUE : FALSE; }
    const TkSHBEditParams& GetParams() const { return m_params; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void Grow();
    // Passes a mouse message met outside the client area to the window under the point.
    void PassOn(UINT message, WPARAM wParam, LPARAM lParam);

    TkSHBEditParams m_params;
    CString m_text; // the record's text, owned
    CFont* m_font = nullptr;
    CBrush m_background;
    bool m_editing = false;
};
