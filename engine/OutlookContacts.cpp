/*
 * Drives the mail client's automation model. OpenContactItems starts the client and reaches the
 * contacts folder. Listing and export then read each item's first, middle and last names, and
 * MakeContactFileName turns them into a display and file name. Export removes name collisions
 * without regard to case. Restore reads a vCard's lines, finds the contact with the same five name
 * parts or adds one, then applies the lines and saves. Each entry point catches _com_error and
 * turns it into its return value.
 */
#include "engine/OutlookContacts.h"

#include <set>
#include <string>

#include "engine/VCard.h"
#include "logsink/LogSink.h"
#include "platform/com/OutlookApplication.h"

namespace {

CString Text(const _bstr_t& value)
{
    // The copy uses the string's own length, so an embedded zero does not cut it short.
    return CString(static_cast<const WCHAR*>(value), static_cast<int>(value.length()));
}

// Starts the mail client and opens its contacts folder's items; raises _com_error when the
// session fails after the application started. The application's creation error is returned.
HRESULT OpenContactItems(Outlook::_ItemsPtr& items)
{
    Outlook::_ApplicationPtr application;
    HRESULT hr = application.CreateInstance(u"Outlook.Application", nullptr, CLSCTX_ALL);
    // A creation failure is returned rather than thrown, so callers pass the HRESULT on.
    if (FAILED(hr))
        return hr;
    Outlook::_NameSpacePtr nameSpace = application->GetNamespace(u"MAPI");
    nameSpace->Logon();
    Outlook::MAPIFolderPtr folder = nameSpace->GetDefaultFolder(Outlook::olFolderContacts);
    items = folder->GetItems();
    return S_OK;
}

// Windows file names cannot hold these; a display name with one would end the export.
bool IsBadFileNameChar(WCHAR ch)
{
    return ch < 0x20 || ch == u':' || ch == u'\\' || ch == u'/' || ch == u'*' || ch == u'?' || ch == u'"' ||
           ch == u'<' || ch == u'>' || ch == u'|';
}

} // namespace

const WCHAR* MakeContactFileName(const WCHAR* firstName, const WCHAR* middleName, const WCHAR* lastName)
{
    // Being thread_local, the buffer outlives the call. Empty clears the text of the previous
    // call.
    thread_local CString name;
    name.Empty();
    // Example: first "Ann", empty middle and last "Lee" give "Ann Lee " here and "Ann Lee" after
    // trimming. If all three parts are empty, the result is "".
    for (const WCHAR* part : {firstName, middleName, lastName}) {
        if (part != nullptr && *part != 0) {
            name += part;
            name += u' ';
        }
    }
    for (int i = 0; i < name.GetLength(); ++i)
        if (IsBadFileNameChar(name[i]))
            name.SetAt(i, u' ');
    // Trim also removes spaces left at either end by replaced characters, so "?Ann" ends as "Ann".
    name.Trim();
    return name.GetString();
}

int OutlookContactsImpl::ListOutlookContacts(std::vector<ContactListEntry>& list)
{
    list.clear();
    try {
        Outlook::_ItemsPtr items;
        HRESULT hr = OpenContactItems(items);
        if (FAILED(hr))
            return hr;
        const long count = items->GetCount();
        list.resize(static_cast<std::size_t>(count));
        // Items are numbered from 1 in the object model, so slot i - 1 holds item i.
        for (long i = 1; i <= count; ++i) {
            Outlook::_ContactItemPtr contact = items->Item(i);
            ContactListEntry& entry = list[static_cast<std::size_t>(i - 1)];
            entry.index = static_cast<int>(i);
            entry.firstName = Text(contact->GetFirstName());
            entry.middleName = Text(contact->GetMiddleName());
            entry.lastName = Text(contact->GetLastName());
            // The returned buffer is copied into displayName before the next call overwrites it.
            entry.displayName = MakeContactFileName(entry.firstName, entry.middleName, entry.lastName);
        }
        return static_cast<int>(count);
    } catch (const _com_error& error) {
        // A failure partway through leaves an empty list, never a partial one.
        list.clear();
        return error.Error();
    }
}

