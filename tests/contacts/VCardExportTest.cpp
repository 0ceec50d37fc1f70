#include <gtest/gtest.h>

#include "engine/OutlookContacts.h"
#include "platform/com/OutlookApplication.h"
#include "tests/contacts/ContactsFixture.h"

using namespace contactstest;

using ContactsExport = ContactsTest;

TEST_F(ContactsExport, FilesMatchTheGoldenCardsByteForByte)
{
    // A multi-line street and a hobby with "=" and a trailing space must be encoded in the golden
    // card so they read back unchanged.
    ContactRecord multiline = MakeContact({
        {ContactProperty::FirstName, u"Jane"},
        {ContactProperty::LastName, u"Doe"},
        {ContactProperty::BusinessAddressStreet, u"1 Main St\r\nSuite 200"},
        {ContactProperty::BusinessAddressCity, u"Springfield"},
        {ContactProperty::BusinessAddressState, u"IL"},
        {ContactProperty::BusinessAddressPostalCode, u"62701"},
        {ContactProperty::BusinessAddressCountry, u"USA"},
        {ContactProperty::Hobby, u"a=b "},
    });
    multiline.gender = 1;
    InstallBook({MakeContact({{ContactProperty::FirstName, u"John"}, {ContactProperty::LastName, u"Smith"}}),
                 FullContact(), multiline});
    std::vector<CString> paths;
    // Files are written and paths filled in book order, and each file is named from first, middle
    // and last name joined by single spaces.
    ASSERT_EQ(ExportAll(&paths), 1);
    EXPECT_EQ(ReadBackup("John Smith.vcf"), Golden("john-smith.vcf"));
    EXPECT_EQ(ReadBackup("John Q Smith.vcf"), Golden("full.vcf"));
    EXPECT_EQ(ReadBackup("Jane Doe.vcf"), Golden("multiline.vcf"));
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], u"C:\\Backup\\John Smith.vcf");
    EXPECT_EQ(paths[1], u"C:\\Backup\\John Q Smith.vcf");
    EXPECT_EQ(paths[2], u"C:\\Backup\\Jane Doe.vcf");
    EXPECT_EQ(log.Text(), u"  Get contact data <John Smith>...\n"
                          u"  Get contact data <John Q Smith>...\n"
                          u"  Get contact data <Jane Doe>...");
}

// One combination of name parts, with the N and FN lines its card must hold.
struct NameCase {
    const char16_t *first, *middle, *last, *suffix, *title;
    const char *nameLine, *fullNameLine;
};

TEST_F(ContactsExport, NameLinesDropEmptyTrailingPartsAndDoubleSpaces)
{
    // N holds last;first;middle;title;suffix with trailing empty parts dropped, so John with
    // suffix Jr. gives "N:;John;;;Jr.". FN joins first, middle, last and suffix with single
    // spaces, skipping empty ones and leaving out the title, so Dr. alone gives "FN:".
    const NameCase cases[] = {
        {u"", u"", u"", u"", u"", "N:", "FN:"},
        {u"John", u"", u"", u"", u"", "N:;John", "FN:John"},
        {u"", u"", u"Smith", u"", u"", "N:Smith", "FN:Smith"},
        {u"", u"Q", u"", u"", u"", "N:;;Q", "FN:Q"},
        {u"John", u"", u"", u"Jr.", u"", "N:;John;;;Jr.", "FN:John Jr."},
        {u"", u"", u"", u"", u"Dr.", "N:;;;Dr.", "FN:"},
        {u"Ann", u"", u"Lee", u"", u"Ms", "N:Lee;Ann;;Ms", "FN:Ann Lee"},
    };
    for (const NameCase& c : cases) {
        // Each case starts from a new book so that exactly one contact is exported.
        ContactsBook::Remove();
        InstallBook({MakeContact({{ContactProperty::FirstName, c.first},
                                  {ContactProperty::MiddleName, c.middle},
                                  {ContactProperty::LastName, c.last},
                                  {ContactProperty::Suffix, c.suffix},
                                  {ContactProperty::Title, c.title}})});
        std::vector<CString> paths;
        ASSERT_EQ(ExportAll(&paths), 1);
        ASSERT_EQ(paths.size(), 1u);
        // Skipping the 10 characters of "C:\Backup\" leaves the file name.
        std::vector<std::string> lines = FileLines(testsupport::ReadFile(
            HostBackupFile(platform::ToUtf8(std::u16string(paths[0].GetString() + 10)))));
        // With only name parts set, the card is BEGIN, VERSION, N, FN and END.
        ASSERT_EQ(lines.size(), 5u) << c.nameLine;
        EXPECT_EQ(lines[2], c.nameLine);
        EXPECT_EQ(lines[3], c.fullNameLine);
    }
}

