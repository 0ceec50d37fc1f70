/*
 * Checks the mail notice end to end. SmtpSettings saves and loads the SMTP account in the Main
 * section of the program's profile. SendMailNotification reads those values when it is called and
 * sends through the SMTP client, either to a local SMTP peer or to the scripted server. It logs
 * one line per notice: the recipient on success, "not specified" when the server or port is
 * unusable, or a warning quoting the client's error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/MailNotification.h"
#include "engine/SmtpSettings.h"
#include "logsink/LogSink.h"
#include "platform/base/Utf.h"
#include "platform/registry/Profile.h"
#include "tests/smtp/ScriptedSmtpServer.h"
#include "tests/support/SmtpPeer.h"

namespace {

class MailNotification : public ::testing::Test {
protected:
    // Every test reads and writes the profile under this key.
    void SetUp() override { platform::SetRegistryKey(u"Quorvel"); }

    // Saves a complete account, so that Notify finds a server, port, login and password.
    static void StoreAccount(const char16_t* server, int port, const char16_t* password = u"secret")
    {
        SmtpSettings settings;
        settings.server = server;
        settings.port = port;
        settings.login = u"user";
        settings.password = password;
        settings.senderName = u"Backup Robot";
        settings.senderMail = u"robot@example.test";
        ASSERT_TRUE(settings.Save());
    }

    static void Notify()
    {
        SendMailNotification(u"admin@example.test", u"Brimvale Backup message",
                             u"Cannot connect to FTP server, backup was not complete");
    }

    std::vector<std::u16string> Lines() const { return log.Lines(); }

    shell::LogCapture log;
};

TEST_F(MailNotification, SettingsHaveDefaultsUntilSaved)
{
    SmtpSettings settings;
    EXPECT_TRUE(settings.server.IsEmpty());
    EXPECT_TRUE(settings.login.IsEmpty());
    settings.Load();
    // Load fills in defaults when nothing was saved: a server name, port 25, login user, and fixed
    // sender name and password texts.
    EXPECT_FALSE(settings.server.IsEmpty());
    EXPECT_EQ(settings.port, 25);
    EXPECT_EQ(settings.login, CString(u"user"));
    EXPECT_EQ(settings.password, CString(u"^^^^^^"));
    EXPECT_EQ(settings.senderName, CString(u"Type name here"));
    EXPECT_FALSE(settings.senderMail.IsEmpty());
}

TEST_F(MailNotification, SettingsAreKeptInTheMainSection)
{
    SmtpSettings saved;
    saved.server = u"mail.corp.test";
    saved.port = 587;
    saved.login = u"jane";
    saved.password = u"p\u00e4ss word";
    saved.senderName = u"Jane Doe";
    saved.senderMail = u"jane@corp.test";
    ASSERT_TRUE(saved.Save());

    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"MailServer"), u"mail.corp.test");
    EXPECT_EQ(platform::GetProfileIntW(u"Main", u"MailPort", 0), 587u);
    // The login is kept under LastSearch and the password under LastResult, each exactly as it was
    // saved.
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"LastSearch"), u"jane");
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"LastResult"), u"p\u00e4ss word");
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"SenderName"), u"Jane Doe");
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"SenderMail"), u"jane@corp.test");

    SmtpSettings loaded;
    loaded.Load();
    EXPECT_EQ(loaded.server, saved.server);
    EXPECT_EQ(loaded.port, 587);
    EXPECT_EQ(loaded.login, saved.login);
    EXPECT_EQ(loaded.password, saved.password);
    EXPECT_EQ(loaded.senderName, saved.senderName);
    EXPECT_EQ(loaded.senderMail, saved.senderMail);
}

TEST_F(MailNotification, SentNoticeIsLoggedAndCarriesTheSettings)
{
    testsupport::SmtpPeer peer;
    ASSERT_TRUE(peer.Started());
    StoreAccount(u"127.0.0.1", peer.Port());
    // Written after StoreAccount, this sender name is still the one used, so the notice reads the
    // profile at send time; é arrives as the single byte 0xE9.
    platform::WriteProfileStringW(u"Main", u"SenderName", u"Robot G\u00e9rard");
    Notify();
    EXPECT_EQ(Lines(), std::vector<std::u16string>{u"  Send mail message to 'admin@example.test'"});

    auto mails = peer.WaitForMessages(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].mailFrom, "robot@example.test");
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"admin@example.test"});
    EXPECT_EQ(mails[0].login, "user");
    const std::string& data = mails[0].data;
    // Texts travel in the ANSI code page.
    EXPECT_NE(data.find("From: Robot G\xe9rard <robot@example.test>\r\n"
                        "X-Mailer: Brimvale backup service\r\n"
                        "Reply-To: robot@example.test\r\n"
                        "X-Priority: 3 (Normal)\r\n"
                        "To: <admin@example.test>\r\n"
                        "Subject: Brimvale Backup message\r\n"),
              std::string::npos)
        << data;
    EXPECT_NE(data.find("\r\n\r\nCannot connect to FTP server, backup was not complete\r\n"), std::string::npos);
}

TEST_F(MailNotification, MissingServerOrPortIsNotSpecified)
{
    StoreAccount(u"", 25);
    Notify();
    // An empty server and port 0 are each refused before any connection is made.
    StoreAccount(u"127.0.0.1", 0);
    Notify();
    // 70000 would wrap to 4464.
    StoreAccount(u"127.0.0.1", 70000);
    Notify();
    const std::u16string notSpecified = u"  Send mail message to 'admin@example.test' failed - SMTP is not specified";
    // All three log the same line, and none of them is a warning.
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{notSpecified, notSpecified, notSpecified}));
}

TEST_F(MailNotification, FailedNoticeIsAWarningWithTheClientsText)
{
    ScriptedSmtpServer refused({.mode = "refuse"});
    ASSERT_TRUE(refused.Started());
    StoreAccount(u"127.0.0.1", refused.Port());
    Notify();

    testsupport::SmtpPeer peer;
    ASSERT_TRUE(peer.Started());
    StoreAccount(u"127.0.0.1", peer.Port(), u"wrong");
    Notify();

    // The first notice fails at connect because nothing listens; the second reaches the peer but
    // is refused at login, so no message arrives.
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{
                           u"  Warning: Send mail to 'admin@example.test' failed - 'Function connect failed.'",
                           u"  Warning: Send mail to 'admin@example.test' failed - 'Bad login or password.'"}));
    EXPECT_TRUE(peer.Messages().empty());
}

TEST_F(MailNotification, UnconfiguredProgramTriesThePlaceholderServerAndWarns)
{
    Notify();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Only the start of the warning is checked, since the client's text depends on how reaching
    // the placeholder server fails.
    EXPECT_EQ(lines[0].rfind(u"  Warning: Send mail to 'admin@example.test' failed - '", 0), 0u)
        << platform::ToUtf8(lines[0]);
}

} // namespace
