#pragma once
// The fixture the export and restore tests share: an apartment, a log capture and the contacts
// component.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OutlookContacts.h"
#include "logsink/LogSink.h"
#include "platform/base/Utf.h"
#include "tests/contacts/ContactsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace contactstest {

class ContactsTest : public ::testing::Test {
protected:
    // Exports every contact into C:\Backup\ and returns the result.
    int ExportAll(std::vector<CString>* paths = nullptr)
    {
        // HostBackupFile only makes sure the Backup folder exists. It does not create the file
        // "x".
        HostBackupFile("x");
        // The three nulls are the last, middle and first name filters, and leaving them null
        // exports every contact. The result is 1 on success, 0 for an empty folder, or a failing
        // HRESULT.
        return contacts.ExportOutlookContacts(nullptr, nullptr, nullptr, BackupFolder(), paths);
    }
    static std::string ReadBackup(const std::string& name) { return testsupport::ReadFile(HostBackupFile(name)); }
    static std::string Golden(const std::string& name)
    {
        // Golden cards are read from the test data folder that the build defines.
        return testsupport::ReadFile(std::filesystem::path(BRIMVALE_TEST_DATA) / name);
    }
    // Lines of a vCard file without its CR LF ends.
    static std::vector<std::string> FileLines(const std::string& bytes)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Only text ending in CR LF counts as a line. A bare LF stays inside its line, and
        // trailing bytes with no CR LF are dropped, so "A\r\nB" gives {"A"}.
        for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
    // A contact with every property the files carry set.
    static ContactRecord FullContact()
    {
        // Two texts are left at their defaults, so the file's display name is "John Q Smith". Both
        // dates and gender 2 are set below, so the card carries BDAY, ANNIV and X-WAB-GENDER
        // lines.
        ContactRecord record = MakeContact({
            {ContactProperty::FirstName, u"John"},
            {ContactProperty::MiddleName, u"Q"},
            {ContactProperty::LastName, u"Smith"},
            {ContactProperty::Suffix, u"Jr."},
            {ContactProperty::Title, u"Dr."},
            {ContactProperty::CompanyName, u"Acme Ltd"},
            {ContactProperty::JobTitle, u"Engineer"},
            {ContactProperty::Profession, u"Welder"},
            {ContactProperty::BusinessTelephoneNumber, u"+1 555 0100"},
            {ContactProperty::Business2TelephoneNumber, u"+1 555 0101"},
            {ContactProperty::HomeTelephoneNumber, u"+1 555 0102"},
            {ContactProperty::Home2TelephoneNumber, u"+1 555 0103"},
            {ContactProperty::PrimaryTelephoneNumber, u"+1 555 0104"},
            {ContactProperty::MobileTelephoneNumber, u"+1 555 0105"},
            {ContactProperty::CarTelephoneNumber, u"+1 555 0106"},
            {ContactProperty::BusinessFaxNumber, u"+1 555 0107"},
            {ContactProperty::HomeFaxNumber, u"+1 555 0108"},
            {ContactProperty::PagerNumber, u"+1 555 0109"},
            {ContactProperty::WebPage, u"http://acme.example/"},
            {ContactProperty::Email1Address, u"john@acme.example"},
            {ContactProperty::Email2Address, u"john@home.example"},
            {ContactProperty::Email3Address, u"jq@other.example"},
            {ContactProperty::BusinessAddressPostOfficeBox, u"PO 1"},
            {ContactProperty::OfficeLocation, u"Room 2"},
            {ContactProperty::BusinessAddressStreet, u"1 Main St"},
            {ContactProperty::BusinessAddressCity, u"Springfield"},
            {ContactProperty::BusinessAddressState, u"IL"},
            {ContactProperty::BusinessAddressPostalCode, u"62701"},
            {ContactProperty::BusinessAddressCountry, u"USA"},
            {ContactProperty::HomeAddressPostOfficeBox, u"PO 9"},
            {ContactProperty::HomeAddressStreet, u"9 Elm Rd"},
            {ContactProperty::HomeAddressCity, u"Shelbyville"},
            {ContactProperty::HomeAddressState, u"IL"},
            {ContactProperty::HomeAddressPostalCode, u"62565"},
            {ContactProperty::HomeAddressCountry, u"USA"},
            {ContactProperty::OtherAddressStreet, u"3 Oak Ave"},
            {ContactProperty::OtherAddressCity, u"Capital City"},
            {ContactProperty::Spouse, u"Renée"},
            {ContactProperty::Children, u"Tim, Sue"},
            {ContactProperty::NickName, u"Jo"},
            {ContactProperty::Hobby, u"Chess"},
            {ContactProperty::Language, u"English"},
        });
        record.Date(ContactProperty::Birthday) = Date(1980, 5, 17);
        record.Date(ContactProperty::Anniversary) = Date(2005, 9, 10);
        record.gender = 2;
        return record;
    }

    // Declared before contacts, so COM is initialised before the component is built and
    // uninitialised only after it is destroyed, since members are destroyed in reverse order.
    ComApartment apartment;
    // The tests compare log.Text() as the captured lines joined by "\n", with no newline after the
    // last.
    shell::LogCapture log;
    OutlookContactsImpl contacts;
};

} // namespace contactstest
