#pragma once
// The dialog manager: dialogs built from templates (DLGTEMPLATE or DLGTEMPLATEEX), sized in
// dialog units of the template's font, with the menu bar the template names (LoadMenuW), run
// modelessly or in a modal loop; the dialog class
// "#32770" and its default procedure; the keyboard interface (IsDialogMessageW) and the calls on
// a dialog's items.
//
// The modal loop disables the owner only if it was enabled and enables again only what it
// disabled; it serves other threads' sends while it runs and, when it has nothing to do, runs the
// test driver's next scripted step. Whatever code EndDialog is given is what DialogBox returns.

#include "platform/user/DialogCodes.h"
#include "platform/user/DialogTemplate.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC proc,
    LPARAM initParam);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC proc,
    LPARAM initParam);
// By resource name: the template is the module's RT_DIALOG resource (or comes from the source
// set below); -1 or null when it is not found.
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam);
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessageW(HWND dialog, LPMSG message);

LONG GetDialogBaseUnits();
BOOL MapDialogRect(HWND dialog, LPRECT rect);

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

namespace platform::ui {

// Where templates by resource name come from instead of the resource module, while one is set
// (null goes back to the module). The answer is the template's bytes and size; false when there
// is none.
using DialogTemplateSource = bool (*)(HINSTANCE instance, LPCWSTR name, const void** data, std::size_t* size);
void SetDialogTemplateSource(DialogTemplateSource source);

// The same calls for a template whose size is known (resources, and tests of damaged templates):
// a template that does not hold together makes no window.
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* data, std::size_t size, HWND parent, DLGPROC proc,
    LPARAM initParam);
INT_PTR DialogBoxFromTemplate(HINSTANCE instance, const void* data, std::size_t size, HWND parent, DLGPROC proc,
    LPARAM initParam);

// The dialog base units (average character width, character height) of a font: the units that
// MapDialogRect uses for a dialog of that font.
SIZE DialogBaseUnitsOf(HFONT font);

// Places a dialog in the middle of its owner (of the work area when it has none or it is
// minimised), never off the screen's top left.
void CentreDialogOnOwner(HWND dialog);

} // namespace platform::ui
