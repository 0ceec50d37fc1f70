#pragma once
// The mail client's contacts book: one file in the prefix ("contacts.book"). Its presence is
// what makes the mail client installed. The file keeps every contact's non-default properties
// and the switches that make the mail client refuse things, which tests set:
//
//   contacts-book 1
//   fail-logon                    Logon fails
//   refuse-save                   ContactItem.Save fails
//   refuse-read Email2Address     reading that property fails (any property, "Gender" too)
//   refuse-write HomeAddressCity  writing that property fails
//   next-id 3
//   contact 1                     a contact with its entry id, in folder order
//   FirstName=John                text in UTF-8; \\ \n \r \t and \xHH escape the rest
//   Birthday=29000.5              automation dates, shortest exact decimal
//   Gender=1
//   end
//
// Every change goes through Load, change, Save under BookLock(); saves replace the file atomically.

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/ContactProperties.h"

namespace platform {

enum class ContactProperty : int {
#define BRIMVALE_ENUM_ITEM(Name) Name,
    BRIMVALE_CONTACT_TEXT_PROPERTIES(BRIMVALE_ENUM_ITEM)
    BRIMVALE_CONTACT_DATE_PROPERTIES(BRIMVALE_ENUM_ITEM)
#undef BRIMVALE_ENUM_ITEM
    Gender,
    Count
};
constexpr int ContactPropertyCount = static_cast<int>(ContactProperty::Count);
constexpr int FirstDateProperty = static_cast<int>(ContactProperty::Birthday);

// The object model's "no date" (1 January 4501).
constexpr double ContactNoDate = 949998.0;

const char16_t* ContactPropertyName(ContactProperty property);
// -1 when the name is none of the book's properties (exact case).
int FindContactProperty(std::u16string_view name);

struct ContactRecord {
    long entryId = 0; // 0 until the contact is first saved
    std::u16string text[FirstDateProperty];
    double dates[2] = {ContactNoDate, ContactNoDate};
    int gender = 0;

    std::u16string& Text(ContactProperty p) { return text[static_cast<int>(p)]; }
    const std::u16string& Text(ContactProperty p) const { return text[static_cast<int>(p)]; }
    double& Date(ContactProperty p) { return dates[static_cast<int>(p) - FirstDateProperty]; }
    double Date(ContactProperty p) const { return dates[static_cast<int>(p) - FirstDateProperty]; }
};

class ContactsBook {
public:
    static std::filesystem::path FilePath();
    // Whether the mail client is installed.
    static bool Exists();
    // Uninstalls the mail client (removes the book).
    static void Remove();
    // Held across a load, change and save so that threads of this process do not interleave.
    static std::mutex& BookLock();

    // False when there is no book or its file is not a book (it is then left as it was).
    bool Load();
    // Writes the whole book; creating it installs the mail client.
    bool Save() const;
    // Text of the file, and the reverse; Parse gives false for anything that is not a book.
    std::string Serialize() const;
    bool Parse(std::string_view bytes);

    std::vector<ContactRecord> contacts;
    long nextEntryId = 1;
    bool failLogon = false;
    bool refuseSave = false;
    std::set<int> refusedReads;  // ContactProperty values
    std::set<int> refusedWrites;
};

} // namespace platform
