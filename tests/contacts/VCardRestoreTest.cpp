/*
 * Restores contacts from vCard files into the book with RestoreOutlookContacts and checks each
 * result by reloading the book. The tests cover round trips of exported files, matching an
 * existing contact so that a second restore updates it, and address parts that are absent versus
 * present but empty. They also cover quoted-printable and plain values, lines that are warned
 * about and skipped, missing and empty files that are only logged, and mail client failures that
 * make the restore return false. SplitTextLines is tested on its own for trimming, kept empty
 * lines, overlong lines and bytes that are not UTF-8.
 */
#include <gtest/gtest.h>

#include "engine/OutlookContacts.h"
#include "engine/VCard.h"
#include "platform/com/OutlookApplication.h"
#include "tests/contacts/ContactsFixture.h"

using namespace contactstest;

namespace {

// Restore does not read the other (postal) address back, nor the full-name line.
bool IsRestored(int property)
{
    // This relies on the other-address properties being one contiguous range of the property enum.
    return property < static_cast<int>(ContactProperty::OtherAddressPostOfficeBox) ||
           property > static_cast<int>(ContactProperty::OtherAddressCountry);
}

void ExpectSameRestoredProperties(const ContactRecord& restored, const ContactRecord& original)
{
    // Text properties take indexes below FirstDateProperty. Since restore goes into an empty book,
    // a property that is not restored is expected to be empty.
    for (int i = 0; i < platform::FirstDateProperty; ++i) {
        const std::u16string expected = IsRestored(i) ? original.text[i] : std::u16string();
        EXPECT_EQ(restored.text[i], expected) << platform::ToUtf8(ContactPropertyName(static_cast<ContactProperty>(i)));
    }
    EXPECT_EQ(restored.dates[0], original.dates[0]);
    EXPECT_EQ(restored.dates[1], original.dates[1]);
    EXPECT_EQ(restored.gender, original.gender);
}

} // namespace

class ContactsRestore : public ContactsTest {
protected:
    // Writes a vCard file into C:\Backup\ from lines (CR LF ends) and returns its Windows path.
    static CString CardFile(const std::string& name, const std::string& bytes)
    {
        // The bytes are written exactly as given, so each caller chooses the line ends.
        testsupport::WriteFile(HostBackupFile(name), bytes);
        return CString(u"C:\\Backup\\") + CString(platform::ToUtf16(name));
    }
};

TEST_F(ContactsRestore, ExportThenRestoreIntoAnEmptyBookGivesTheSameProperties)
{
    // The values cover a lone LF, a literal "=3D", a tab, a trailing space, the text "=0D", and
    // leading and trailing spaces. A 29 February birthday is also set. All must survive encoding
    // and decoding.
    ContactRecord tricky = MakeContact({
        {ContactProperty::FirstName, u"Zoë"},
        {ContactProperty::LastName, u"Ünal"},
        {ContactProperty::BusinessAddressStreet, u"Line 1\r\nLine 2\nLine 3"},
        {ContactProperty::BusinessAddressCity, u"Köln"},
        {ContactProperty::BusinessAddressState, u"NRW"},
        {ContactProperty::BusinessAddressPostalCode, u"50667"},
        {ContactProperty::BusinessAddressCountry, u"Germany"},
        {ContactProperty::HomeAddressStreet, u"=3D literal\ttab"},
        {ContactProperty::HomeAddressCountry, u"Trailing "},
        {ContactProperty::CompanyName, u"a=b=0D"},
        {ContactProperty::Hobby, u"  spaced  "},
    });
    tricky.Date(ContactProperty::Birthday) = Date(1904, 2, 29);
    tricky.gender = 1;
    // Separators inside name and address parts must not shift the later parts; a backslash
    // stands as it is (one at the very end of a part would read as escaping the separator).
    ContactRecord separators = MakeContact({
        {ContactProperty::FirstName, u"Ann;Marie"},
        {ContactProperty::MiddleName, u"back\\slash"},
        {ContactProperty::LastName, u"O;Ne\\il"},
        {ContactProperty::BusinessAddressStreet, u"Flat 2; Block C"},
        {ContactProperty::BusinessAddressCity, u"Cork"},
        {ContactProperty::HomeAddressStreet, u"end\\;"},
        {ContactProperty::HomeAddressPostalCode, u"T12"},
    });
    const ContactRecord originals[] = {FullContact(), tricky, separators};
    InstallBook({originals[0], originals[1], originals[2]});
    std::vector<CString> paths;
    ASSERT_EQ(ExportAll(&paths), 1);
    ASSERT_EQ(paths.size(), 3u);

    ContactsBook::Remove();
    InstallBook();
    // Restoring into an empty book adds one contact per file, in export order.
    for (const CString& path : paths)
        EXPECT_TRUE(contacts.RestoreOutlookContacts(path));
    ContactsBook book = LoadBook();
    ASSERT_EQ(book.contacts.size(), 3u);
    for (int i = 0; i < 3; ++i)
        ExpectSameRestoredProperties(book.contacts[static_cast<std::size_t>(i)], originals[i]);
    // Any warning means some line of an exported card was not understood.
    EXPECT_EQ(log.Text().find(u"Warning"), std::u16string::npos) << platform::ToUtf8(log.Text());
}

