/*
 * Sends one message through the SMTP client. The stored settings are loaded first, and nothing is
 * sent when the server is missing or the port is unusable. Every setting and text is converted to
 * the system ANSI code page before it reaches the client.
 */
#include "engine/MailNotification.h"

#include <string>

#include "engine/SmtpClient.h"
#include "engine/SmtpSettings.h"
#include "logsink/LogSink.h"
#include "platform/base/CodePages.h"
#include "platform/base/Utf.h"

namespace {
// A null text becomes an empty string, so every setter below gets a valid pointer.
std::string Ansi(LPCWSTR text)
{
    return text ? platform::WideToMultiByte(std::u16string_view(text, platform::WideLength(text)), CP_ACP)
                : std::string();
}
} // namespace

void SendMailNotification(LPCWSTR recipient, LPCWSTR subject, LPCWSTR body)
{
    SmtpSettings settings;
    settings.Load();
    // A port outside 16 bits (stored before the settings dialog refused one) would wrap to another.
    if (settings.server.IsEmpty() || settings.port <= 0 || settings.port > 65535) {
        LogPrint(u"  Send mail message to '%s' failed - SMTP is not specified", recipient);
        return;
    }

    CSmtpClient client;
    // Each temporary string from Ansi lasts only until its statement ends, so each pointer is
    // valid only during its own call.
    client.SetSMTPServer(Ansi(settings.server).c_str(), static_cast<unsigned short>(settings.port));
    client.SetLogin(Ansi(settings.login).c_str());
    client.SetPassword(Ansi(settings.password).c_str());
    client.SetSenderName(Ansi(settings.senderName).c_str());
    client.SetSenderMail(Ansi(settings.senderMail).c_str());
    // Replies go back to the sender's own address.
    client.SetReplyTo(Ansi(settings.senderMail).c_str());
    client.SetSubject(Ansi(subject).c_str());
    client.AddRecipient(Ansi(recipient).c_str());
    client.SetMessageBody(Ansi(body).c_str());
    // X-Priority 3 is the normal priority.
    client.SetXPriority(3);
    client.SetXMailer("Brimvale backup service");

    if (client.Send())
        LogPrint(u"  Send mail message to '%s'", recipient);
    else
        LogPrint(u"  Warning: Send mail to '%s' failed - '%s'", recipient, CSmtpClient::GetErrorText(client.GetErrorId()));
}
