#pragma once
// Books, folders and files for the contacts tests. Every test runs in a fresh prefix, so a test
// that installs no book has no mail client.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/com/ComBase.h"
#include "platform/com/ContactsBook.h"
#include "platform/com/Variant.h"
#include "platform/files/PrefixLayout.h"

namespace contactstest {

using platform::ContactProperty;
using platform::ContactRecord;
using platform::ContactsBook;

using Property = std::pair<ContactProperty, std::u16string>;

inline ContactRecord MakeContact(std::initializer_list<Property> properties)
{
    ContactRecord record;
    for (const Property& property : properties)
        record.Text(property.first) = property.second;
    return record;
}

inline double Date(int year, int month, int day)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    double date = 0;
    SystemTimeToVariantTime(&time, &date);
    return date;
}

// Installs the mail client with these contacts, in this order.
inline ContactsBook InstallBook(std::initializer_list<ContactRecord> contacts = {})
{
    ContactsBook book;
    for (ContactRecord record : contacts) {
        record.entryId = book.nextEntryId++;
        book.contacts.push_back(record);
    }
    book.Save();
    return book;
}

inline ContactsBook LoadBook()
{
    ContactsBook book;
    book.Load();
    return book;
}

// C:\Backup\ (created), and the host path of a file in it.
inline const char16_t* BackupFolder() { return u"C:\\Backup\\"; }
inline std::filesystem::path HostBackupFile(const std::string& name)
{
    std::filesystem::create_directories(platform::DriveCFolder() / "Backup");
    return platform::DriveCFolder() / "Backup" / name;
}

// Apartment for the test's thread, as the program's start-up gives its threads.
class ComApartment {
public:
    ComApartment() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

} // namespace contactstest
