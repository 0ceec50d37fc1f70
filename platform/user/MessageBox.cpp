/*
 * Answers MessageBoxW calls in a fixed order: the test script first, then the installed presenter,
 * then the style's default button. Each box is recorded with its result. The presenter is shared
 * between threads under presenterLock, and MessageBoxW copies it out before calling it, so a box
 * that stays open does not hold the lock and a concurrent SetMessageBoxPresenter cannot swap it
 * mid-call.
 */
#include "platform/user/MessageBox.h"

#include <mutex>

#include "platform/user/AnswerScript.h"
#include "platform/user/Backend.h"

namespace platform::ui {
namespace {
std::mutex presenterLock; // guards presenter
MessageBoxPresenter presenter;
} // namespace

void SetMessageBoxPresenter(MessageBoxPresenter newPresenter)
{
    std::lock_guard guard(presenterLock);
    presenter = std::move(newPresenter);
}

// Rows are indexed by the button kind (the MB_TYPEMASK bits) and columns by the default button.
// For example, kind 4 with default-button bits 0x100 gives row 4, column 1: IDNO. In two-button
// rows the last entry is repeated, so a third default still picks a button of that box.
int DefaultMessageBoxResult(UINT type)
{
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},
        {IDOK, IDCANCEL, IDCANCEL},
        {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO, IDNO},
        {IDRETRY, IDCANCEL, IDCANCEL},
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
    };
    UINT kind = type & MB_TYPEMASK;
    // Kinds beyond the table fall back to the OK row.
    if (kind > MB_CANCELTRYCONTINUE)
        kind = MB_OK;
    UINT which = (type & MB_DEFMASK) >> 8;
    // A default-button index above 2 falls back to the first button.
    return buttons[kind][which > 2 ? 0 : which];
}

} // namespace platform::ui

using namespace platform::ui;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    MessageBoxRecord record;
    record.owner = owner;
    record.text = text ? text : u"";
    // A box without a caption is captioned "Error", like the system's.
    record.caption = caption ? caption : u"Error";
    record.type = type;
    int result = 0;
    if (!ScriptedMessageBoxAnswer(record, &result)) {
        MessageBoxPresenter show;
        {
            std::lock_guard guard(presenterLock);
            show = presenter;
        }
        result = show ? show(record) : DefaultMessageBoxResult(type);
    }
    record.result = result;
    RecordMessageBox(record);
    return result;
}

BOOL MessageBeep(UINT type)
{
    CurrentBackend().Beep(type);
    return TRUE;
}
