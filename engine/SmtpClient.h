#pragma once
// One plain-text message sent with AUTH LOGIN over a blocking TCP connection, optionally with
// Base64 file attachments in a multipart body. All protocol text is 8-bit: callers convert
// their wide texts to the ANSI code page first. A failure is a numeric error id kept in the
// object; GetErrorText turns it into words.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/SmtpReplyReader.h"
#include "platform/base/WinTypes.h"

class CSmtpClient {
public:
    CSmtpClient();
    virtual ~CSmtpClient();
    CSmtpClient(const CSmtpClient&) = delete;
    CSmtpClient& operator=(const CSmtpClient&) = delete;

    // Port 0 means the port of the "mail" service, else 25.
    void SetSMTPServer(const char* server, unsigned short port);
    void SetLogin(const char* login);
    void SetPassword(const char* password);
    void SetSenderName(const char* name);
    void SetSenderMail(const char* mail);
    void SetReplyTo(const char* address);
    void SetSubject(const char* subject);
    void SetMessageBody(const char* body);
    void SetXMailer(const char* mailer);
    // 2 high, 3 normal, 4 low.
    void SetXPriority(int priority);
    // How long connect, each send and each wait for a reply may take (60 s by default), so a
    // silent server never holds a run.
    void SetTimeout(DWORD milliseconds);

    // False with 206 when the mail is null; a null name is an empty name.
    bool AddRecipient(const char* mail, const char* name = nullptr);
    bool AddCcRecipient(const char* mail, const char* name = nullptr);
    bool AddBccRecipient(const char* mail, const char* name = nullptr);
    // A file path in the ANSI code page; its name in the mail is the text after the last '\'.
    bool AddAttachment(const char* path);

    // Runs the whole dialogue once; on false GetErrorId tells why. Some errors (202, 305 for a
    // part of the recipients, 403, 404) are recorded while the message still goes out.
    bool Send();
    int GetErrorId() const { return errorId; }
    static const WCHAR* GetErrorText(int id);

private:
    struct Recipient {
        std::string name;
        std::string mail;
    };
    // An 8-bit text that is null until it is set.
    struct OptionalText {
        bool set = false;
        std::string text;
    };
    enum class Reply { Awaited, Other, Failed };

    bool SetText(OptionalText& field, const char* value);
    bool AddTo(std::vector<Recipient>& list, const char* mail, const char* name);
    bool RunDialogue();
    bool ConnectRemoteServer();
    bool SendData(const std::string& text);
    // Reads the next whole reply into replyReader.
    bool ReceiveData();
    Reply Expect(int awaited, int skipped, int* otherCode = nullptr);
    bool Command(const std::string& text, int awaited, int skipped, int errorOnOther);
    bool FormatHeader(std::string& header);
    bool SendAttachments();
    bool SendAttachment(std::FILE* file, const std::string& fileName, unsigned long long& totalSize);

    int errorId = 0;
    std::string localHostName;
    OptionalText senderMail, senderName, subject, messageBody, xMailer, replyTo, login, password, server;
    unsigned short port = 0;
    int priority = 3;
    DWORD timeoutMs = 60'000;
    bool socketsStarted = false;
    UINT_PTR connection; // the SOCKET of the dialogue, INVALID_SOCKET outside it
    SmtpReplyReader replyReader;
    std::vector<Recipient> toList, ccList, bccList;
    std::vector<std::string> attachments;
};
