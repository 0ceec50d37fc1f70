/*
 * Loads the mail account from the profile section Main and saves it back, one profile value per
 * field, with placeholder defaults for values never stored.
 */
#include "engine/SmtpSettings.h"

#include "platform/registry/Profile.h"

namespace {
constexpr const WCHAR* Section = u"Main";
}

void SmtpSettings::Load()
{
    // Placeholders the user replaces in the mail settings dialog; they name no real host.
    server = u"smtp.example.invalid";
    port = 25;
    login = u"user";
    password = u"^^^^^^";
    senderName = u"Type name here";
    senderMail = u"backup@example.invalid";

    // Each read passes the default just set as its fallback, so a value missing from the profile
    // keeps its placeholder.
    server = platform::GetProfileStringW(Section, u"MailServer", server);
    port = static_cast<int>(platform::GetProfileIntW(Section, u"MailPort", port));
    senderName = platform::GetProfileStringW(Section, u"SenderName", senderName);
    senderMail = platform::GetProfileStringW(Section, u"SenderMail", senderMail);
    // Login and password are kept under the value names LastSearch and LastResult, and Save writes
    // them under the same names.
    login = platform::GetProfileStringW(Section, u"LastSearch", login);
    password = platform::GetProfileStringW(Section, u"LastResult", password);
}

BOOL SmtpSettings::Save() const
{
    platform::WriteProfileStringW(Section, u"MailServer", server);
    platform::WriteProfileIntW(Section, u"MailPort", port);
    platform::WriteProfileStringW(Section, u"SenderName", senderName);
    platform::WriteProfileStringW(Section, u"SenderMail", senderMail);
    platform::WriteProfileStringW(Section, u"LastSearch", login);
    // Only this last write's result is returned; a failure of any earlier write is not reported.
    return platform::WriteProfileStringW(Section, u"LastResult", password);
}