TEST_F(ContactsRestore, RestoringTwiceUpdatesTheSameContact)
{
    InstallBook({MakeContact({{ContactProperty::FirstName, u"John"}, {ContactProperty::LastName, u"Smith"},
                              {ContactProperty::Title, u"Dr."}, {ContactProperty::Spouse, u"Old"}}),
                 MakeContact({{ContactProperty::FirstName, u"John"}, {ContactProperty::LastName, u"Smith"},
                              {ContactProperty::HomeAddressState, u"IL"}})});
    CString file = CardFile("card.vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;John\r\nFN:John Smith\r\n"
                                        "ADR;HOME:;;5 Road;;\r\nSPOUSE:Jane\r\nEND:VCARD\r\n");
    EXPECT_TRUE(contacts.RestoreOutlookContacts(file));
    // The second restore matches the contact the first one updated, so the book still holds two
    // contacts. Only properties in the card are overwritten.
    EXPECT_TRUE(contacts.RestoreOutlookContacts(file));
    ContactsBook book = LoadBook();
    ASSERT_EQ(book.contacts.size(), 2u);
    // The titled contact differs in one of the five name parts, so the second one is updated.
    EXPECT_EQ(book.contacts[0].Text(ContactProperty::Spouse), u"Old");
    EXPECT_EQ(book.contacts[1].Text(ContactProperty::Spouse), u"Jane");
    EXPECT_EQ(book.contacts[1].Text(ContactProperty::HomeAddressStreet), u"5 Road");
    EXPECT_EQ(book.contacts[1].Text(ContactProperty::HomeAddressCity), u"");
    // ";;5 Road;;" holds four parts: the city is given (empty), the state is not.
    EXPECT_EQ(book.contacts[1].Text(ContactProperty::HomeAddressState), u"IL");
    // A well-formed card produces no log lines on either restore.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ContactsRestore, MissingAddressPartsAndEmptyAddressesLeavePropertiesAlone)
{
    InstallBook({MakeContact({{ContactProperty::FirstName, u"Al"},
                              {ContactProperty::BusinessAddressState, u"IL"},
                              {ContactProperty::HomeAddressCity, u"Paris"}})});
    // The card has no END line. "ADR;HOME:" with no parts leaves the home address alone, and
    // ";;;NewCity" sets only the city. Gender 3 is ignored, so it stays 0.
    CString file = CardFile("al.vcf", "BEGIN:VCARD\r\nN:;Al\r\nADR;WORK:;;;NewCity\r\nADR;HOME:\r\n"
                                      "X-WAB-GENDER:3\r\nEND:VCARD\r\n");
    EXPECT_TRUE(contacts.RestoreOutlookContacts(file));
    ContactRecord al = LoadBook().contacts.at(0);
    EXPECT_EQ(al.Text(ContactProperty::BusinessAddressCity), u"NewCity");
    EXPECT_EQ(al.Text(ContactProperty::BusinessAddressState), u"IL");
    EXPECT_EQ(al.Text(ContactProperty::HomeAddressCity), u"Paris");
    EXPECT_EQ(al.gender, 0);
}

TEST_F(ContactsRestore, QuotedPrintableAndPlainFilesBothRead)
{
    InstallBook();
    // The golden multiline card uses quoted-printable values.
    EXPECT_TRUE(contacts.RestoreOutlookContacts(CardFile("multiline.vcf", Golden("multiline.vcf"))));
    // An older file: no encoding, so a street could not span lines.
    EXPECT_TRUE(contacts.RestoreOutlookContacts(
        CardFile("old.vcf", "BEGIN:VCARD\r\nN:Old;Ann\r\nADR;WORK:;;1 Main;City;ST;123;Land\r\nEND:VCARD\r\n")));
    // Soft line breaks, lower-case hex and the bare parameter of other writers.
    EXPECT_TRUE(contacts.RestoreOutlookContacts(
        CardFile("soft.vcf", "BEGIN:VCARD\r\nN:Soft;Sam\r\nHOBBY;QUOTED-PRINTABLE:Chess=0d=0aand =\r\n   Go=3D\r\nEND:VCARD\r\n")));
    ContactsBook book = LoadBook();
    ASSERT_EQ(book.contacts.size(), 3u);
    const ContactRecord& jane = book.contacts[0];
    EXPECT_EQ(jane.Text(ContactProperty::BusinessAddressStreet), u"1 Main St\r\nSuite 200");
    EXPECT_EQ(jane.Text(ContactProperty::BusinessAddressCity), u"Springfield");
    EXPECT_EQ(jane.Text(ContactProperty::BusinessAddressState), u"IL");
    EXPECT_EQ(jane.Text(ContactProperty::BusinessAddressPostalCode), u"62701");
    EXPECT_EQ(jane.Text(ContactProperty::BusinessAddressCountry), u"USA");
    EXPECT_EQ(jane.Text(ContactProperty::Hobby), u"a=b ");
    EXPECT_EQ(jane.gender, 1);
    EXPECT_EQ(book.contacts[1].Text(ContactProperty::BusinessAddressCountry), u"Land");
    EXPECT_EQ(book.contacts[2].Text(ContactProperty::Hobby), u"Chess\r\nand Go=");
}

TEST_F(ContactsRestore, WhatCannotBeParsedIsWarnedAboutAndSkipped)
{
    InstallBook();
    // The line is 5 bytes longer than MaxVCardLineBytes, so it is dropped while the text is split.
    // Its warning comes first, then the missing END warning, then one warning per bad line in file
    // order.
    std::string longLine = "NOTE:" + std::string(MaxVCardLineBytes, 'x');
    CString file = CardFile("bad.vcf", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Bad;Bo\r\n" + longLine +
                                           "\r\nX-SHOE-SIZE:44\r\nno colon here\r\nBDAY:19801345\r\n"
                                           "ANNIV:2005-09-10\r\nTEL;HOME:1\r\nTEL;HOME:2\r\nSPOUSE:Sue");
    EXPECT_TRUE(contacts.RestoreOutlookContacts(file));
    EXPECT_EQ(log.Text(), u"  Warning: line 4 of file 'C:\\Backup\\bad.vcf' is too long, skipped\n"
                          u"  Warning: file 'C:\\Backup\\bad.vcf' is not a whole vCard, restoring what it holds\n"
                          u"  Warning: bad date in vCard line 'BDAY:19801345', skipped\n"
                          u"  Warning: unknown vCard line 'X-SHOE-SIZE:44' skipped\n"
                          u"  Warning: unknown vCard line 'no colon here' skipped");
    ContactRecord bo = LoadBook().contacts.at(0);
    EXPECT_EQ(bo.Text(ContactProperty::FirstName), u"Bo");
    EXPECT_EQ(bo.Text(ContactProperty::Spouse), u"Sue");
    // Home2TelephoneNumber holds 1, the value of the first TEL;HOME line. ANNIV in year-month-day
    // form with hyphens is accepted, while BDAY with month 13 is skipped.
    EXPECT_EQ(bo.Text(ContactProperty::Home2TelephoneNumber), u"1");
    EXPECT_EQ(bo.Date(ContactProperty::Birthday), platform::ContactNoDate);
    EXPECT_EQ(bo.Date(ContactProperty::Anniversary), Date(2005, 9, 10));
}

TEST_F(ContactsRestore, MissingAndEmptyFilesAreLoggedAndNotFailures)
{
    InstallBook();
    // A missing file logs an error and an empty one a warning, but both return true and add
    // nothing.
    EXPECT_TRUE(contacts.RestoreOutlookContacts(u"C:\\Backup\\none.vcf"));
    EXPECT_TRUE(contacts.RestoreOutlookContacts(CardFile("empty.vcf", "")));
    EXPECT_EQ(log.Text(), u"  Error: cannot access file 'C:\\Backup\\none.vcf'\n"
                          u"  Warning: file 'C:\\Backup\\empty.vcf' is empty, nothing to restore");
    EXPECT_TRUE(LoadBook().contacts.empty());
}

TEST_F(ContactsRestore, MailClientFailuresStopTheRestore)
{
    CString file = CardFile("card.vcf", Golden("john-smith.vcf"));
    // Each failure makes the restore return false: no book installed, a failed logon, a refused
    // save, and a refused write of Hobby. Nothing is left in the book afterwards.
    EXPECT_FALSE(contacts.RestoreOutlookContacts(file)); // not installed

    ContactsBook book = InstallBook();
    book.failLogon = true;
    book.Save();
    EXPECT_FALSE(contacts.RestoreOutlookContacts(file));

    book.failLogon = false;
    book.refuseSave = true;
    book.Save();
    EXPECT_FALSE(contacts.RestoreOutlookContacts(file));

    book.refuseSave = false;
    book.refusedWrites = {static_cast<int>(ContactProperty::Hobby)};
    book.Save();
    EXPECT_FALSE(contacts.RestoreOutlookContacts(CardFile("hobby.vcf", "N:H;H\r\nHOBBY:x\r\n")));
    EXPECT_TRUE(LoadBook().contacts.empty());
}

TEST(TextLines, LinesAreTrimmedAndEmptyOnesKept)
{
    std::vector<CString> lines;
    std::vector<int> longLines;
    // Lines split on LF with an optional CR, spaces and tabs are trimmed from each line, and empty
    // lines are kept. A line over MaxVCardLineBytes is dropped and its 1-based number recorded,
    // here 4.
    SplitTextLines("  a \r\n\r\n\tb\n" + std::string(MaxVCardLineBytes + 1, 'x') + "\nc", lines, &longLines);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], u"a");
    EXPECT_EQ(lines[1], u"");
    EXPECT_EQ(lines[2], u"b");
    EXPECT_EQ(lines[3], u"c");
    EXPECT_EQ(longLines, std::vector<int>{4});
    // The output vector is refilled on each call. Bytes that are not valid UTF-8 are read one byte
    // per character, so 0xE9 becomes é.
    SplitTextLines("\xE9t\xE9\n", lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], u"été");
}
