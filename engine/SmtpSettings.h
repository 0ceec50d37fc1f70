#pragma once
// The mail server account of the whole program, kept in the profile section "Main". The
// password is stored as it is, in plain text, under the value "LastResult".

#include "platform/base/CString.h"

struct SmtpSettings {
    CString server;
    int port = 0;
    CString login;
    CString password;
    CString senderName;
    CString senderMail;

    // Sets the defaults, then reads each value over its default.
    void Load();
    // The result of the last write.
    BOOL Save() const;
};
