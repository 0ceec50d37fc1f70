// Calls on a dialog's items by id: texts, numbers, check states and messages.

#include <climits>
#include <string>

#include "platform/base/LastError.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowTree.h"

namespace {

// Looks up a control by id, setting ERROR_CONTROL_ID_NOT_FOUND when none has it, so every caller
// below reports a missing id the same way.
HWND Item(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return item;
}

} // namespace

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = Item(dialog, id);
    // A missing item answers 0, the same as a control that answers 0; only the last error tells
    // the two apart.
    return item ? SendMessageW(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND item = Item(dialog, id);
    // FALSE when the id is missing or the control answers 0 to WM_SETTEXT.
    return item && SendMessageW(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size)
{
    // The buffer is emptied before the lookup, so a missing id still leaves an empty string. The
    // size is passed as WM_GETTEXT's character count.
    if (buffer && size > 0)
        buffer[0] = 0;
    HWND item = Item(dialog, id);
    if (!item || !buffer || size <= 0)
        return 0;
    return static_cast<UINT>(SendMessageW(item, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    std::u16string text;
    // With isSigned, the bits are read as an int: 0xFFFFFFFF is shown as "-1", and without it as
    // "4294967295".
    long long number = isSigned ? static_cast<long long>(static_cast<int>(value)) : static_cast<long long>(value);
    for (char c : std::to_string(number))
        text.push_back(static_cast<char16_t>(c));
    return SetDlgItemTextW(dialog, id, text.c_str());
}

// Leading and trailing blanks are allowed, a sign only when signed; anything else, or a value
// out of range, is not translated and gives 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    WCHAR buffer[64];
    HWND item = Item(dialog, id);
    if (!item)
        return 0;
    int length = static_cast<int>(GetWindowTextLengthW(item));
    // Text of 64 or more characters cannot fit the buffer with its terminator, so it is rejected
    // before reading.
    if (length >= static_cast<int>(std::size(buffer)))
        return 0;
    GetWindowTextW(item, buffer, static_cast<int>(std::size(buffer)));
    const WCHAR* p = buffer;
    while (*p == u' ' || *p == u'\t')
        ++p;
    bool negative = false;
    if (isSigned && (*p == u'-' || *p == u'+'))
        negative = *p++ == u'-';
    if (*p < u'0' || *p > u'9')
        return 0;
    unsigned long long value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + static_cast<unsigned>(*p - u'0');
        // The check runs after every digit, so the 64-bit value can never overflow, however long
        // the digit run.
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    while (*p == u' ' || *p == u'\t')
        ++p;
    if (*p)
        return 0;
    if (isSigned) {
        // A negative number may reach 2^31. For example, "-2147483648" gives value 0x80000000,
        // then -2147483648, returned as 0x80000000.
        if (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull)
            return 0;
        long long signedValue = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
        if (translated)
            *translated = TRUE;
        return static_cast<UINT>(static_cast<int>(signedValue));
    }
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = Item(dialog, id);
    if (!item)
        return FALSE;
    // Answers TRUE once the control exists, whatever it does with BM_SETCHECK.
    SendMessageW(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    return item ? static_cast<UINT>(SendMessageW(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    if (firstId > lastId)
        return FALSE;
    // Ids in the range that have no control are skipped. A checkId outside the range leaves every
    // button unchecked.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND item = GetDlgItem(dialog, id))
            SendMessageW(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
