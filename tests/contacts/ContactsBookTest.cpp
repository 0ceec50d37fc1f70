/*
 * Tests the contacts book file and the Outlook object model that reads it. The first two tests
 * check that Save and Load carry every field across exactly, including the refusal flags, and that
 * Parse rejects malformed text. The fixture tests reach the items by creating Outlook.Application,
 * getting the MAPI namespace, logging on and asking for the contacts folder, in that order. They
 * check that items follow the book's order, that refusals stored in the book come back as COM
 * errors, and that a broken or removed book fails later reads. Raised turns a thrown _com_error
 * into its HRESULT so each failure can be compared.
 */
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

#include "platform/com/ContactsBook.h"
#include "platform/com/OutlookApplication.h"
#include "tests/contacts/ContactsTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace contactstest;

TEST(ContactsBookFile, KeepsEveryPropertyTypeExactly)
{
    // The values hold CR LF, a backslash, a tab, the control character 0x01 and a character
    // outside the 16-bit range, so Save has to escape them and Load has to decode them back to the
    // same UTF-16 text.
    ContactRecord record = MakeContact({
        {ContactProperty::FirstName, u"Zoë"},
        {ContactProperty::BusinessAddressStreet, u"1 Main St\r\nSuite 2\\3\tx\x01y"},
        {ContactProperty::Language, u"日本語 \U0001F600"},
    });
    // A fractional birthday and a negative anniversary check that dates keep their full double
    // value through the file and are not rounded to whole days.
    record.Date(ContactProperty::Birthday) = 29000.123456789;
    record.Date(ContactProperty::Anniversary) = -1.25;
    record.gender = 2;
    // The empty second record checks that an unset date loads back as ContactNoDate, as asserted
    // further down.
    ContactsBook book = InstallBook({record, ContactRecord()});
    // Save still returns true with refuseSave set, so that flag only governs the object model's
    // Save. It is set here so the test can check that it is stored and read back like the other
    // switches.
    book.failLogon = true;
    book.refuseSave = true;
    book.refusedReads.insert(static_cast<int>(ContactProperty::Email2Address));
    book.refusedWrites.insert(static_cast<int>(ContactProperty::Gender));
    ASSERT_TRUE(book.Save());

    ContactsBook loaded;
    ASSERT_TRUE(loaded.Load());
    // Comparing the whole serialized text catches any field lost or added, beyond the ones
    // asserted one by one below.
    EXPECT_EQ(loaded.Serialize(), book.Serialize());
    ASSERT_EQ(loaded.contacts.size(), 2u);
    const ContactRecord& first = loaded.contacts[0];
    EXPECT_EQ(first.Text(ContactProperty::FirstName), u"Zoë");
    EXPECT_EQ(first.Text(ContactProperty::BusinessAddressStreet), u"1 Main St\r\nSuite 2\\3\tx\x01y");
    EXPECT_EQ(first.Text(ContactProperty::Language), u"日本語 \U0001F600");
    EXPECT_EQ(first.Date(ContactProperty::Birthday), 29000.123456789);
    EXPECT_EQ(first.Date(ContactProperty::Anniversary), -1.25);
    EXPECT_EQ(first.gender, 2);
    EXPECT_EQ(loaded.contacts[1].Date(ContactProperty::Birthday), platform::ContactNoDate);
    EXPECT_TRUE(loaded.failLogon);
    EXPECT_TRUE(loaded.refuseSave);
    EXPECT_EQ(loaded.refusedReads.count(static_cast<int>(ContactProperty::Email2Address)), 1u);
    EXPECT_EQ(loaded.refusedWrites.count(static_cast<int>(ContactProperty::Gender)), 1u);

    // The book file must be created readable and writable by its owner only, that is permission
    // bits 0600.
    struct stat info{};
    ASSERT_EQ(stat(ContactsBook::FilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ContactsBookFile, RefusesWhatIsNotABook)
{
    // Each text must fail to parse: empty input, version 2, a contact with no end line, an unknown
    // property, an escape other than a double backslash or a backslash-x with two hex digits, a
    // date that is not a number, gender 3, entry id 0, an unknown refused property and an unknown
    // line.
    const char* const bad[] = {
        "",
        "contacts-book 2\n",
        "contacts-book 1\ncontact 1\nFirstName=x\n",             // no end
        "contacts-book 1\ncontact 1\nShoeSize=44\nend\n",        // unknown property
        "contacts-book 1\ncontact 1\nFirstName=a\\qb\nend\n",    // bad escape
        "contacts-book 1\ncontact 1\nFirstName=a\\x4\nend\n",    // short escape
        "contacts-book 1\ncontact 1\nBirthday=soon\nend\n",
        "contacts-book 1\ncontact 1\nGender=3\nend\n",
        "contacts-book 1\ncontact 0\nend\n",
        "contacts-book 1\nrefuse-read Nothing\n",
        "contacts-book 1\nwhatever\n",
    };
    for (const char* text : bad) {
        ContactsBook book;
        EXPECT_FALSE(book.Parse(text)) << text;
    }
    ContactsBook book;
    // The escape "\x41" decodes to A and a doubled backslash to one backslash, so the name is
    // "aA\". nextEntryId ends one past the id read, 7 + 1 = 8.
    EXPECT_TRUE(book.Parse("contacts-book 1\ncontact 7\nFirstName=a\\x41\\\\\nend\n"));
    ASSERT_EQ(book.contacts.size(), 1u);
    EXPECT_EQ(book.contacts[0].Text(ContactProperty::FirstName), u"aA\\");
    EXPECT_EQ(book.nextEntryId, 8);
}

class ContactsObjectModel : public ::testing::Test {
protected:
    // Any failure in these steps, such as a refused logon, is thrown and not caught here, so only
    // tests whose book logs on call this.
    Outlook::_ItemsPtr OpenItems()
    {
        Outlook::_ApplicationPtr application;
        EXPECT_EQ(application.CreateInstance(u"Outlook.Application"), S_OK);
        Outlook::_NameSpacePtr nameSpace = application->GetNamespace(u"MAPI");
        nameSpace->Logon();
        return nameSpace->GetDefaultFolder(Outlook::olFolderContacts)->GetItems();
    }
    // Returns the HRESULT of a thrown _com_error, or S_OK when the call returns normally. Other
    // exceptions pass through.
    static HRESULT Raised(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const _com_error& error) {
            return error.Error();
        }
        return S_OK;
    }

    // As a member, the apartment is set up before each test body runs and torn down after it.
    ComApartment apartment;
};

TEST_F(ContactsObjectModel, ItemsAreTheBookInOrderAndAddedItemsAppearOnlyWhenSaved)
{
    InstallBook({MakeContact({{ContactProperty::FirstName, u"Ann"}}), MakeContact({{ContactProperty::FirstName, u"Bob"}})});
    Outlook::_ItemsPtr items = OpenItems();
    EXPECT_EQ(items->GetCount(), 2);
    // Item is 1-based. Index 2 is Bob, and with two items both 0 and 3 raise DISP_E_BADINDEX.
    Outlook::_ContactItemPtr second = items->Item(2);
    EXPECT_EQ(std::u16string(second->GetFirstName()), u"Bob");
    // A contact with no birthday reports 949998.0 here, and stored gender 0 reads as
    // olUnspecified.
    EXPECT_EQ(second->GetBirthday(), 949998.0);
    EXPECT_EQ(second->GetGender(), Outlook::olUnspecified);
    EXPECT_EQ(Raised([&] { items->Item(3); }), DISP_E_BADINDEX);
    EXPECT_EQ(Raised([&] { items->Item(0); }), DISP_E_BADINDEX);

    // Add returns an item that is not yet in the book. Count stays 2 until its first Save appends
    // it.
    Outlook::_ContactItemPtr added = items->Add();
    added->PutFirstName(u"Cy");
    added->PutBirthday(Date(1980, 5, 17));
    added->PutGender(Outlook::olFemale);
    EXPECT_EQ(items->GetCount(), 2);
    added->Save();
    EXPECT_EQ(items->GetCount(), 3);
    added->PutLastName(u"Young");
    added->Save(); // the same contact again, not a fourth
    // Reloading the book from disk shows what Save wrote. olFemale is stored as gender 1.
    ContactsBook book = LoadBook();
    ASSERT_EQ(book.contacts.size(), 3u);
    EXPECT_EQ(book.contacts[2].Text(ContactProperty::LastName), u"Young");
    EXPECT_EQ(book.contacts[2].Date(ContactProperty::Birthday), Date(1980, 5, 17));
    EXPECT_EQ(book.contacts[2].gender, 1);

    // Saving an item that was read from the book rewrites its own slot rather than appending.
    second->PutFirstName(u"Robert");
    second->Save();
    EXPECT_EQ(LoadBook().contacts[1].Text(ContactProperty::FirstName), u"Robert");
}

TEST_F(ContactsObjectModel, RefusalsComeFromTheBook)
{
    // The refusals and refuseSave are written to the book file before the items are opened, and
    // the object model reads them from there.
    ContactsBook book = InstallBook({MakeContact({{ContactProperty::Email1Address, u"a@b.example"}})});
    book.refusedReads.insert(static_cast<int>(ContactProperty::Email1Address));
    book.refusedWrites.insert(static_cast<int>(ContactProperty::HomeAddressCity));
    book.refuseSave = true;
    book.Save();
    Outlook::_ItemsPtr items = OpenItems();
    Outlook::_ContactItemPtr contact = items->Item(1);
    EXPECT_EQ(Raised([&] { contact->GetEmail1Address(); }), E_ACCESSDENIED);
    EXPECT_EQ(Raised([&] { contact->PutHomeAddressCity(u"Paris"); }), E_ACCESSDENIED);
    // Only properties in refusedWrites are refused. HomeAddressState is not listed, so writing it
    // succeeds.
    EXPECT_EQ(Raised([&] { contact->PutHomeAddressState(u"IDF"); }), S_OK);
    EXPECT_EQ(Raised([&] { contact->Save(); }), E_ACCESSDENIED);
    // A date this far out of range is rejected as E_INVALIDARG, apart from any refusal.
    EXPECT_EQ(Raised([&] { contact->PutBirthday(-700000.0); }), E_INVALIDARG);

    book.refuseSave = false;
    book.failLogon = true;
    book.Save();
    // Logon is called here rather than through OpenItems, so that its failure is caught by Raised.
    Outlook::_ApplicationPtr application;
    ASSERT_EQ(application.CreateInstance(u"Outlook.Application"), S_OK);
    Outlook::_NameSpacePtr nameSpace = application->GetNamespace(u"MAPI");
    EXPECT_EQ(Raised([&] { nameSpace->Logon(); }), Outlook::MAPI_E_LOGON_FAILED);
    // Only the MAPI namespace and the contacts default folder are accepted. Any other name, or
    // folder value 6, gives E_INVALIDARG.
    EXPECT_EQ(Raised([&] { application->GetNamespace(u"POP3"); }), E_INVALIDARG);
    EXPECT_EQ(Raised([&] { nameSpace->GetDefaultFolder(static_cast<Outlook::OlDefaultFolders>(6)); }), E_INVALIDARG);
}

TEST_F(ContactsObjectModel, ABrokenBookFailsTheCallsThatReadIt)
{
    // The items are opened on a valid empty book and the file is changed afterwards. GetCount
    // reads the book again on each call, so corrupt text gives MAPI_E_CORRUPT_DATA and a missing
    // file gives E_FAIL.
    InstallBook();
    Outlook::_ItemsPtr items = OpenItems();
    testsupport::WriteFile(ContactsBook::FilePath(), "not a book\n");
    EXPECT_EQ(Raised([&] { items->GetCount(); }), Outlook::MAPI_E_CORRUPT_DATA);
    ContactsBook::Remove();
    EXPECT_EQ(Raised([&] { items->GetCount(); }), E_FAIL);
}
