#pragma once
// VARIANT with the types the program passes (empty, 4-byte integers, BSTR, automation dates,
// booleans, and the "missing argument" error value), the automation date DATE with its
// conversions, and the compiler support class _variant_t.

#include "platform/base/WinTypes.h"
#include "platform/com/Bstr.h"

using VARTYPE = unsigned short;
using DATE = double;
using VARIANT_BOOL = short;
using SCODE = LONG;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_DATE = 7;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        SHORT iVal;
        DATE date;
        BSTR bstrVal;
        SCODE scode;
        VARIANT_BOOL boolVal;
    };
};
using VARIANTARG = VARIANT;

void VariantInit(VARIANT* variant);
// Frees what the variant owns and leaves it empty.
HRESULT VariantClear(VARIANT* variant);
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);

// Dates: days since 1899-12-30, the fraction the time of day (for days before then, the
// fraction still counts forward from midnight). Years 100 to 9999. Milliseconds are ignored on
// the way in and rounded to the second on the way out, as the system calls do. A date outside
// the range, or an invalid calendar day, gives FALSE.
INT SystemTimeToVariantTime(const SYSTEMTIME* systemTime, DATE* variantTime);
INT VariantTimeToSystemTime(DATE variantTime, SYSTEMTIME* systemTime);

class _variant_t : public VARIANT {
public:
    _variant_t() { VariantInit(this); }
    _variant_t(LONG value); // NOLINT: implicit, as the support class
    _variant_t(const WCHAR* text); // NOLINT
    _variant_t(const _bstr_t& text); // NOLINT
    _variant_t(LONG value, VARTYPE type); // VT_I4, or VT_ERROR with the code
    _variant_t(const _variant_t& other);
    _variant_t& operator=(const _variant_t& other);
    ~_variant_t() { VariantClear(this); }
};

// The value automation passes for an omitted optional argument: VT_ERROR with DISP_E_PARAMNOTFOUND.
extern const _variant_t vtMissing;
