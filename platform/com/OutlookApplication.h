/*
 * Declares the interfaces of the mail client's object model and its class identifier. Each
 * interface pairs pure virtual raw methods, which return an HRESULT and fill an out pointer, with
 * inline wrappers. The wrappers call the raw methods, throw _com_error through CheckResult on
 * failure and hand out smart pointers that take over the returned reference. The destructors are
 * protected, so an object cannot be deleted through one of these interfaces and ends only through
 * Release.
 */
#pragma once
// The mail client's automation object model, as far as the program uses it: the application
// ("Outlook.Application"), the "MAPI" namespace with Logon and GetDefaultFolder, the contacts
// folder's Items (Count, Item, Add) and contact items with their properties and Save. It stands
// on the contacts book (platform/com/ContactsBook.h). As with imported type libraries, each
// interface has raw methods that return result codes and wrapper methods that raise _com_error.

#include "platform/com/Bstr.h"
#include "platform/com/ComBase.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ContactProperties.h"
#include "platform/com/Variant.h"

constexpr CLSID CLSID_OutlookApplication = {0x0006F03A, 0x0000, 0x0000,
                                            {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace platform {
// The class factory behind CLSID_OutlookApplication.
HRESULT CreateOutlookApplication(REFIID riid, void** object);
} // namespace platform

namespace Outlook {

// GetDefaultFolder takes olFolderContacts, and put_Gender accepts the OlGender range from
// olUnspecified to olMale.
enum OlDefaultFolders { olFolderContacts = 10 };
enum OlItemType { olContactItem = 2 };
enum OlGender { olUnspecified = 0, olFemale = 1, olMale = 2 };

// The object model's failures that are its own.
constexpr HRESULT MAPI_E_LOGON_FAILED = static_cast<HRESULT>(0x80040111);
// Both codes have the failure bit set, so FAILED and CheckResult treat them as errors.
constexpr HRESULT MAPI_E_CORRUPT_DATA = static_cast<HRESULT>(0x8004011B);

inline void CheckResult(HRESULT hr)
{
    if (FAILED(hr))
        _com_issue_error(hr);
}

struct _ContactItem : IDispatch {
    static constexpr IID Iid = {0x00063021, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// _bstr_t(value, false) attaches the returned string without copying, so the wrapper frees it; Put
// lends the _bstr_t's own BSTR for the length of the call only.
#define BRIMVALE_TEXT_PROPERTY(Name)                                     \
    virtual HRESULT get_##Name(BSTR* value) = 0;                         \
    virtual HRESULT put_##Name(BSTR value) = 0;                          \
    _bstr_t Get##Name()                                                  \
    {                                                                    \
        BSTR value = nullptr;                                            \
        CheckResult(get_##Name(&value));                                 \
        return _bstr_t(value, false);                                    \
    }                                                                    \
    void Put##Name(const _bstr_t& value) { CheckResult(put_##Name(value.GetBSTR())); }
    // For each text property, this declares the raw get_ and put_ pair and the Get and Put
    // wrappers around them.
    BRIMVALE_CONTACT_TEXT_PROPERTIES(BRIMVALE_TEXT_PROPERTY)
#undef BRIMVALE_TEXT_PROPERTY

#define BRIMVALE_DATE_PROPERTY(Name)                                     \
    virtual HRESULT get_##Name(DATE* value) = 0;                         \
    virtual HRESULT put_##Name(DATE value) = 0;                          \
    DATE Get##Name()                                                     \
    {                                                                    \
        DATE value = 0;                                                  \
        CheckResult(get_##Name(&value));                                 \
        return value;                                                    \
    }                                                                    \
    void Put##Name(DATE value) { CheckResult(put_##Name(value)); }
    BRIMVALE_CONTACT_DATE_PROPERTIES(BRIMVALE_DATE_PROPERTY)
#undef BRIMVALE_DATE_PROPERTY

    virtual HRESULT get_Gender(OlGender* value) = 0;
    virtual HRESULT put_Gender(OlGender value) = 0;
    virtual HRESULT raw_Save() = 0;

    OlGender GetGender()
    {
        OlGender value = olUnspecified;
        CheckResult(get_Gender(&value));
        return value;
    }
    void PutGender(OlGender value) { CheckResult(put_Gender(value)); }
    HRESULT Save()
    {
        // The result is returned so a caller can see success codes other than S_OK; failures never
        // return, they throw.
        HRESULT hr = raw_Save();
        CheckResult(hr);
        return hr;
    }

protected:
    ~_ContactItem() = default;
};
using _ContactItemPtr = _com_ptr_t<_ContactItem>;

struct _Items : IDispatch {
    static constexpr IID Iid = {0x00063041, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HRESULT get_Count(long* count) = 0;
    // Items are numbered from 1.
    virtual HRESULT raw_Item(VARIANT index, IDispatch** item) = 0;
    // A new, unsaved item; the contacts folder makes contact items whatever the type asks.
    virtual HRESULT raw_Add(VARIANT type, IDispatch** item) = 0;

    long GetCount()
    {
        // The count starts at 0 and is returned only after get_Count has succeeded.
        long count = 0;
        CheckResult(get_Count(&count));
        return count;
    }
    IDispatchPtr Item(const _variant_t& index)
    {
        IDispatch* item = nullptr;
        CheckResult(raw_Item(index, &item));
        // false attaches the reference raw_Item handed over, so it is released once, when the
        // pointer goes.
        return IDispatchPtr(item, false);
    }
    IDispatchPtr Add(const _variant_t& type = vtMissing)
    {
        IDispatch* item = nullptr;
        CheckResult(raw_Add(type, &item));
        return IDispatchPtr(item, false);
    }

protected:
    ~_Items() = default;
};
using _ItemsPtr = _com_ptr_t<_Items>;

struct MAPIFolder : IDispatch {
    static constexpr IID Iid = {0x00063006, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HRESULT get_Items(_Items** items) = 0;

    _ItemsPtr GetItems()
    {
        _Items* items = nullptr;
        CheckResult(get_Items(&items));
        return _ItemsPtr(items, false);
    }

protected:
    ~MAPIFolder() = default;
};
using MAPIFolderPtr = _com_ptr_t<MAPIFolder>;

struct _NameSpace : IDispatch {
    static constexpr IID Iid = {0x00063002, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    // Omitted arguments (vtMissing) log on to the current profile.
    virtual HRESULT raw_Logon(VARIANT profile, VARIANT password, VARIANT showDialog, VARIANT newSession) = 0;
    virtual HRESULT raw_GetDefaultFolder(OlDefaultFolders folderType, MAPIFolder** folder) = 0;

    HRESULT Logon(const _variant_t& profile = vtMissing, const _variant_t& password = vtMissing,
                  const _variant_t& showDialog = vtMissing, const _variant_t& newSession = vtMissing)
    {
        HRESULT hr = raw_Logon(profile, password, showDialog, newSession);
        CheckResult(hr);
        return hr;
    }
    MAPIFolderPtr GetDefaultFolder(OlDefaultFolders folderType)
    {
        MAPIFolder* folder = nullptr;
        CheckResult(raw_GetDefaultFolder(folderType, &folder));
        // The same ownership rule as Item: the folder's reference is adopted without an extra
        // AddRef.
        return MAPIFolderPtr(folder, false);
    }

protected:
    ~_NameSpace() = default;
};
using _NameSpacePtr = _com_ptr_t<_NameSpace>;

struct _Application : IDispatch {
    static constexpr IID Iid = {0x00063001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    // Only "MAPI" is a namespace.
    virtual HRESULT raw_GetNamespace(BSTR type, _NameSpace** nameSpace) = 0;

    // The _bstr_t keeps ownership of the name; the raw call only reads it for the duration of the
    // call.
    _NameSpacePtr GetNamespace(const _bstr_t& type)
    {
        _NameSpace* nameSpace = nullptr;
        CheckResult(raw_GetNamespace(type.GetBSTR(), &nameSpace));
        return _NameSpacePtr(nameSpace, false);
    }

protected:
    ~_Application() = default;
};
using _ApplicationPtr = _com_ptr_t<_Application>;

} // namespace Outlook
