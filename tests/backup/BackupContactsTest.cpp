/*
 * Runs backup tasks whose items are Outlook contacts against a contacts book seeded with two
 * records, and checks the vCard files written to a plain folder, a zip archive and an FTP server.
 * SetUp starts COM, saves the book and makes an empty destination folder. Each run goes through
 * StoreAndLoad, so the task is saved to the tasks file and reloaded before theTasksList runs slot
 * 0. The written .vcf files are parsed by an external Python command with the vobject module. The
 * FTP cases use a local FtpPeer whose user, password and port fill the task's destination fields.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/OutlookContacts.h"
#include "engine/SourceItem.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/com/ComBase.h"
#include "platform/com/ContactsBook.h"
#include "platform/registry/Registry.h"
#include "tests/backup/BackupTestSupport.h"
#include "tests/support/FtpPeer.h"

using namespace backuptest;
using platform::ContactProperty;
using platform::ContactRecord;

namespace {

ContactRecord Contact(const char16_t* first, const char16_t* last)
{
    ContactRecord record;
    record.Text(ContactProperty::FirstName) = first;
    record.Text(ContactProperty::LastName) = last;
    record.Text(ContactProperty::Email1Address) = std::u16string(first) + u"@example.test";
    return record;
}

// Every file parses as one vCard with vobject.
void ExpectVCards(const std::vector<fs::path>& files)
{
    // All files go to one interpreter call, and vobject.readOne raises on text that is not one
    // vCard. Any such file gives a non-zero exit code, and stderr is merged into the output
    // printed with the failure.
    std::string command = testsupport::DebianPython() +
                          " -c \"import sys,vobject; [vobject.readOne(open(f, encoding='latin-1').read()) for f in sys.argv[1:]]\"";
    // Paths are single-quoted so names with spaces, such as Ann Lee.vcf, stay one shell argument.
    for (const auto& file : files)
        command += " '" + file.string() + "'";
    std::string output;
    EXPECT_EQ(testsupport::RunCommand(command + " 2>&1", &output), 0) << output;
}

class BackupContacts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Paired with CoUninitialize in TearDown; the contacts book is reached through COM.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        platform::ContactsBook book;
        // Each record takes the book's next entry id, which is then advanced, so the two contacts
        // get distinct consecutive ids.
        for (ContactRecord record : {Contact(u"Ann", u"Lee"), Contact(u"Bob", u"Stone")}) {
            record.entryId = book.nextEntryId++;
            book.contacts.push_back(record);
        }
        // Saved before any task runs, so every backup in these tests reads exactly these two
        // records.
        book.Save();
        dest = testsupport::ScratchFolder("dest");
    }
    void TearDown() override { CoUninitialize(); }

    bool Run(const BackupTask& task) { return theTasksList.RunTask(StoreAndLoad(task)); }
    std::string LogText() const { return Utf8(log.Text()); }

    // The guard is declared first, so it resets the shared run state before the captures exist and
    // is destroyed after them.
    RunStateGuard state;
    shell::LogCapture log;
    shell::ProgressRecorder progress;
    fs::path dest;
};

TEST_F(BackupContacts, AllContactsAndOneContactAreWrittenAsVCards)
{
    BackupTask task = MakeTask(WinPath(dest / "all"));
    task.items.emplace_back(SourceAllContacts);
    ASSERT_TRUE(Run(task)) << LogText();
    EXPECT_TRUE(log.Contains(u"  Copy all contacts from Outlook:"));
    ExpectVCards({dest / "all" / "Ann Lee.vcf", dest / "all" / "Bob Stone.vcf"});
    // A single item gives a single stage.
    EXPECT_EQ(progress.Texts(), std::vector<std::u16string>{u"Stage 1/1, copy contacts"});

    // A task naming one contact writes only that person's file, and into its own destination.
    BackupTask one = MakeTask(WinPath(dest / "one"));
    one.items.emplace_back(u"Bob", u"", u"Stone", SourceContact);
    ASSERT_TRUE(Run(one)) << LogText();
    EXPECT_TRUE(fs::exists(dest / "one" / "Bob Stone.vcf"));
    EXPECT_FALSE(fs::exists(dest / "one" / "Ann Lee.vcf"));
}

TEST_F(BackupContacts, ContactsGoIntoTheArchiveAndToFtpWithoutLeftovers)
{
    BackupTask zipTask = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    zipTask.items.emplace_back(SourceAllContacts);
    ASSERT_TRUE(Run(zipTask)) << LogText();
    std::string output;
    // unzip -Z1 prints only entry names, one per line, so the expected text fixes both the set of
    // entries and their order.
    ASSERT_EQ(testsupport::RunCommand("unzip -Z1 '" + (dest / "backup.zip").string() + "'", &output), 0);
    EXPECT_EQ(output, "Ann Lee.vcf\nBob Stone.vcf\n");

    testsupport::FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    BackupTask ftpTask = MakeTask(u"ftp://127.0.0.1/c", DestFtp);
    ftpTask.destination.destArea = platform::ToUtf16(peer.User()).c_str();
    ftpTask.destination.destBurn = platform::ToUtf16(peer.Password()).c_str();
    ftpTask.destination.FTPPort = peer.Port();
    ftpTask.items.emplace_back(SourceAllContacts);
    ASSERT_TRUE(Run(ftpTask)) << LogText();
    ExpectVCards({peer.HostPath("/c/Ann Lee.vcf"), peer.HostPath("/c/Bob Stone.vcf")});
    EXPECT_TRUE(log.Contains(u"  Copy contacts..."));

    // No .vcf may remain anywhere under the test prefix, so the exports made for the archive and
    // the upload must be deleted after use.
    for (const auto& entry : fs::recursive_directory_iterator(testsupport::Prefix()))
        EXPECT_NE(entry.path().extension(), ".vcf") << entry.path();
}

// A key or contact file the server refuses is logged and fails the run, as a refused file does;
// the local exports are removed all the same.
TEST_F(BackupContacts, RefusedUploadsOfRegistryAndContactsFailTheRun)
{
    struct Case {
        const char* name;
        SourceItem item;
        const char* blocked; // a folder where the server would store the file
    } cases[] = {
        {"registry", SourceItem(u"HKEY_CURRENT_USER\\Software\\Tool", u"Tool"), "/c/Tool.reg/x"},
        {"contacts", SourceItem(SourceAllContacts), "/c/Bob Stone.vcf/x"},
    };
    HKEY key = nullptr;
    // The key must exist so the registry item has something to export and reach the upload step.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tool", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    for (const Case& c : cases) {
        testsupport::FtpPeer peer;
        ASSERT_TRUE(peer.Running());
        // A directory already standing at the upload path makes the server refuse to store the
        // file there.
        fs::create_directories(peer.HostPath(c.blocked));
        BackupTask task = MakeTask(u"ftp://127.0.0.1/c", DestFtp);
        task.destination.destArea = platform::ToUtf16(peer.User()).c_str();
        task.destination.destBurn = platform::ToUtf16(peer.Password()).c_str();
        task.destination.FTPPort = peer.Port();
        task.items.push_back(c.item);
        // Cleared per case so each case's checks see only its own run.
        log.Clear();
        EXPECT_FALSE(Run(task)) << c.name << "\n" << LogText();
        EXPECT_TRUE(log.Contains(u"  Error: cannot upload file")) << c.name << "\n" << LogText();
        // The contacts case must fail on the refused upload, not because the book was read as
        // empty.
        EXPECT_FALSE(log.Contains(u"  Warning: contacts list is empty")) << c.name;
        // The exports were made in the application-data folder.
        for (const auto& entry : fs::recursive_directory_iterator(testsupport::Prefix()))
            if (entry.path().string().find("Application Data") != std::string::npos) {
                EXPECT_FALSE(entry.is_regular_file()) << entry.path();
            }
    }
}

TEST_F(BackupContacts, WithoutTheMailClientTheRunStillSucceeds)
{
    // With the book's file gone, the contacts item finds no mail client data. The run still
    // succeeds and gets its one history entry.
    fs::remove(platform::ContactsBook::FilePath());
    BackupTask task = MakeTask(WinPath(dest));
    task.items.emplace_back(SourceAllContacts);
    EXPECT_TRUE(Run(task)) << LogText();
    EXPECT_EQ(theTasksList.GetTask(0)->prevBackups.size(), 1u);
}

} // namespace
