#pragma once
// BSTR: length-prefixed UTF-16 text owned by the automation allocator, and the compiler support
// class _bstr_t that owns one. A null BSTR reads as empty text.

#include "platform/base/WinTypes.h"

using OLECHAR = WCHAR;
using BSTR = OLECHAR*;

BSTR SysAllocString(const OLECHAR* text);
// The first `length` units of text (text may be null: the units are then zero).
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

class _bstr_t {
public:
    _bstr_t() = default;
    _bstr_t(const WCHAR* text); // NOLINT: implicit, as the compiler support class
    // Takes the string over when copy is false, else copies it.
    _bstr_t(BSTR text, bool copy);
    _bstr_t(const _bstr_t& other);
    _bstr_t(_bstr_t&& other) noexcept;
    _bstr_t& operator=(const _bstr_t& other);
    _bstr_t& operator=(_bstr_t&& other) noexcept;
    ~_bstr_t();

    // Null for a null string, as the support class gives.
    operator const WCHAR*() const { return m_text; } // NOLINT
    BSTR GetBSTR() const { return m_text; }
    // Hands the string to the caller, who frees it.
    BSTR Detach();
    unsigned int length() const { return SysStringLen(m_text); }

private:
    BSTR m_text = nullptr;
};
