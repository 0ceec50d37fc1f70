/*
 * Serves the mail client's object model from the contacts book. Every call that needs contacts
 * takes the book's lock and loads the book afresh, so no object holds the book between calls.
 * Contact items are copies: edits change only the item's own record. Save loads the book again,
 * puts the record in by its entry id and saves the whole book. Each item keeps the sets of
 * properties the book refused for reading and writing as they were when the item was made.
 */
#include "platform/com/OutlookApplication.h"

#include <mutex>

#include "platform/base/WideCrt.h"
#include "platform/com/ComObject.h"
#include "platform/com/ContactsBook.h"

using platform::ContactProperty;
using platform::ContactRecord;
using platform::ContactsBook;

namespace {

HRESULT LoadBook(ContactsBook& book)
{
    if (!ContactsBook::Exists())
        return E_FAIL;
    // A missing book gives E_FAIL and a book that does not load gives the model's corrupt-data
    // code, so callers can tell the two apart.
    return book.Load() ? S_OK : Outlook::MAPI_E_CORRUPT_DATA;
}

class ContactItemObject final : public platform::ComObject<Outlook::_ContactItem> {
public:
    ContactItemObject(const ContactRecord& record, const ContactsBook& book)
        : record(record), refusedReads(book.refusedReads), refusedWrites(book.refusedWrites)
    {
    }

#define BRIMVALE_TEXT_IMPL(Name)                                                                    \
    HRESULT get_##Name(BSTR* value) override { return GetText(ContactProperty::Name, value); }    \
    HRESULT put_##Name(BSTR value) override { return PutText(ContactProperty::Name, value); }
    // Each name in the list expands to a get and put pair that passes the matching ContactProperty
    // to GetText or PutText.
    BRIMVALE_CONTACT_TEXT_PROPERTIES(BRIMVALE_TEXT_IMPL)
#undef BRIMVALE_TEXT_IMPL

#define BRIMVALE_DATE_IMPL(Name)                                                                    \
    HRESULT get_##Name(DATE* value) override { return GetDate(ContactProperty::Name, value); }    \
    HRESULT put_##Name(DATE value) override { return PutDate(ContactProperty::Name, value); }
    BRIMVALE_CONTACT_DATE_PROPERTIES(BRIMVALE_DATE_IMPL)
#undef BRIMVALE_DATE_IMPL

    HRESULT get_Gender(Outlook::OlGender* value) override
    {
        if (value == nullptr)
            return E_POINTER;
        if (Refused(refusedReads, ContactProperty::Gender))
            return E_ACCESSDENIED;
        *value = static_cast<Outlook::OlGender>(record.gender);
        return S_OK;
    }
    HRESULT put_Gender(Outlook::OlGender value) override
    {
        // The refusal is checked before the value, so a refused property gives E_ACCESSDENIED even
        // for a value out of range.
        if (Refused(refusedWrites, ContactProperty::Gender))
            return E_ACCESSDENIED;
        // Only the three OlGender values, 0 to 2, are accepted.
        if (value < Outlook::olUnspecified || value > Outlook::olMale)
            return E_INVALIDARG;
        record.gender = value;
        return S_OK;
    }