TEST_F(ContactsExport, AddressesKeepLeadingSeparatorsAndNoDateGivesNoLine)
{
    ContactRecord record = MakeContact({{ContactProperty::FirstName, u"Al"},
                                        {ContactProperty::BusinessAddressCity, u"City"},
                                        {ContactProperty::HomeAddressStreet, u"2 Way"},
                                        {ContactProperty::OtherAddressPostOfficeBox, u"Box 5"}});
    // A birthday in year 4501 and an anniversary of 0 both produce no BDAY or ANNIV line. In the
    // ADR lines, leading empty parts are kept so each value stays in its slot, and trailing ones
    // are dropped.
    record.Date(ContactProperty::Birthday) = Date(4501, 1, 1);
    record.Date(ContactProperty::Anniversary) = 0;
    InstallBook({record});
    ASSERT_EQ(ExportAll(), 1);
    EXPECT_EQ(FileLines(ReadBackup("Al.vcf")),
              (std::vector<std::string>{"BEGIN:VCARD", "VERSION:2.1", "N:;Al", "FN:Al", "ADR;WORK:;;;City",
                                        "ADR;HOME:;;2 Way", "ADR;POSTAL:Box 5", "END:VCARD"}));
}

TEST_F(ContactsExport, CollidingDisplayNamesGetNumberedFiles)
{
    auto smith = [](const char16_t* first, const char16_t* phone) {
        return MakeContact({{ContactProperty::FirstName, first},
                            {ContactProperty::LastName, u"Smith"},
                            {ContactProperty::HomeTelephoneNumber, phone}});
    };
    // Names are compared without regard to case, and a numbered name can collide too. The second
    // John Smith becomes "(2)" and "john Smith" becomes "(3)". The real "John Smith (2)" then
    // finds "(2)" taken and gets "(2) (2)", and the fifth contact gets "(4)".
    InstallBook({smith(u"John", u"1"), smith(u"John", u"2"), smith(u"john", u"3"),
                 MakeContact({{ContactProperty::FirstName, u"John"}, {ContactProperty::LastName, u"Smith (2)"}}),
                 smith(u"John", u"5")});
    std::vector<CString> paths;
    ASSERT_EQ(ExportAll(&paths), 1);
    std::vector<std::u16string> names;
    for (const CString& path : paths)
        names.push_back(path.GetString() + 10);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"John Smith.vcf", u"John Smith (2).vcf", u"john Smith (3).vcf",
                                                  u"John Smith (2) (2).vcf", u"John Smith (4).vcf"}));
    // Each numbered file holds the contact in that position of the book, so phone 5 is in "(4)".
    EXPECT_NE(ReadBackup("John Smith.vcf").find("TEL;HOME;VOICE:1\r\n"), std::string::npos);
    EXPECT_NE(ReadBackup("John Smith (2).vcf").find("TEL;HOME;VOICE:2\r\n"), std::string::npos);
    EXPECT_NE(ReadBackup("John Smith (4).vcf").find("TEL;HOME;VOICE:5\r\n"), std::string::npos);
}

TEST_F(ContactsExport, DisplayNamesLoseWhatAFileNameCannotHold)
{
    // The arguments are first, middle and last name. Each of : / * ? " < > | backslash and tab
    // becomes a space, and a null or empty part is skipped. The joined result is trimmed at both
    // ends, so " Q ", " x y " and "back slash " give "Q   x y  back slash".
    EXPECT_EQ(std::u16string(MakeContactFileName(u"John", u"", u"Smith")), u"John Smith");
    EXPECT_EQ(std::u16string(MakeContactFileName(u"A:B", nullptr, u"C/D*E?")), u"A B C D E");
    EXPECT_EQ(std::u16string(MakeContactFileName(u"\"Q\"", u"<x|y>", u"back\\slash\t")), u"Q   x y  back slash");
    EXPECT_EQ(std::u16string(MakeContactFileName(u"", u"", u"")), u"");

    InstallBook({MakeContact({{ContactProperty::FirstName, u"Al:Bo"}, {ContactProperty::LastName, u"C/D?"}}),
                 MakeContact({{ContactProperty::FirstName, u"Ed"}})});
    ASSERT_EQ(ExportAll(), 1);
    // Only the file name is cleaned. The card keeps the original characters.
    EXPECT_NE(ReadBackup("Al Bo C D.vcf").find("N:C/D?;Al:Bo\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(HostBackupFile("Ed.vcf")));
}

TEST_F(ContactsExport, OneContactByExactNames)
{
    InstallBook({MakeContact({{ContactProperty::FirstName, u"John"}, {ContactProperty::LastName, u"Smith"}}),
                 MakeContact({{ContactProperty::FirstName, u"john"}, {ContactProperty::LastName, u"Smith"}}),
                 MakeContact({{ContactProperty::FirstName, u"Ann"}})});
    // The arguments run last, middle, first, and matching is exact and case-sensitive, so "john
    // Smith" and Ann are not exported. A target folder given without a trailing backslash still
    // gives a full path.
    HostBackupFile("x");
    std::vector<CString> paths;
    EXPECT_EQ(contacts.ExportOutlookContacts(u"Smith", u"", u"John", u"C:\\Backup", &paths), 1);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], u"C:\\Backup\\John Smith.vcf");
    EXPECT_FALSE(std::filesystem::exists(HostBackupFile("Ann.vcf")));

    log.Clear();
    // When nothing matches, paths is cleared, the result is still 1, and the warning names the
    // contact first name first.
    EXPECT_EQ(contacts.ExportOutlookContacts(u"Nobody", u"", u"Zed", BackupFolder(), &paths), 1);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(log.Text(), u"  Warning: contact 'Zed Nobody' is not found in Outlook");
}

