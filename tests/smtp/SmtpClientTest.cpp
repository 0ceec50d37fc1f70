/*
 * Tests CSmtpClient against two kinds of server: SmtpPeer, a real SMTP peer that records each
 * accepted envelope and DATA section, and ScriptedSmtpServer, whose replies can be replaced step
 * by step and whose transcript shows every line the client sent. Configure sets a client up as the
 * failure notice does; each test then changes one thing and checks what Send returns and what
 * GetErrorId holds. Send can return true while the id holds a warning. Base64Encode and
 * SmtpReplyReader, which the dialogue is built on, are tested on their own at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Base64.h"
#include "engine/SmtpClient.h"
#include "engine/SmtpReplyReader.h"
#include "platform/base/Utf.h"
#include "tests/smtp/ScriptedSmtpServer.h"
#include "tests/support/SmtpPeer.h"
#include "tests/support/TestSupport.h"

namespace {

// Kept free of single quotes, because the attachment test passes it to a shell command between
// single quotes.
const char* const NoticeBody = "Backup process was not finished, attention please.";

// The client as the failure notice sets it up.
void Configure(CSmtpClient& client, int port, const char* server = "127.0.0.1")
{
    client.SetSMTPServer(server, static_cast<unsigned short>(port));
    client.SetLogin("user");
    client.SetPassword("secret");
    client.SetSenderName("Backup Robot");
    client.SetSenderMail("robot@example.test");
    client.SetReplyTo("robot@example.test");
    client.SetSubject("Brimvale Backup message");
    client.AddRecipient("admin@example.test");
    client.SetMessageBody(NoticeBody);
    client.SetXPriority(3);
    client.SetXMailer("Brimvale backup service");
    // Tests that expect a silent or unreachable server set a shorter timeout after Configure so
    // that they end sooner.
    client.SetTimeout(5000);
}

// GetErrorText gives wide text; converting it to UTF-8 lets it be compared with plain string
// literals.
std::string Text(const WCHAR* text) { return platform::ToUtf8(text); }

TEST(SmtpClient, RealServerReceivesTheExactHeaderAndEnvelope)
{
    testsupport::SmtpPeer peer;
    ASSERT_TRUE(peer.Started());
    CSmtpClient client;
    Configure(client, peer.Port());
    ASSERT_TRUE(client.Send()) << Text(CSmtpClient::GetErrorText(client.GetErrorId()));
    EXPECT_EQ(client.GetErrorId(), 0);

    auto mails = peer.WaitForMessages(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].mailFrom, "robot@example.test");
    EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"admin@example.test"});
    EXPECT_EQ(mails[0].login, "user");
    // The whole DATA section is fixed: the Date line comes from the test clock, a message without
    // attachments is plain US-ASCII 7bit, and an empty line follows the body.
    EXPECT_EQ(mails[0].data,
              "Date: Thu, 15 Jan 2026 10:00:00\r\n"
              "From: Backup Robot <robot@example.test>\r\n"
              "X-Mailer: Brimvale backup service\r\n"
              "Reply-To: robot@example.test\r\n"
              "X-Priority: 3 (Normal)\r\n"
              "To: <admin@example.test>\r\n"
              "Subject: Brimvale Backup message\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-type: text/plain; charset=US-ASCII\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
              "Backup process was not finished, attention please.\r\n"
              "\r\n");
}

TEST(SmtpClient, RealServerRefusesAWrongPassword)
{
    // This peer expects a different password from the one Configure sets, so login fails with 405
    // and nothing is delivered.
    testsupport::SmtpPeer peer("user", "other");
    ASSERT_TRUE(peer.Started());
    CSmtpClient client;
    Configure(client, peer.Port());
    EXPECT_FALSE(client.Send());
    EXPECT_EQ(client.GetErrorId(), 405);
    EXPECT_EQ(Text(CSmtpClient::GetErrorText(405)), "Bad login or password.");
    EXPECT_TRUE(peer.Messages().empty());
}

TEST(SmtpClient, NamesPriorityAndCopiesFormTheHeaderLines)
{
    testsupport::SmtpPeer peer;
    ASSERT_TRUE(peer.Started());
    struct Case {
        int priority;
        const char* line;
    } cases[] = {{2, "X-Priority: 2 (High)\r\n"}, {4, "X-Priority: 4 (Low)\r\n"}, {7, "X-Priority: 3 (Normal)\r\n"}};
    for (const auto& c : cases) {
        CSmtpClient client;
        Configure(client, peer.Port());
        client.SetXPriority(c.priority);
        client.AddRecipient("second@example.test", "Second One");
        client.AddCcRecipient("copy@example.test", "Copy");
        client.AddBccRecipient("hidden@example.test");
        ASSERT_TRUE(client.Send()) << client.GetErrorId();
    }
    auto mails = peer.WaitForMessages(3);
    ASSERT_EQ(mails.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& mail = mails[i];
        EXPECT_NE(mail.data.find(cases[i].line), std::string::npos) << mail.data;
        // A named recipient is written as the name followed by the address with no space between,
        // joined to the first recipient by a comma.
        EXPECT_NE(mail.data.find("To: <admin@example.test>,Second One<second@example.test>\r\n"), std::string::npos);
        EXPECT_NE(mail.data.find("Cc: Copy<copy@example.test>\r\n"), std::string::npos);
        // A blind copy travels in the envelope only.
        EXPECT_EQ(mail.data.find("hidden@"), std::string::npos);
        // The envelope lists the To recipients first, then Cc, then Bcc, each in the order it was
        // added.
        EXPECT_EQ(mail.recipients, (std::vector<std::string>{"admin@example.test", "second@example.test",
                                                              "copy@example.test", "hidden@example.test"}));
    }
}

TEST(SmtpClient, AttachmentsGoOutAsBase64PartsOfSeventyTwoCharacterLines)
{
    testsupport::SmtpPeer peer;
    ASSERT_TRUE(peer.Started());
    auto folder = testsupport::ScratchFolder("attachments");
    std::string binary;
    for (int i = 0; i < 12000; ++i)
        binary += static_cast<char>((i * 37 + i / 7) & 0xFF);
    testsupport::WriteFile(folder / "data.bin", binary);
    testsupport::WriteFile(folder / "note.txt", "short");
    // The client takes Windows paths, so the host folder is written on drive Z: with backslashes.
    std::string windowsFolder = "Z:" + folder.string();
    for (auto& c : windowsFolder)
        if (c == '/')
            c = '\\';

    CSmtpClient client;
    Configure(client, peer.Port());
    client.AddAttachment((windowsFolder + "\\data.bin").c_str());
    client.AddAttachment((windowsFolder + "\\note.txt").c_str());
    ASSERT_TRUE(client.Send()) << client.GetErrorId();
    EXPECT_EQ(client.GetErrorId(), 0);

    auto mails = peer.WaitForMessages(1);
    ASSERT_EQ(mails.size(), 1u);
    const std::string& data = mails[0].data;
    EXPECT_NE(data.find("Content-Type: multipart/mixed; boundary=\"__MESSAGE__ID__54yg6f6h6y456345\"\r\n"
                        "\r\n--__MESSAGE__ID__54yg6f6h6y456345\r\n"
                        "Content-type: text/plain; charset=US-ASCII\r\n"),
              std::string::npos);
    EXPECT_NE(data.find("--__MESSAGE__ID__54yg6f6h6y456345\r\n"
                        "Content-Type: application/x-msdownload; name=\"data.bin\"\r\n"
                        "Content-Transfer-Encoding: base64\r\n"
                        "Content-Disposition: attachment; filename=\"data.bin\"\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(data.find("\r\n--__MESSAGE__ID__54yg6f6h6y456345--\r\n"), std::string::npos);
    // Each Base64 line encodes 54 input bytes: 54 / 3 × 4 = 72 characters, and CRLF makes the 74
    // checked next.
    std::string firstLine = Base64Encode(reinterpret_cast<const unsigned char*>(binary.data()), 54) + "\r\n";
    EXPECT_EQ(firstLine.size(), 74u);
    EXPECT_NE(data.find(firstLine), std::string::npos);

    // An independent reader finds both files whole.
    auto eml = testsupport::ScratchFolder("received") / "mail.eml";
    testsupport::WriteFile(eml, data);
    std::string output;
    std::string script =
        "import email,hashlib,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
        "for p in m.walk():\n"
        "  if p.get_filename(): print(p.get_filename(), hashlib.sha256(p.get_payload(decode=True)).hexdigest())\n"
        "  elif p.get_content_type()=='text/plain': print('text', p.get_payload().strip()==sys.argv[2])\n";
    testsupport::WriteFile(folder / "read.py", script);
    // Python's email parser decodes each part and prints its file name and SHA-256; sha256sum then
    // prints the hashes of the files on disk for comparison.
    ASSERT_EQ(testsupport::RunCommand(testsupport::DebianPython() + " " + (folder / "read.py").string() + " " +
                                          eml.string() + " '" + NoticeBody + "' && cd " + folder.string() +
                                          " && sha256sum data.bin note.txt",
                                      &output),
              0);
    std::istringstream lines(output);
    std::vector<std::string> words;
    for (std::string word; lines >> word;)
        words.push_back(word);
    // "text True", "data.bin <hash>", "note.txt <hash>", then "<hash> data.bin", "<hash> note.txt".
    ASSERT_EQ(words.size(), 10u) << output;
    EXPECT_EQ(words[1], "True") << output;
    EXPECT_EQ(words[2], "data.bin");
    // Words 3 and 6 are data.bin's hash taken from the mail and from disk; words 5 and 8 are
    // note.txt's.
    EXPECT_EQ(words[3], words[6]) << output;
    EXPECT_EQ(words[4], "note.txt");
    EXPECT_EQ(words[5], words[8]) << output;
}

TEST(SmtpClient, MissingAndOversizedAttachmentsAreSkippedButTheMessageGoesOut)
{
    testsupport::SmtpPeer peer;
    ASSERT_TRUE(peer.Started());
    auto folder = testsupport::ScratchFolder("big");
    // 0x500400 bytes is 5 MiB plus 1 KiB, which is refused as too big (404) while small.txt still
    // goes out.
    testsupport::WriteFile(folder / "big.bin", std::string(0x500400, 'b'));
    testsupport::WriteFile(folder / "small.txt", "small");
    std::string windowsFolder = "Z:" + folder.string();
    for (auto& c : windowsFolder)
        if (c == '/')
            c = '\\';
    {
        CSmtpClient client;
        Configure(client, peer.Port());
        client.AddAttachment((windowsFolder + "\\big.bin").c_str());
        client.AddAttachment((windowsFolder + "\\small.txt").c_str());
        // Send succeeds, but the skipped attachment's id stays: 404 here and 403 for the missing
        // file below.
        EXPECT_TRUE(client.Send());
        EXPECT_EQ(client.GetErrorId(), 404);
    }
    {
        CSmtpClient client;
        Configure(client, peer.Port());
        client.AddAttachment((windowsFolder + "\\missing.txt").c_str());
        client.AddAttachment((windowsFolder + "\\small.txt").c_str());
        EXPECT_TRUE(client.Send());
        EXPECT_EQ(client.GetErrorId(), 403);
    }
    auto mails = peer.WaitForMessages(2);
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].data.find("big.bin"), std::string::npos);
    EXPECT_NE(mails[0].data.find("filename=\"small.txt\""), std::string::npos);
    EXPECT_EQ(mails[1].data.find("filename="), std::string::npos);
}

TEST(SmtpClient, BodyLinesStartingWithADotArriveWhole)
{
    testsupport::SmtpPeer peer;
    ASSERT_TRUE(peer.Started());
    CSmtpClient client;
    Configure(client, peer.Port());
    // A lone "." line would end DATA early unless leading dots are doubled on the wire as SMTP
    // requires; the body must arrive exactly as given.
    client.SetMessageBody(".\r\n.hidden\r\nlast");
    ASSERT_TRUE(client.Send()) << client.GetErrorId();
    auto mails = peer.WaitForMessages(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].data.find("\r\n\r\n.\r\n.hidden\r\nlast\r\n"), std::string::npos) << mails[0].data;
}

TEST(SmtpClient, LineBreaksInsideValuesCannotStartHeadersOrCommands)
{
    ScriptedSmtpServer server({});
    ASSERT_TRUE(server.Started());
    CSmtpClient client;
    Configure(client, server.Port());
    // Each value carries CR or LF; the transcript and DATA below show that the breaks are dropped,
    // which joins the pieces into one line instead of starting new headers or commands.
    client.SetSubject("Task 'Docs'\r\nBcc: victim@example.test");
    client.SetSenderName("Robot\nX-Injected: yes");
    client.SetSenderMail("robot@example.test>\r\nRCPT TO:<victim@example.test");
    client.AddRecipient("second@example.test>\r\nDATA\r\nRCPT TO:<other@example.test", "Name\r\nX-Other: 1");
    ASSERT_TRUE(client.Send()) << client.GetErrorId();
    // Waiting for QUIT ensures the server has written every line before the transcript is
    // compared.
    ASSERT_TRUE(server.WaitForLine("QUIT"));
    EXPECT_EQ(server.Transcript(),
              (std::vector<std::string>{"CONNECT", "EHLO " + [] {
                                            char name[256];
                                            return std::string(gethostname(name, sizeof name) == 0 ? name : "domain");
                                        }(),
                                        "AUTH LOGIN", "dXNlcg==", "c2VjcmV0",
                                        "MAIL FROM:<robot@example.test>RCPT TO:<victim@example.test>",
                                        "RCPT TO:<admin@example.test>",
                                        "RCPT TO:<second@example.test>DATARCPT TO:<other@example.test>", "DATA",
                                        "<end of data>", "QUIT"}));
    std::string data = server.Data();
    EXPECT_NE(data.find("Subject: Task 'Docs'Bcc: victim@example.test\r\n"), std::string::npos) << data;
    EXPECT_NE(data.find("From: RobotX-Injected: yes <"), std::string::npos);
    EXPECT_EQ(data.find("\r\nBcc:"), std::string::npos);
    EXPECT_EQ(data.find("\r\nX-Injected"), std::string::npos);
    EXPECT_EQ(data.find("\r\nX-Other"), std::string::npos);
}

TEST(SmtpClient, NumericServerAddressNeedsNoNameBehindIt)
{
    // 127.0.0.3 has no name in the hosts table; the client connects to it as it is.
    ScriptedSmtpServer server({.host = "127.0.0.3"});
    ASSERT_TRUE(server.Started());
    CSmtpClient client;
    Configure(client, server.Port(), "127.0.0.3");
    EXPECT_TRUE(client.Send()) << client.GetErrorId();

    ScriptedSmtpServer byName({}, "by-name");
    ASSERT_TRUE(byName.Started());
    CSmtpClient named;
    // localhost goes through the name lookup instead.
    Configure(named, byName.Port(), "localhost");
    EXPECT_TRUE(named.Send()) << named.GetErrorId();
}

TEST(SmtpClient, ServerAddressesThatCannotBeReachedGiveTheirIds)
{
    ScriptedSmtpServer refused({.mode = "refuse"}, "refused");
    ASSERT_TRUE(refused.Started());
    ScriptedSmtpServer full({.mode = "full"}, "full");
    ASSERT_TRUE(full.Started());
    struct Case {
        const char* server;
        int port;
        int id;
    } cases[] = {
        {"1.2.3.4.5", 25, 108},
        {"999.1.1.1", 25, 108},
        {"no-such-host.invalid", 25, 105},
        {"", 25, 105},
        {"127.0.0.1", refused.Port(), 104},
        {"127.0.0.1", full.Port(), 104},
    };
    // Five dotted parts or an octet above 255 give 108 without any lookup, an unresolvable or
    // empty name gives 105, and a refused or unanswered connect gives 104 within the 300 timeout.
    for (const auto& c : cases) {
        CSmtpClient client;
        Configure(client, c.port, c.server);
        client.SetTimeout(300);
        EXPECT_FALSE(client.Send()) << c.server;
        EXPECT_EQ(client.GetErrorId(), c.id) << c.server;
    }
}

// One scripted fault, with the result Send must return and the error id it must leave.
struct ScriptedCase {
    const char* name;
    SmtpScenario scenario;
    bool sent;
    int id;
    // The server keeps the connection open, so it sees the client close it.
    bool clientCloses;
};

// Repeats line count times and ends with last, which builds multi-line replies.
std::string ManyLines(const char* line, int count, const char* last)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text + last;
}

TEST(SmtpClient, EveryServerFaultEndsWithItsErrorIdAndAClosedSocket)
{
    // If only admin@ is refused, the message still goes to second@, so Send returns true with 305
    // kept. A 500 reply to QUIT fails Send even though the message was accepted. A 334 reply to
    // the password is skipped until 235 arrives. Continuation lines beyond the reader's line limit
    // give 402, and an 11000-character line gives 407.
    std::vector<ScriptedCase> cases = {
        {"greeting421", {.replies = {{"greeting", "421 busy\r\n"}}}, false, 401, true},
        {"closeAfterGreeting", {.replies = {{"EHLO", "<close>"}}}, false, 400, false},
        {"ehloRefused", {.replies = {{"EHLO", "500 no\r\n"}}}, false, 301, true},
        {"authRefused", {.replies = {{"AUTH", "504 not here\r\n"}}}, false, 302, true},
        {"loginStepOdd", {.replies = {{"AUTH_USER", "501 what\r\n"}}}, false, 406, true},
        {"badPassword", {.replies = {{"AUTH_PASS", "535 credentials\r\n"}}}, false, 405, true},
        {"passwordOdd", {.replies = {{"AUTH_PASS", "454 later\r\n"}}}, false, 406, true},
        {"passwordSkips334", {.replies = {{"AUTH_PASS", "334 again\r\n235 ok\r\n"}}}, true, 0, false},
        {"mailFromRefused", {.replies = {{"MAIL", "550 no\r\n"}}}, false, 300, true},
        {"recipientRefused", {.replies = {{"RCPT", "550 unknown\r\n"}}}, false, 305, true},
        {"oneRecipientRefused",
         {.recipients = {{"admin@example.test", "550 unknown\r\n"}}},
         true,
         305,
         false},
        {"data554", {.replies = {{"DATA", "554 no data\r\n"}}}, false, 303, true},
        {"bodyRefused", {.replies = {{"BODY", "554 rejected\r\n"}}}, false, 306, true},
        {"quit500", {.replies = {{"QUIT", "500 odd\r\n"}}}, false, 304, false},
        {"overLongLine", {.replies = {{"greeting", "220 " + std::string(11000, 'x') + "\r\n"}}}, false, 407, true},
        {"endlessReply", {.replies = {{"greeting", ManyLines("220-more\r\n", 120, "220 ok\r\n")}}}, false, 402, true},
        {"silentGreeting", {.replies = {{"greeting", "<silent>"}}}, false, 103, true},
        {"silentAfterData", {.replies = {{"DATA", "<silent>"}}}, false, 103, true},
        {"multiLineEverywhere",
         {.replies = {{"greeting", "220-a\r\n220-b\r\n220 c\r\n"},
                      {"EHLO", "250-x\r\n250-SIZE 1000\r\n250 AUTH LOGIN\r\n"},
                      {"AUTH", "334-a\r\n334 VXNlcm5hbWU6\r\n"},
                      {"AUTH_USER", "334-b\r\n334 UGFzc3dvcmQ6\r\n"},
                      {"AUTH_PASS", "235-c\r\n235 fine\r\n"},
                      {"MAIL", "250-a\r\n250 b\r\n"},
                      {"RCPT", "250-a\r\n250 b\r\n"},
                      {"DATA", "354-a\r\n354 b\r\n"},
                      {"BODY", "250-a\r\n250 b\r\n"},
                      {"QUIT", "221-a\r\n221 b\r\n"}}},
         true,
         0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server and folder, named after the case.
        ScriptedSmtpServer server(c.scenario, c.name);
        ASSERT_TRUE(server.Started());
        CSmtpClient client;
        Configure(client, server.Port());
        client.AddRecipient("second@example.test");
        // This 500 timeout is what ends the silent cases with 103.
        client.SetTimeout(500);
        EXPECT_EQ(client.Send(), c.sent);
        EXPECT_EQ(client.GetErrorId(), c.id) << Text(CSmtpClient::GetErrorText(client.GetErrorId()));
        // Only faults where the client gives up mid-dialogue are checked for the client closing
        // the socket.
        if (c.clientCloses) {
            EXPECT_TRUE(server.WaitForLine("CLOSED"));
        }
        // Nothing is retried.
        int connects = 0;
        for (const auto& line : server.Transcript())
            connects += line == "CONNECT";
        EXPECT_EQ(connects, 1);
    }
}

TEST(SmtpClient, MissingFieldsStopTheDialogueAtTheirStep)
{
    struct Case {
        const char* name;
        void (*change)(CSmtpClient&);
        int id;
        const char* lastLine;
    } cases[] = {
        {"login", [](CSmtpClient& c) { c.SetLogin(nullptr); }, 204, "AUTH LOGIN"},
        {"password", [](CSmtpClient& c) { c.SetPassword(nullptr); }, 205, "dXNlcg=="},
        {"sender", [](CSmtpClient& c) { c.SetSenderMail(nullptr); }, 201, "c2VjcmV0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSmtpServer server({}, c.name);
        ASSERT_TRUE(server.Started());
        CSmtpClient client;
        Configure(client, server.Port());
        c.change(client);
        EXPECT_FALSE(client.Send());
        EXPECT_EQ(client.GetErrorId(), c.id);
        ASSERT_TRUE(server.WaitForLine("CLOSED"));
        auto transcript = server.Transcript();
        ASSERT_GE(transcript.size(), 2u);
        // The line before last is checked because the server's CLOSED always ends the transcript;
        // each missing field stops the dialogue right after the line given in lastLine.
        EXPECT_EQ(transcript[transcript.size() - 2], c.lastLine);
    }

    // Built without Configure, so no recipient is ever added.
    ScriptedSmtpServer server({}, "recipients");
    ASSERT_TRUE(server.Started());
    CSmtpClient client;
    client.SetSMTPServer("127.0.0.1", static_cast<unsigned short>(server.Port()));
    client.SetLogin("user");
    client.SetPassword("secret");
    client.SetSenderMail("robot@example.test");
    // A null address is refused with 206 and nothing is added, so Send then finds no recipient and
    // fails with 203.
    EXPECT_FALSE(client.AddRecipient(nullptr, "Nobody"));
    EXPECT_EQ(client.GetErrorId(), 206);
    EXPECT_FALSE(client.Send());
    EXPECT_EQ(client.GetErrorId(), 203);
}

TEST(SmtpClient, AnIdRecordedBeforeTheSendStaysWhenTheMessageGoesOut)
{
    testsupport::SmtpPeer peer;
    ASSERT_TRUE(peer.Started());
    CSmtpClient client;
    Configure(client, peer.Port());
    // A recipient without a mail is refused at once; the message still goes to the others.
    EXPECT_FALSE(client.AddRecipient(nullptr, "Nobody"));
    EXPECT_EQ(client.GetErrorId(), 206);
    ASSERT_TRUE(client.Send());
    EXPECT_EQ(client.GetErrorId(), 206);
    EXPECT_EQ(peer.WaitForMessages(1).size(), 1u);
}

TEST(SmtpClient, MessageWithoutSubjectStillGoesOut)
{
    ScriptedSmtpServer server({});
    ASSERT_TRUE(server.Started());
    CSmtpClient client;
    Configure(client, server.Port());
    client.SetSubject(nullptr);
    EXPECT_TRUE(client.Send());
    // A null subject is only a warning, 202: the Subject line is still written, empty between two
    // spaces.
    EXPECT_EQ(client.GetErrorId(), 202);
    EXPECT_NE(server.Data().find("\r\nSubject:  \r\nMIME-Version: 1.0\r\n"), std::string::npos) << server.Data();
}

TEST(SmtpClient, ErrorIdsHaveTheirTexts)
{
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {0, ""},
        {100, "Unable to initialise winsock2."},
        {101, "Wrong version of the winsock2."},
        {102, "Function send() failed."},
        {103, "Function recv() failed."},
        {104, "Function connect failed."},
        {105, "Functions gethostbyname() or gethostbyaddr() failed."},
        {106, "Invalid winsock2 socket."},
        {107, "Function hostname() failed."},
        {108, "Improper IPv4 address."},
        {200, "Undefined message header."},
        {201, "Undefined from is the mail."},
        {202, "Undefined message subject."},
        {203, "Undefined at least one reciepent."},
        {204, "Undefined user login."},
        {205, "Undefined user password."},
        {206, "Undefined recipent mail."},
        {300, "Server returned error after sending MAIL FROM."},
        {301, "Server returned error after sending EHLO."},
        {302, "Server returned error after sending AUTH LOGIN."},
        {303, "Server returned error after sending DATA."},
        {304, "Server returned error after sending QUIT."},
        {305, "Server returned error after sending RCPT TO."},
        {306, "Error in message body"},
        {400, "Server has closed the connection."},
        {401, "Server is not ready."},
        {402, "Server not responding"},
        {403, "File not exist."},
        {404, "Message is too big."},
        {405, "Bad login or password."},
        {406, "Undefined xyz SMTP response."},
        {407, "Lack of memory."},
        {1, "Undefined error id."},
        {-5, "Undefined error id."},
        {999, "Undefined error id."},
    };
    // Ids with no text, whether 1, negative or past the end of the range, all give the same
    // fallback, and 0 gives empty text.
    for (const auto& c : cases)
        EXPECT_EQ(Text(CSmtpClient::GetErrorText(c.id)), c.text) << c.id;
}

TEST(Base64, EncodesGroupsOfThreeWithPadding)
{
    struct Case {
        std::string input;
        std::string encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"user", "dXNlcg=="},
        {std::string("\x00\xff\xfe", 3), "AP/+"},
        {std::string("\xfb\xff", 2), "+/8="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64Encode(reinterpret_cast<const unsigned char*>(c.input.data()), c.input.size()), c.encoded)
            << c.input;
    // A null buffer with length 0 gives an empty string.
    EXPECT_EQ(Base64Encode(nullptr, 0), "");
    // No line breaks however long the input.
    std::string long_input(300, 'a');
    auto encoded = Base64Encode(reinterpret_cast<const unsigned char*>(long_input.data()), long_input.size());
    // 300 bytes is 100 groups of three, which gives 400 characters; wrapping attachment lines at
    // 72 is left to the client.
    EXPECT_EQ(encoded.size(), 400u);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
}

} // namespace

namespace {

// Feeds one byte at a time and stops at the first status other than More, so bytes after a
// finished reply are never fed.
SmtpReplyReader::Status FeedAll(SmtpReplyReader& reader, const std::string& bytes)
{
    auto status = SmtpReplyReader::Status::More;
    for (char c : bytes) {
        status = reader.Feed(c);
        if (status != SmtpReplyReader::Status::More)
            break;
    }
    return status;
}

// A code shorter than three digits, or one that is not numeric, gives -1 while still ending the
// reply; a bare LF also ends a line, and a lone continuation line leaves the reader at More.
TEST(SmtpReplyReader, RepliesEndAtTheirLastLineAndKeepTheirLimits)
{
    using Status = SmtpReplyReader::Status;
    struct Case {
        std::string bytes;
        Status status;
        int code;
    } cases[] = {
        {"250 ok\r\n", Status::Reply, 250},
        {"250-a\r\n250-b\r\n354 go\r\n", Status::Reply, 354},
        {"250\r\n", Status::Reply, 250},
        {"25\r\n", Status::Reply, -1},
        {"abc def\n", Status::Reply, -1},
        {"250-a\r\n", Status::More, -1},
        {"220 " + std::string(10233, 'x') + "\r\n", Status::Reply, 220},
        {"220 " + std::string(10234, 'x') + "\r\n", Status::LineTooLong, -1},
        {ManyLines("250-x\r\n", 98, "250 last\r\n"), Status::Reply, 250},
        {ManyLines("250-x\r\n", 99, "250 last\r\n"), Status::TooManyLines, -1},
    };
    // The limits: "220 " plus 10233 x's plus CRLF is 10239 bytes and passes, while one byte more
    // gives LineTooLong; 98 continuation lines plus a last line is 99 lines and passes, while one
    // line more gives TooManyLines.
    for (const auto& c : cases) {
        SmtpReplyReader reader;
        reader.Reset();
        EXPECT_EQ(FeedAll(reader, c.bytes), c.status) << c.bytes.substr(0, 40);
        EXPECT_EQ(reader.Code(), c.code) << c.bytes.substr(0, 40);
    }
}

} // namespace
