/*
 * Sends one mail message over SMTP with AUTH LOGIN: the setters and Add calls fill the client's
 * fields and recipient lists, then Send opens a TCP connection, runs the command dialogue and
 * closes the socket whatever the outcome. Each reply is read byte by byte through replyReader and
 * compared with an awaited code, and one intermediate code may be skipped. Failures record a
 * numeric id in errorId that GetErrorText turns into text, while some refusals only record an id
 * and let the message go on. Attachments are read from disk in batches and sent Base64-encoded as
 * parts of a multipart/mixed body.
 */
#include "engine/SmtpClient.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/Base64.h"
#include "platform/base/CodePages.h"
#include "platform/files/PathResolver.h"
#include "platform/base/Time.h"
#include "platform/net/Sockets.h"

namespace {

constexpr char Boundary[] = "__MESSAGE__ID__54yg6f6h6y456345";
// Attachments together must stay below 5121 KiB.
constexpr unsigned long long AttachmentLimit = 0x500400;
// 54 bytes make one Base64 line of 72 characters.
constexpr std::size_t AttachmentLineBytes = 54;
// About 5 KiB of the file go out per send, so a large file is never held whole.
constexpr std::size_t AttachmentBatchLines = 94;

// A carriage return or line feed inside a header value or an address would start a new
// header line or a new command; they are dropped.
std::string OneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            line += c;
    return line;
}

// A body line that begins with a dot would end the DATA section early; it gets a second dot.
std::string DotStuffed(const std::string& body)
{
    std::string text;
    text.reserve(body.size() + 8);
    // lineStart begins true, so a dot as the very first character is doubled too; "a\n.b" becomes
    // "a\n..b".
    bool lineStart = true;
    for (char c : body) {
        if (lineStart && c == '.')
            text += '.';
        text += c;
        lineStart = c == '\n';
    }
    return text;
}

std::string DateLine()
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    SYSTEMTIME now{};
    GetSystemTime(&now);
    char line[64];
    // The modulo keeps both table indexes in range: month 1 maps to (1+11)%12 = 0, "Jan", and
    // month 12 to 11, "Dec". The fields come from GetSystemTime.
    std::snprintf(line, sizeof line, "Date: %s, %02u %s %04u %02u:%02u:%02u\r\n", days[now.wDayOfWeek % 7],
                  now.wDay, months[(now.wMonth + 11) % 12], now.wYear, now.wHour, now.wMinute, now.wSecond);
    return line;
}

std::string RecipientList(const char* label, const auto& list)
{
    std::string line = label;
    bool first = true;
    for (const auto& recipient : list) {
        if (!first)
            line += ',';
        first = false;
        // Each entry is written as name<mail> with no space between, and entries are joined by a
        // bare comma; a recipient added without a name yields just <mail>.
        line += OneLine(recipient.name) + "<" + OneLine(recipient.mail) + ">";
    }
    return line + "\r\n";
}

std::string FileNameOf(const std::string& path)
{
    // Only the backslash counts as a separator: "C:\dir\a.txt" gives "a.txt", and a path without
    // one is returned whole.
    auto slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CSmtpClient::CSmtpClient()
    : connection(INVALID_SOCKET)
{
    WSADATA data;
    // Winsock 2.2 is requested. A failed start records 100, and a different negotiated version
    // records 101 and undoes the start. Only when both checks pass does socketsStarted become
    // true, which Send requires and the destructor uses to decide on WSACleanup.
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        errorId = 100;
        return;
    }
    if (data.wVersion != MAKEWORD(2, 2)) {
        errorId = 101;
        WSACleanup();
        return;
    }
    socketsStarted = true;
}

CSmtpClient::~CSmtpClient()
{
    if (connection != INVALID_SOCKET)
        closesocket(connection);
    if (socketsStarted)
        WSACleanup();
}

bool CSmtpClient::SetText(OptionalText& field, const char* value)
{
    try {
        // A null value unsets the field, so the dialogue treats it as never given (an unset login
        // gives 204). An allocation failure also leaves the field unset and records 407.
        if (!value) {
            field = OptionalText{};
            return true;
        }
        field.text.assign(value);
        field.set = true;
        return true;
    } catch (const std::bad_alloc&) {
        field = OptionalText{};
        errorId = 407;
        return false;
    }
}

void CSmtpClient::SetSMTPServer(const char* serverName, unsigned short serverPort)
{
    // The port is stored even if copying the name fails; 0 means the port is looked up when
    // connecting.
    port = serverPort;
    SetText(server, serverName);
}

