/*
 * Tests restoring the contacts book from backups. Each test installs a two-person book, runs a
 * backup task through theTasksList, changes the book, then runs a restore and compares the book,
 * the log and the entries shown for review. The fixture gives every test its own COM apartment,
 * state guards and log capture. Task builds a folder or FTP task holding the all-contacts item.
 * Script() holds the restore view's scripted answers and records what it was shown, so tests reset
 * it before a restore and read it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/BackupRun.h"
#include "engine/SourceItem.h"
#include "logsink/LogSink.h"
#include "tests/contacts/ContactsTestSupport.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/support/FtpPeer.h"

using namespace backuptest;
using namespace restoretest;
using namespace contactstest;
using testsupport::FtpPeer;

namespace {

// Only first name, last name and first e-mail are set, the three fields BookLines prints.
ContactRecord Person(const char16_t* first, const char16_t* last, const char16_t* mail)
{
    return MakeContact({{ContactProperty::FirstName, first},
                        {ContactProperty::LastName, last},
                        {ContactProperty::Email1Address, mail}});
}

// Each contact of the book as "First Last <mail>", in book order.
std::vector<std::u16string> BookLines()
{
    std::vector<std::u16string> lines;
    // Lines keep LoadBook's order and the tests compare whole vectors, so the order of contacts
    // after a restore is part of what is checked.
    for (const ContactRecord& record : LoadBook().contacts)
        lines.push_back(record.Text(ContactProperty::FirstName) + u" " + record.Text(ContactProperty::LastName) +
                        u" <" + record.Text(ContactProperty::Email1Address) + u">");
    return lines;
}

// After the backup: John's address changed, Mary gone.
void ChangeBook()
{
    // Index 0 is John and 1 is Mary, the order every InstallBook call gives, so the restore has
    // one changed and one missing contact to bring back.
    ContactsBook book = LoadBook();
    book.contacts[0].Text(ContactProperty::Email1Address) = u"john@new.example";
    book.contacts.erase(book.contacts.begin() + 1);
    ASSERT_TRUE(book.Save());
}

class RestoreContacts : public ::testing::Test {
protected:
    void SetUp() override
    {
        dest = testsupport::ScratchFolder("dest");
        InstallBook({Person(u"John", u"Smith", u"john@old.example"), Person(u"Mary", u"Jones", u"mary@example")});
    }

    BackupTask Task(int destType, int mode, const FtpPeer* peer = nullptr)
    {
        // An FTP task points at a server on the loopback address with a backups folder; any other
        // type writes to the scratch dest folder.
        BackupTask task = destType == DestFtp ? MakeTask(u"ftp://127.0.0.1/backups", DestFtp, mode)
                                              : MakeTask(WinPath(dest), DestFolder, mode);
        // The peer's user, password and port replace MakeTask's values only when a test started a
        // server and asked for FTP.
        if (peer && destType == DestFtp) {
            task.destination.destArea = platform::ToUtf16(peer->User()).c_str();
            task.destination.destBurn = platform::ToUtf16(peer->Password()).c_str();
            task.destination.FTPPort = peer->Port();
        }
        task.items.emplace_back(SourceAllContacts);
        return task;
    }

    std::string LogText() const { return Utf8(log.Text()); }

    ComApartment apartment;
    RunStateGuard state;
    RestoreStateGuard restoreState;
    shell::LogCapture log;
    fs::path dest;
};

// Each case must bring back John's old address and Mary, log its own restore line and show two
// review entries, the first being the all-contacts entry backed by John Smith.vcf.
TEST_F(RestoreContacts, AllContactsComeBackFromEveryKindOfBackup)
{
    const std::vector<std::u16string> restored = {u"John Smith <john@old.example>", u"Mary Jones <mary@example>"};
    struct Case {
        const char* name;
        int destType;
        int mode;
        const char16_t* line; // one line the restore logs
    } cases[] = {
        {"folder copy", DestFolder, BackupModeCopy, u"  Restore item 'John Smith.vcf' to Outlook contacts..."},
        {"zip", DestFolder, BackupModeZip, u"  Restore 'John Smith' to Outlook contacts..."},
        {"ftp copy", DestFtp, BackupModeCopy, u"  Restore item to Outlook contacts..."},
        {"ftp zip", DestFtp, BackupModeZip, u"  Restore 'Mary Jones' to Outlook contacts..."},
    };
    for (const Case& c : cases) {
        // A new peer per case gives each FTP case an empty server; folder cases start one too,
        // though Task ignores it for them.
        FtpPeer peer;
        ASSERT_TRUE(peer.Running());
        // Reinstalled so each case backs up the same two contacts, whatever the previous case's
        // restore left in the book.
        InstallBook({Person(u"John", u"Smith", u"john@old.example"), Person(u"Mary", u"Jones", u"mary@example")});
        ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(Task(c.destType, c.mode, &peer)))) << c.name << LogText();
        ChangeBook();
        log.Clear();
        // Resetting the script drops the entries shown by earlier restores, so shown counts only
        // this case's.
        Script() = ViewScript{};

        ASSERT_TRUE(RunRestore(0)) << c.name << "\n" << LogText();
        EXPECT_EQ(BookLines(), restored) << c.name;
        EXPECT_TRUE(log.Contains(c.line)) << c.name << "\n" << LogText();
        ASSERT_EQ(Script().shown.size(), 2u) << c.name;
        EXPECT_EQ(std::u16string(Script().shown[0].targetPath), u"Contacts: all");
        EXPECT_EQ(std::u16string(Script().shown[0].backupPath), u"John Smith.vcf");
        // Emptying dest keeps the next folder case from seeing this case's backup files.
        fs::remove_all(dest);
        fs::create_directories(dest);
    }
}

TEST_F(RestoreContacts, UncheckedContactIsSkipped)
{
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(Task(DestFolder, BackupModeCopy)))) << LogText();
    ChangeBook();
    // Mary's file is unchecked in the review, so she stays gone while John's old address comes
    // back and the log names her as skipped.
    Script().review = Uncheck({u"Mary Jones.vcf"});
    log.Clear();
    ASSERT_TRUE(RunRestore(0)) << LogText();
    EXPECT_EQ(BookLines(), std::vector<std::u16string>{u"John Smith <john@old.example>"});
    EXPECT_TRUE(log.Contains(u"  Skip contact 'Mary Jones'...")) << LogText();
    EXPECT_TRUE(log.Contains(u"  Restore all item from " + WinPath(dest) + u"\\ to Outlook contacts...")) << LogText();
}

TEST_F(RestoreContacts, OneContactItemRestoresOnlyItsContact)
{
    for (int mode : {BackupModeCopy, BackupModeZip}) {
        InstallBook({Person(u"John", u"Smith", u"john@old.example"), Person(u"Mary", u"Jones", u"mary@example")});
        // Copy and zip back up into separate subfolders, so the zip run does not see the copy
        // run's files.
        BackupTask task = MakeTask(WinPath(dest / (mode == BackupModeZip ? "zip" : "copy")), DestFolder, mode);
        // The item names one contact, Mary Jones, so the review shows a single "Contact: Mary
        // Jones" entry and only she returns to the emptied book.
        task.items.emplace_back(u"Mary", u"", u"Jones", SourceContact);
        ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
        // Both contacts gone; only Mary is the item's.
        ContactsBook book = LoadBook();
        book.contacts.clear();
        ASSERT_TRUE(book.Save());
        Script() = ViewScript{};
        log.Clear();

        ASSERT_TRUE(RunRestore(0)) << LogText();
        EXPECT_EQ(BookLines(), std::vector<std::u16string>{u"Mary Jones <mary@example>"}) << mode;
        ASSERT_EQ(Script().shown.size(), 1u);
        EXPECT_EQ(std::u16string(Script().shown[0].targetPath), u"Contact: Mary Jones");
        EXPECT_EQ(std::u16string(Script().shown[0].backupPath), u"Mary Jones.vcf");
        EXPECT_TRUE(log.Contains(u"  Restore 'Mary Jones' to Outlook contacts...")) << LogText();
    }
}

TEST_F(RestoreContacts, ZipRestoreTakesOnlyTopLevelContactFiles)
{
    // A folder item of the same archive holds a vCard file of its own: it is a file, not a contact.
    fs::path docs = testsupport::ScratchFolder("docs");
    testsupport::WriteFile(docs / "Stray Person.vcf",
                           "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Person;Stray;;;\r\nFN:Stray Person\r\nEND:VCARD\r\n");
    BackupTask task = Task(DestFolder, BackupModeZip);
    task.items.emplace_back(WinPath(docs).c_str(), SourceFolder, u"Docs");
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
    ChangeBook();

    ASSERT_TRUE(RunRestore(0)) << LogText();
    // The book ends with exactly the two original contacts, and no all-contacts entry names the
    // stray file.
    EXPECT_EQ(BookLines(),
              (std::vector<std::u16string>{u"John Smith <john@old.example>", u"Mary Jones <mary@example>"}));
    for (const RestoreFileEntry& entry : Script().shown)
        if (entry.targetPath == u"Contacts: all") {
            EXPECT_EQ(std::u16string(entry.backupPath).find(u"Stray"), std::u16string::npos);
        }
}

// The name C:evil.vcf is put on the FTP server for copy mode and into the archive for zip mode;
// the restore must return false and log it as refused, while the other contacts still come back.
TEST_F(RestoreContacts, UnsafeContactFileNamesAreRefusedAloud)
{
    const std::string card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Evil;Eve\r\nFN:Eve Evil\r\nEND:VCARD\r\n";
    const std::u16string refused = u"  Error: file name 'C:evil.vcf' points outside the restore folder, skipped";
    for (int mode : {BackupModeCopy, BackupModeZip}) {
        FtpPeer peer;
        ASSERT_TRUE(peer.Running());
        InstallBook({Person(u"John", u"Smith", u"john@old.example"), Person(u"Mary", u"Jones", u"mary@example")});
        // Copy mode goes to FTP and zip mode to a folder, so a server listing and an archive
        // member each carry the name.
        BackupTask task = mode == BackupModeCopy ? Task(DestFtp, mode, &peer) : Task(DestFolder, mode);
        ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
        // A name the server or the archive holds that would be a drive-relative path here.
        if (mode == BackupModeCopy) {
            testsupport::WriteFile(peer.Root() / "backups" / "C:evil.vcf", card);
        } else {
            // Python's zipfile opens the backup archive in append mode and adds the member after
            // the backup run, with the card text passed as an argument.
            fs::path script = testsupport::ScratchFolder("script") / "add.py";
            testsupport::WriteFile(script, "import zipfile,sys\n"
                                           "z=zipfile.ZipFile(sys.argv[1],'a')\n"
                                           "z.writestr('C:evil.vcf',sys.argv[2])\n"
                                           "z.close()\n");
            ASSERT_EQ(testsupport::RunCommand(testsupport::DebianPython() + " '" + script.string() + "' '" +
                                              (dest / "backup.zip").string() + "' '" + card + "'"),
                      0);
        }
        ChangeBook();
        Script() = ViewScript{};
        log.Clear();

        EXPECT_FALSE(RunRestore(0)) << mode << "\n" << LogText();
        EXPECT_TRUE(log.Contains(refused)) << mode << "\n" << LogText();
        EXPECT_EQ(BookLines(),
                  (std::vector<std::u16string>{u"John Smith <john@old.example>", u"Mary Jones <mary@example>"}))
            << mode;
        // No shown entry may name the refused file, so it never reaches the review.
        for (const RestoreFileEntry& entry : Script().shown)
            EXPECT_EQ(std::u16string(entry.backupPath).find(u"evil"), std::u16string::npos) << mode;
    }
}

} // namespace