    HRESULT raw_Save() override
    {
        std::lock_guard<std::mutex> lock(ContactsBook::BookLock());
        ContactsBook book;
        HRESULT hr = LoadBook(book);
        if (FAILED(hr))
            return hr;
        if (book.refuseSave)
            return E_ACCESSDENIED;
        ContactRecord* stored = nullptr;
        // An entry id of 0 never matches, so an item that was never saved is always added; among
        // equal ids, the last record wins.
        for (ContactRecord& contact : book.contacts)
            if (record.entryId != 0 && contact.entryId == record.entryId)
                stored = &contact;
        if (stored == nullptr) {
            // A new item, or one deleted from the book since it was read: it is added at the end.
            record.entryId = book.nextEntryId++;
            book.contacts.push_back(record);
        } else {
            *stored = record;
        }
        return book.Save() ? S_OK : E_FAIL;
    }

private:
    static bool Refused(const std::set<int>& set, ContactProperty property)
    {
        return set.count(static_cast<int>(property)) != 0;
    }
    HRESULT GetText(ContactProperty property, BSTR* value)
    {
        if (value == nullptr)
            return E_POINTER;
        if (Refused(refusedReads, property))
            return E_ACCESSDENIED;
        const std::u16string& text = record.Text(property);
        *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *value != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT PutText(ContactProperty property, BSTR value)
    {
        if (Refused(refusedWrites, property))
            return E_ACCESSDENIED;
        // A null BSTR stands for the empty string; SysStringLen gives 0 for it.
        record.Text(property).assign(value == nullptr ? u"" : value, SysStringLen(value));
        return S_OK;
    }
    HRESULT GetDate(ContactProperty property, DATE* value)
    {
        if (value == nullptr)
            return E_POINTER;
        if (Refused(refusedReads, property))
            return E_ACCESSDENIED;
        *value = record.Date(property);
        return S_OK;
    }
    HRESULT PutDate(ContactProperty property, DATE value)
    {
        if (Refused(refusedWrites, property))
            return E_ACCESSDENIED;
        SYSTEMTIME check{};
        // ContactNoDate is stored as it is; any other value must convert to a calendar date.
        if (value != platform::ContactNoDate && !VariantTimeToSystemTime(value, &check))
            return E_INVALIDARG;
        record.Date(property) = value;
        return S_OK;
    }

    ContactRecord record;
    std::set<int> refusedReads;
    std::set<int> refusedWrites;
};

class ItemsObject final : public platform::ComObject<Outlook::_Items> {
public:
    HRESULT get_Count(long* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        // The count is read from the book on each call, so it follows changes saved by other
        // objects.
        std::lock_guard<std::mutex> lock(ContactsBook::BookLock());
        ContactsBook book;
        HRESULT hr = LoadBook(book);
        if (FAILED(hr))
            return hr;
        *count = static_cast<long>(book.contacts.size());
        return S_OK;
    }
    HRESULT raw_Item(VARIANT index, IDispatch** item) override
    {
        if (item == nullptr)
            return E_POINTER;
        *item = nullptr;
        long position = 0;
        // VT_I4 and VT_I2 are the only index types taken; any other variant type is a type
        // mismatch.
        if (index.vt == VT_I4)
            position = index.lVal;
        else if (index.vt == VT_I2)
            position = index.iVal;
        else
            return DISP_E_TYPEMISMATCH;
        std::lock_guard<std::mutex> lock(ContactsBook::BookLock());
        ContactsBook book;
        HRESULT hr = LoadBook(book);
        if (FAILED(hr))
            return hr;
        // Positions start at 1: Item(1) returns a copy of contacts[0], and both 0 and Count + 1
        // give DISP_E_BADINDEX.
        if (position < 1 || position > static_cast<long>(book.contacts.size()))
            return DISP_E_BADINDEX;
        *item = new ContactItemObject(book.contacts[static_cast<std::size_t>(position - 1)], book);
        return S_OK;
    }
    HRESULT raw_Add(VARIANT, IDispatch** item) override
    {
        if (item == nullptr)
            return E_POINTER;
        *item = nullptr;
        std::lock_guard<std::mutex> lock(ContactsBook::BookLock());
        ContactsBook book;
        // The book is loaded only so that Add fails where no book exists and so that the new item
        // takes the book's refused sets.
        HRESULT hr = LoadBook(book);
        if (FAILED(hr))
            return hr;
        *item = new ContactItemObject(ContactRecord(), book);
        return S_OK;
    }
};

class ContactsFolderObject final : public platform::ComObject<Outlook::MAPIFolder> {
public:
    HRESULT get_Items(Outlook::_Items** items) override
    {
        if (items == nullptr)
            return E_POINTER;
        *items = new ItemsObject();
        return S_OK;
    }
};

class NameSpaceObject final : public platform::ComObject<Outlook::_NameSpace> {
public:
    HRESULT raw_Logon(VARIANT, VARIANT, VARIANT, VARIANT) override
    {
        std::lock_guard<std::mutex> lock(ContactsBook::BookLock());
        ContactsBook book;
        HRESULT hr = LoadBook(book);
        if (FAILED(hr))
            return hr;
        // The logon arguments are ignored; only the book's failLogon setting decides the result.
        return book.failLogon ? Outlook::MAPI_E_LOGON_FAILED : S_OK;
    }
    HRESULT raw_GetDefaultFolder(Outlook::OlDefaultFolders folderType, Outlook::MAPIFolder** folder) override
    {
        if (folder == nullptr)
            return E_POINTER;
        *folder = nullptr;
        // The book holds the contacts folder only.
        if (folderType != Outlook::olFolderContacts)
            return E_INVALIDARG;
        *folder = new ContactsFolderObject();
        return S_OK;
    }
};

class ApplicationObject final : public platform::ComObject<Outlook::_Application> {
public:
    HRESULT raw_GetNamespace(BSTR type, Outlook::_NameSpace** nameSpace) override
    {
        if (nameSpace == nullptr)
            return E_POINTER;
        *nameSpace = nullptr;
        // The namespace name is compared without regard to case, so "mapi" is accepted too.
        if (type == nullptr || _wcsicmp(type, u"MAPI") != 0)
            return E_INVALIDARG;
        *nameSpace = new NameSpaceObject();
        return S_OK;
    }
};

} // namespace

namespace platform {

HRESULT CreateOutlookApplication(REFIID riid, void** object)
{
    auto* application = new ApplicationObject();
    // QueryInterface adds the caller's reference, and Release then drops the one this function
    // held, so a refused interface frees the object.
    HRESULT hr = application->QueryInterface(riid, object);
    application->Release();
    return hr;
}

} // namespace platform