void CSmtpClient::SetLogin(const char* value) { SetText(login, value); }
void CSmtpClient::SetPassword(const char* value) { SetText(password, value); }
void CSmtpClient::SetSenderName(const char* value) { SetText(senderName, value); }
void CSmtpClient::SetSenderMail(const char* value) { SetText(senderMail, value); }
void CSmtpClient::SetReplyTo(const char* value) { SetText(replyTo, value); }
void CSmtpClient::SetSubject(const char* value) { SetText(subject, value); }
void CSmtpClient::SetMessageBody(const char* value) { SetText(messageBody, value); }
void CSmtpClient::SetXMailer(const char* value) { SetText(xMailer, value); }
void CSmtpClient::SetXPriority(int value) { priority = value; }
void CSmtpClient::SetTimeout(DWORD milliseconds) { timeoutMs = milliseconds; }

bool CSmtpClient::AddTo(std::vector<Recipient>& list, const char* mail, const char* name)
{
    // A null mail is refused with 206, while a null name is stored as an empty string.
    if (!mail) {
        errorId = 206;
        return false;
    }
    try {
        list.push_back(Recipient{name ? name : "", mail});
        return true;
    } catch (const std::bad_alloc&) {
        errorId = 407;
        return false;
    }
}

bool CSmtpClient::AddRecipient(const char* mail, const char* name) { return AddTo(toList, mail, name); }
bool CSmtpClient::AddCcRecipient(const char* mail, const char* name) { return AddTo(ccList, mail, name); }
bool CSmtpClient::AddBccRecipient(const char* mail, const char* name) { return AddTo(bccList, mail, name); }

bool CSmtpClient::AddAttachment(const char* path)
{
    // A null path is refused without recording an error id.
    if (!path)
        return false;
    try {
        attachments.emplace_back(path);
        return true;
    } catch (const std::bad_alloc&) {
        errorId = 407;
        return false;
    }
}

bool CSmtpClient::Send()
{
    if (!socketsStarted)
        return false;
    // An id recorded before (a refused recipient or setter) stays unless the dialogue sets another.
    bool sent;
    try {
        // Allocation failures thrown while building strings anywhere in the dialogue land here and
        // become 407.
        sent = RunDialogue();
    } catch (const std::bad_alloc&) {
        errorId = 407;
        sent = false;
    }
    // The connection ends with the dialogue, whatever its outcome.
    if (connection != INVALID_SOCKET) {
        // Resetting to INVALID_SOCKET lets the next Send open a fresh connection and keeps the
        // destructor from closing the socket a second time.
        closesocket(connection);
        connection = INVALID_SOCKET;
    }
    return sent;
}

bool CSmtpClient::ConnectRemoteServer()
{
    if (!server.set || server.text.empty()) {
        errorId = 105;
        return false;
    }
    in_addr address{};
    const char* name = server.text.c_str();
    if ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) {
        hostent* host = gethostbyname(name);
        if (!host || !host->h_addr_list || !host->h_addr_list[0]) {
            errorId = 105;
            return false;
        }
        std::memcpy(&address.s_addr, host->h_addr_list[0], sizeof address.s_addr);
    } else {
        // A dotted address is connected as it is; it needs no name behind it.
        address.s_addr = inet_addr(name);
        if (address.s_addr == INADDR_NONE) {
            errorId = 108;
            return false;
        }
    }
    USHORT portNumber = port;
    // Port 0 asks the services database for "mail" and falls back to 25. s_port is in network
    // order, hence the ntohs before htons is applied again below.
    if (portNumber == 0) {
        servent* service = getservbyname("mail", nullptr);
        portNumber = service ? ntohs(static_cast<USHORT>(service->s_port)) : 25;
    }
    connection = socket(AF_INET, SOCK_STREAM, 0);
    if (connection == INVALID_SOCKET) {
        errorId = 106;
        return false;
    }
    DWORD timeout = timeoutMs;
    // Both timeouts use timeoutMs, so a nonzero value bounds each blocking recv and send. A
    // timeout then surfaces as a failure, with id 103 or 102.
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(portNumber);
    target.sin_addr = address;
    if (connect(connection, reinterpret_cast<const sockaddr*>(&target), sizeof target) == SOCKET_ERROR) {
        errorId = 104;
        return false;
    }
    return true;
}