int OutlookContactsImpl::ExportOutlookContacts(const WCHAR* lastName, const WCHAR* middleName, const WCHAR* firstName,
                                               const WCHAR* folder, std::vector<CString>* paths)
{
    if (paths != nullptr)
        paths->clear();
    // A null in any of the three names means every contact is exported. When all three are given,
    // even empty ones, only exact matches are exported.
    const bool oneContact = lastName != nullptr && middleName != nullptr && firstName != nullptr;
    CString base(folder);
    if (!base.IsEmpty() && base[base.GetLength() - 1] != u'\\')
        base += u'\\';
    try {
        Outlook::_ItemsPtr items;
        HRESULT hr = OpenContactItems(items);
        if (FAILED(hr))
            return hr;
        const long count = items->GetCount();
        if (count == 0) {
            LogPrint(u"  Warning: contacts list is empty");
            return 0;
        }
        // File names taken in this export, lower-cased: file systems here ignore case.
        std::set<std::u16string> taken;
        bool found = false;
        for (long i = 1; i <= count; ++i) {
            Outlook::_ContactItemPtr contact = items->Item(i);
            CString first = Text(contact->GetFirstName());
            CString middle = Text(contact->GetMiddleName());
            CString last = Text(contact->GetLastName());
            if (oneContact && (last != lastName || middle != middleName || first != firstName))
                continue;
            found = true;
            const CString name = MakeContactFileName(first, middle, last);
            CString fileName = name;
            // The lower-case copy is what is stored, so "ann lee" collides with "Ann Lee". The
            // number is always added to the base name. Example: a third "Ann Lee" tries "Ann Lee
            // (2)", finds it taken, then takes "Ann Lee (3)".
            for (int n = 2; !taken.insert(CString(fileName).MakeLower().Text()).second; ++n)
                fileName.Format(u"%s (%d)", name.GetString(), n);
            CString path = base + fileName + u".vcf";
            // One file that cannot be written stops the export at once. Files already written stay
            // on disk, and paths still lists them.
            if (!WriteContactVCard(contact.GetInterfacePtr(), path)) {
                LogPrint(u"  Error: cannot create file '%s'", path.GetString());
                return E_FAIL;
            }
            if (paths != nullptr)
                paths->push_back(path);
        }
        // A missing contact is only logged; the result stays 1.
        if (oneContact && !found)
            LogPrint(u"  Warning: contact '%s' is not found in Outlook",
                     MakeContactFileName(firstName, middleName, lastName));
    } catch (const _com_error& error) {
        return error.Error();
    }
    return 1;
}

bool OutlookContactsImpl::RestoreOutlookContacts(const WCHAR* file)
{
    std::vector<CString> lines;
    if (!ReadTextLines(file, lines)) {
        LogPrint(u"  Error: cannot access file '%s'", file);
        // A missing file answers true. Only failures of the mail client answer false.
        return true;
    }
    if (lines.empty()) {
        LogPrint(u"  Warning: file '%s' is empty, nothing to restore", file);
        return true;
    }
    bool begins = false;
    bool ends = false;
    for (const CString& line : lines) {
        // Both markers must be whole lines with exactly this spelling and case, and each may
        // appear anywhere in the file.
        begins = begins || line == u"BEGIN:VCARD";
        ends = ends || line == u"END:VCARD";
    }
    if (!begins || !ends)
        LogPrint(u"  Warning: file '%s' is not a whole vCard, restoring what it holds", file);

    try {
        Outlook::_ItemsPtr items;
        // The creation HRESULT is reduced to false here.
        if (FAILED(OpenContactItems(items)))
            return false;
        CString parts[5]; // last, first, middle, title, suffix
        ReadVCardNameParts(lines, parts);

        Outlook::_ContactItemPtr target;
        const long count = items->GetCount();
        // The search stops at the first contact whose five name parts all match exactly. Later
        // duplicates are not touched.
        for (long i = 1; i <= count && !target; ++i) {
            Outlook::_ContactItemPtr contact = items->Item(i);
            if (Text(contact->GetFirstName()) == parts[1] && Text(contact->GetMiddleName()) == parts[2] &&
                Text(contact->GetLastName()) == parts[0] && Text(contact->GetSuffix()) == parts[4] &&
                Text(contact->GetTitle()) == parts[3])
                target = contact;
        }
        if (!target) {
            // A new contact gets the five name parts from the file first. ApplyVCardLines then
            // sets the rest.
            target = items->Add();
            target->PutFirstName(parts[1].GetString());
            target->PutMiddleName(parts[2].GetString());
            target->PutLastName(parts[0].GetString());
            target->PutSuffix(parts[4].GetString());
            target->PutTitle(parts[3].GetString());
        }
        ApplyVCardLines(target.GetInterfacePtr(), lines);
        // Save stores the contact, whether it was updated or newly added.
        target->Save();
    } catch (const _com_error&) {
        return false;
    }
    return true;
}
