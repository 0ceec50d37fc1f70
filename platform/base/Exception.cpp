/*
 * Implements the exception classes' type records, their deletion rule and their error texts. Each
 * subclass's GetErrorMessage hands a fixed text to the shared CopyErrorMessage. The AfxThrow
 * functions throw heap objects with auto-delete on, so the catcher's Delete frees them.
 */
#include "platform/base/Exception.h"

#include <algorithm>
#include <string_view>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)

void CException::Delete()
{
    // With auto-delete off the object stays alive, and whoever made it keeps ownership.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext) const
{
    return CopyErrorMessage(nullptr, buffer, maxLength, helpContext);
}

BOOL CException::CopyErrorMessage(const WCHAR* text, LPWSTR buffer, UINT maxLength, UINT* helpContext)
{
    // helpContext is zeroed even when the copy fails.
    if (helpContext)
        *helpContext = 0;
    if (!buffer || maxLength == 0)
        return FALSE;
    // Emptied before the text test, so a FALSE answer for a missing text still leaves a
    // terminated, empty string.
    buffer[0] = 0;
    std::u16string_view view = text ? std::u16string_view(text) : std::u16string_view();
    if (view.empty())
        return FALSE;
    // With maxLength 4, "Out of memory." is cut to "Out".
    std::size_t length = std::min<std::size_t>(view.size(), maxLength - 1);
    view.copy(buffer, length);
    buffer[length] = 0;
    return TRUE;
}

BOOL CMemoryException::GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext) const
{
    return CopyErrorMessage(u"Out of memory.", buffer, maxLength, helpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext) const
{
    return CopyErrorMessage(u"An invalid argument was encountered.", buffer, maxLength, helpContext);
}

BOOL CResourceException::GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext) const
{
    return CopyErrorMessage(u"A required resource was unavailable.", buffer, maxLength, helpContext);
}

void AfxThrowMemoryException() { throw new CMemoryException; }

void AfxThrowResourceException() { throw new CResourceException; }

void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