bool CSmtpClient::SendData(const std::string& text)
{
    std::size_t done = 0;
    // send may accept fewer bytes than offered, so done advances by the count actually taken. A
    // 25000-byte text goes out in calls of at most 10240, 10240 and 4520 bytes.
    while (done < text.size()) {
        // Large texts go out in pieces no bigger than the send buffer of the dialogue.
        int piece = static_cast<int>(std::min<std::size_t>(text.size() - done, 10240));
        int sent = send(connection, text.data() + done, piece, 0);
        if (sent == SOCKET_ERROR || sent <= 0) {
            errorId = 102;
            return false;
        }
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

bool CSmtpClient::ReceiveData()
{
    for (;;) {
        char c;
        // One byte per recv, so nothing beyond the current reply is taken from the socket. A
        // return of 0 means the server closed (400); SOCKET_ERROR, which a receive timeout also
        // produces, records 103.
        int got = recv(connection, &c, 1, 0);
        if (got == SOCKET_ERROR) {
            errorId = 103;
            return false;
        }
        if (got == 0) {
            errorId = 400;
            return false;
        }
        // Feed answers More until a whole reply has been read. Its two failure states map to 407
        // for an overlong line and 402 for too many lines.
        switch (replyReader.Feed(c)) {
        case SmtpReplyReader::Status::More:
            break;
        case SmtpReplyReader::Status::Reply:
            return true;
        case SmtpReplyReader::Status::LineTooLong:
            errorId = 407;
            return false;
        case SmtpReplyReader::Status::TooManyLines:
            errorId = 402;
            return false;
        }
    }
}

CSmtpClient::Reply CSmtpClient::Expect(int awaited, int skipped, int* otherCode)
{
    // The reader is reset once per call, and the line-count check before each read ends the wait
    // with 402 when Lines() reaches ReplyLineLimit.
    replyReader.Reset();
    for (;;) {
        if (replyReader.Lines() >= SmtpReplyReader::ReplyLineLimit) {
            errorId = 402;
            return Reply::Failed;
        }
        if (!ReceiveData())
            return Reply::Failed;
        int code = replyReader.Code();
        if (code == awaited)
            return Reply::Awaited;
        // A skipped value of 0 means none. Otherwise a matching reply is passed over and the next
        // one is read: AUTH LOGIN awaits 334 but lets a 250 pass.
        if (skipped != 0 && code == skipped)
            continue;
        // The code is reported only for an unexpected reply; the authentication step uses it to
        // tell 535 from the other codes.
        if (otherCode)
            *otherCode = code;
        return Reply::Other;
    }
}

// Sends one command and waits for its reply. Only a reply with another code records errorOnOther,
// while send or receive failures keep the id they set.
bool CSmtpClient::Command(const std::string& text, int awaited, int skipped, int errorOnOther)
{
    if (!SendData(text))
        return false;
    Reply reply = Expect(awaited, skipped);
    if (reply == Reply::Other)
        errorId = errorOnOther;
    return reply == Reply::Awaited;
}

bool CSmtpClient::RunDialogue()
{
    char name[256] = {};
    // If gethostname fails or yields an empty name, "domain" is used in EHLO.
    localHostName = gethostname(name, static_cast<int>(sizeof name)) == 0 && name[0] ? name : "domain";

    if (!ConnectRemoteServer())
        return false;
    // The server must greet with 220. Another code records 401, and a read failure keeps its own
    // id.
    Reply greeting = Expect(220, 0);
    if (greeting != Reply::Awaited) {
        if (greeting == Reply::Other)
            errorId = 401;
        return false;
    }
    if (!Command("EHLO " + OneLine(localHostName) + "\r\n", 250, 0, 301))
        return false;
    // AUTH LOGIN is always attempted, and an unset login or password is detected only after it has
    // been accepted. Each value then goes out Base64-encoded on its own line.
    if (!Command("AUTH LOGIN\r\n", 334, 250, 302))
        return false;
    if (!login.set) {
        errorId = 204;
        return false;
    }
    const auto* loginBytes = reinterpret_cast<const unsigned char*>(login.text.data());
    if (!Command(Base64Encode(loginBytes, login.text.size()) + "\r\n", 334, 0, 406))
        return false;
    if (!password.set) {
        errorId = 205;
        return false;
    }
    const auto* passwordBytes = reinterpret_cast<const unsigned char*>(password.text.data());
    if (!SendData(Base64Encode(passwordBytes, password.text.size()) + "\r\n"))
        return false;
    int authCode = 0;
    // After the password, 235 means success and a 334 is skipped. A 535 records 405 (bad login or
    // password), and any other code records 406.
    Reply authReply = Expect(235, 334, &authCode);
    if (authReply != Reply::Awaited) {
        if (authReply == Reply::Other)
            errorId = authCode == 535 ? 405 : 406;
        return false;
    }
    if (!senderMail.set) {
        errorId = 201;
        return false;
    }
    if (!Command("MAIL FROM:<" + OneLine(senderMail.text) + ">\r\n", 250, 0, 300))
        return false;

    // A refused To recipient records 305 but the loop goes on. At least one must be accepted; with
    // none, the id is 203 when the list is empty and 305 otherwise.
    int accepted = 0;
    for (const auto& recipient : toList) {
        if (!SendData("RCPT TO:<" + OneLine(recipient.mail) + ">\r\n"))
            return false;
        Reply reply = Expect(250, 0);
        if (reply == Reply::Failed)
            return false;
        if (reply == Reply::Awaited)
            ++accepted;
        else
            errorId = 305;
    }
    if (accepted == 0) {
        errorId = toList.empty() ? 203 : 305;
        return false;
    }
    // Cc and Bcc addresses enter the envelope the same way, but their refusals only record 305 and
    // never stop the message.
    for (const auto* list : {&ccList, &bccList}) {
        for (const auto& recipient : *list) {
            if (!SendData("RCPT TO:<" + OneLine(recipient.mail) + ">\r\n"))
                return false;
            Reply reply = Expect(250, 0);
            if (reply == Reply::Failed)
                return false;
            if (reply == Reply::Other)
                errorId = 305;
        }
    }
    // DATA awaits 354 and skips a 250; another code records 303.
    if (!Command("DATA\r\n", 354, 250, 303))
        return false;

    std::string header;
    // FormatHeader fails when the sender or the To list is missing, or when memory runs out; each
    // case records 200 here.
    if (!FormatHeader(header)) {
        errorId = 200;
        return false;
    }
    if (!SendData(header))
        return false;
    // An unset body is empty text, so only the CRLF goes out.
    if (!SendData(DotStuffed(messageBody.text) + "\r\n"))
        return false;
    // The closing boundary is written only when there are attachments, matching the multipart
    // header that FormatHeader writes in the same case.
    if (!attachments.empty()) {
        if (!SendAttachments())
            return false;
        if (!SendData(std::string("\r\n--") + Boundary + "--\r\n"))
            return false;
    }
    // The lone dot line ends DATA and must bring 250 (306 otherwise); QUIT must then bring 221
    // (304 otherwise).
    if (!Command("\r\n.\r\n", 250, 0, 306))
        return false;
    return Command("QUIT\r\n", 221, 0, 304);
}

bool CSmtpClient::FormatHeader(std::string& header)
{
    if (!senderMail.set || toList.empty())
        return false;
    try {
        header = DateLine();
        header += "From: ";
        if (senderName.set)
            header += OneLine(senderName.text);
        header += " <" + OneLine(senderMail.text) + ">\r\n";
        if (xMailer.set)
            header += "X-Mailer: " + OneLine(xMailer.text) + "\r\n";
        if (replyTo.set)
            header += "Reply-To: " + OneLine(replyTo.text) + "\r\n";
        // Only 2 and 4 map to High and Low; every other value, the default included, writes
        // priority 3.
        if (priority == 2)
            header += "X-Priority: 2 (High)\r\n";
        else if (priority == 4)
            header += "X-Priority: 4 (Low)\r\n";
        else
            header += "X-Priority: 3 (Normal)\r\n";
        header += RecipientList("To: ", toList);
        if (!ccList.empty())
            header += RecipientList("Cc: ", ccList);
        // Blind copies get the message through the envelope only; a header would show them to all.
        if (subject.set) {
            header += "Subject: " + OneLine(subject.text) + "\r\n";
        } else {
            // A missing subject still sends an empty Subject line, but 202 is recorded and stays
            // unless a later step records another id.
            header += "Subject:  \r\n";
            errorId = 202;
        }
        header += "MIME-Version: 1.0\r\n";
        // With attachments, the header declares multipart/mixed and opens the first part at once,
        // so the Content-type lines below and the body become that first, plain-text part.
        if (!attachments.empty()) {
            header += std::string("Content-Type: multipart/mixed; boundary=\"") + Boundary + "\"\r\n";
            header += std::string("\r\n--") + Boundary + "\r\n";
        }
        header += "Content-type: text/plain; charset=US-ASCII\r\n";
        header += "Content-Transfer-Encoding: 7bit\r\n\r\n";
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSmtpClient::SendAttachments()
{
    unsigned long long totalSize = 0;
    for (const auto& path : attachments) {
        // The path is converted from the ANSI code page to UTF-16 and resolved to a host path
        // before fopen. A path that cannot be resolved or opened counts as a missing file.
        std::u16string widePath = platform::MultiByteToWide(path, CP_ACP);
        auto hostPath = platform::ResolvePath(widePath.c_str());
        std::FILE* file = hostPath ? std::fopen(hostPath->c_str(), "rb") : nullptr;
        if (!file) {
            // A missing file ends the attachments; the message still goes out.
            errorId = 403;
            return true;
        }
        // totalSize is carried across files, so the limit covers all the attachments together.
        bool sent = SendAttachment(file, FileNameOf(path), totalSize);
        std::fclose(file);
        if (!sent)
            return false;
    }
    return true;
}

bool CSmtpClient::SendAttachment(std::FILE* file, const std::string& fileName, unsigned long long& totalSize)
{
    unsigned char chunk[AttachmentLineBytes * AttachmentBatchLines];
    unsigned long long size = 0;
    // The first pass reads the whole file through chunk only to count its size, and the rewind
    // below prepares the encoding pass.
    while (std::size_t got = std::fread(chunk, 1, sizeof chunk, file))
        size += got;
    // The part is only written for a file that fits, so a skipped file leaves no empty part.
    if (totalSize + size >= AttachmentLimit) {
        errorId = 404;
        return true;
    }
    totalSize += size;
    std::rewind(file);

    std::string name = OneLine(fileName);
    std::string part = std::string("--") + Boundary + "\r\n";
    part += "Content-Type: application/x-msdownload; name=\"" + name + "\"\r\n";
    part += "Content-Transfer-Encoding: base64\r\n";
    part += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
    if (!SendData(part))
        return false;
    std::string batch;
    while (std::size_t got = std::fread(chunk, 1, sizeof chunk, file)) {
        batch.clear();
        // Each 54-byte slice becomes one 72-character line, and the last slice may be shorter.
        // With got = 100, the slices are 54 and 46 bytes, giving lines of 72 and 64 characters.
        for (std::size_t offset = 0; offset < got; offset += AttachmentLineBytes)
            batch += Base64Encode(chunk + offset, std::min(AttachmentLineBytes, got - offset)) + "\r\n";
        if (!SendData(batch))
            return false;
    }
    return true;
}

const WCHAR* CSmtpClient::GetErrorText(int id)
{
    // Id 0 maps to an empty string, and any unlisted id maps to the generic "Undefined error id."
    // text.
    switch (id) {
    case 0: return u"";
    case 100: return u"Unable to initialise winsock2.";
    case 101: return u"Wrong version of the winsock2.";
    case 102: return u"Function send() failed.";
    case 103: return u"Function recv() failed.";
    case 104: return u"Function connect failed.";
    case 105: return u"Functions gethostbyname() or gethostbyaddr() failed.";
    case 106: return u"Invalid winsock2 socket.";
    case 107: return u"Function hostname() failed.";
    case 108: return u"Improper IPv4 address.";
    case 200: return u"Undefined message header.";
    case 201: return u"Undefined from is the mail.";
    case 202: return u"Undefined message subject.";
    case 203: return u"Undefined at least one reciepent.";
    case 204: return u"Undefined user login.";
    case 205: return u"Undefined user password.";
    case 206: return u"Undefined recipent mail.";
    case 300: return u"Server returned error after sending MAIL FROM.";
    case 301: return u"Server returned error after sending EHLO.";
    case 302: return u"Server returned error after sending AUTH LOGIN.";
    case 303: return u"Server returned error after sending DATA.";
    case 304: return u"Server returned error after sending QUIT.";
    case 305: return u"Server returned error after sending RCPT TO.";
    case 306: return u"Error in message body";
    case 400: return u"Server has closed the connection.";
    case 401: return u"Server is not ready.";
    case 402: return u"Server not responding";
    case 403: return u"File not exist.";
    case 404: return u"Message is too big.";
    case 405: return u"Bad login or password.";
    case 406: return u"Undefined xyz SMTP response.";
    case 407: return u"Lack of memory.";
    default: return u"Undefined error id.";
    }
}