TEST_F(ContactsExport, RefusedEmailAddressesAreSkippedWithAWarning)
{
    ContactsBook book = InstallBook({FullContact()});
    // Refused email 1 and 3 reads each log a warning and drop their EMAIL line. A refused Gender
    // read drops X-WAB-GENDER without a warning, and email 2 is still written.
    book.refusedReads = {static_cast<int>(ContactProperty::Email1Address),
                         static_cast<int>(ContactProperty::Email3Address),
                         static_cast<int>(ContactProperty::Gender)};
    book.Save();
    ASSERT_EQ(ExportAll(), 1);
    EXPECT_EQ(log.Text(), u"  Get contact data <John Q Smith>...\n"
                          u"  Warning: cannot access email-1 address of Outlook contact \"John Q Smith\"\n"
                          u"  Warning: cannot access email-3 address of Outlook contact \"John Q Smith\"");
    std::string golden = Golden("full.vcf");
    for (const char* line : {"EMAIL;PREF;INTERNET:john@acme.example\r\n", "EMAIL;THIRD;INTERNET:jq@other.example\r\n",
                             "X-WAB-GENDER:2\r\n"})
        golden.erase(golden.find(line), std::string(line).size());
    EXPECT_EQ(ReadBackup("John Q Smith.vcf"), golden);
}

TEST_F(ContactsExport, OtherRefusalsEndTheExportWithTheErrorAndNoPartialFile)
{
    ContactsBook book = InstallBook({MakeContact({{ContactProperty::FirstName, u"Ann"}}), FullContact()});
    // A refused read of any other property, here WebPage, ends the export with that HRESULT. No
    // file is left for Ann, who comes first in the book, and paths stays empty.
    book.refusedReads = {static_cast<int>(ContactProperty::WebPage)};
    book.Save();
    std::vector<CString> paths;
    EXPECT_EQ(ExportAll(&paths), E_ACCESSDENIED);
    EXPECT_FALSE(std::filesystem::exists(HostBackupFile("Ann.vcf")));
    EXPECT_TRUE(paths.empty());
}

TEST_F(ContactsExport, MailClientFailuresGiveTheirErrorCodes)
{
    // With no book installed the application cannot be created. Both calls return
    // CO_E_CLASSSTRING, the list is cleared, and neither failure writes to the log.
    EXPECT_EQ(ExportAll(), CO_E_CLASSSTRING);
    std::vector<ContactListEntry> list(3);
    EXPECT_EQ(contacts.ListOutlookContacts(list), CO_E_CLASSSTRING);
    EXPECT_TRUE(list.empty());

    ContactsBook book = InstallBook({FullContact()});
    book.failLogon = true;
    book.Save();
    EXPECT_EQ(ExportAll(), Outlook::MAPI_E_LOGON_FAILED);
    EXPECT_EQ(contacts.ListOutlookContacts(list), Outlook::MAPI_E_LOGON_FAILED);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ContactsExport, AnEmptyFolderIsAWarningAndAMissingTargetAnError)
{
    // An empty folder returns 0 with a warning. A target folder that does not exist returns E_FAIL
    // with an error line.
    InstallBook();
    EXPECT_EQ(ExportAll(), 0);
    EXPECT_EQ(log.Text(), u"  Warning: contacts list is empty");

    InstallBook({MakeContact({{ContactProperty::FirstName, u"Ann"}})});
    log.Clear();
    EXPECT_EQ(contacts.ExportOutlookContacts(nullptr, nullptr, nullptr, u"C:\\Missing\\", nullptr), E_FAIL);
    // The file is created before the contact is read, so nothing else is logged.
    EXPECT_EQ(log.Text(), u"  Error: cannot create file 'C:\\Missing\\Ann.vcf'");
}

TEST_F(ContactsExport, TheListHoldsEveryContactWithItsDisplayName)
{
    // ListOutlookContacts returns the count, and its indexes are 1-based like Item. The display
    // name is cleaned as file names are, so middle name "M:N" shows as "M N" while middleName
    // keeps the original.
    InstallBook({MakeContact({{ContactProperty::FirstName, u"John"}, {ContactProperty::LastName, u"Smith"}}),
                 MakeContact({{ContactProperty::MiddleName, u"M:N"}})});
    std::vector<ContactListEntry> list;
    ASSERT_EQ(contacts.ListOutlookContacts(list), 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].index, 1);
    EXPECT_EQ(list[0].displayName, u"John Smith");
    EXPECT_EQ(list[0].lastName, u"Smith");
    EXPECT_EQ(list[1].index, 2);
    EXPECT_EQ(list[1].displayName, u"M N");
    EXPECT_EQ(list[1].middleName, u"M:N");
}
