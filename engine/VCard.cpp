/*
 * Converts one mail-client contact to and from vCard 2.1 text. Writing walks the property tables,
 * reading each value through a member-pointer getter and sending it through VCardFile, which picks
 * quoted-printable when needed and converts to the ANSI code page. Reading goes the other way:
 * TextLineSplitter turns bytes into trimmed lines, ParseLines splits them into keys and decoded
 * values, and ApplyVCardLines finds each table tag with FindTag and calls the matching setter.
 * Afterwards it reports the lines no lookup marked used. The same tables drive both directions, so
 * a tag's text must match exactly what FindTag compares.
 */
#include "engine/VCard.h"

#include <cstdio>
#include <string>

#include "engine/OutlookContacts.h"
#include "logsink/LogSink.h"
#include "platform/base/CodePages.h"
#include "platform/base/HexDigits.h"
#include "platform/com/OutlookApplication.h"
#include "platform/files/Files.h"

namespace {

// The single-value properties in file order: tag, getter, setter.
struct TextTag {
    // Tag text as written, ending in ':'; VCardFile::Property inserts the encoding parameter
    // before that last character, and FindTag drops it to get the key. Getter and setter are
    // member pointers, so one table serves both WriteContactLines and ApplyVCardLines.
    const WCHAR* tag;
    _bstr_t (Outlook::_ContactItem::*get)();
    void (Outlook::_ContactItem::*put)(const _bstr_t&);
};

#define BRIMVALE_TAG(text, Name) {text, &Outlook::_ContactItem::Get##Name, &Outlook::_ContactItem::Put##Name}
// The order here is the order the lines are written. On reading each tag is matched whole and
// case-sensitively, so a card with the same property but its parameters in another order
// ("TEL;VOICE;WORK") is reported as unknown.
const TextTag singleValueTags[] = {
    BRIMVALE_TAG(u"ORG:", CompanyName),
    BRIMVALE_TAG(u"TITLE:", JobTitle),
    BRIMVALE_TAG(u"ROLE:", Profession),
    BRIMVALE_TAG(u"TEL;WORK;VOICE:", BusinessTelephoneNumber),
    BRIMVALE_TAG(u"TEL;WORK2;VOICE:", Business2TelephoneNumber),
    BRIMVALE_TAG(u"TEL;HOME;VOICE:", HomeTelephoneNumber),
    BRIMVALE_TAG(u"TEL;HOME:", Home2TelephoneNumber),
    BRIMVALE_TAG(u"TEL;PREF:", PrimaryTelephoneNumber),
    BRIMVALE_TAG(u"TEL;CELL;VOICE:", MobileTelephoneNumber),
    BRIMVALE_TAG(u"TEL;CAR;VOICE:", CarTelephoneNumber),
    BRIMVALE_TAG(u"TEL;WORK;FAX:", BusinessFaxNumber),
    BRIMVALE_TAG(u"TEL;HOME;FAX:", HomeFaxNumber),
    BRIMVALE_TAG(u"TEL;PAGER;VOICE:", PagerNumber),
    BRIMVALE_TAG(u"URL;WORK:", WebPage),
    BRIMVALE_TAG(u"EMAIL;PREF;INTERNET:", Email1Address),
    BRIMVALE_TAG(u"EMAIL;SEC;INTERNET:", Email2Address),
    BRIMVALE_TAG(u"EMAIL;THIRD;INTERNET:", Email3Address),
};
// Written after the addresses; read the same way as singleValueTags.
const TextTag personalTags[] = {
    BRIMVALE_TAG(u"SPOUSE:", Spouse),
    BRIMVALE_TAG(u"CHILDREN:", Children),
    BRIMVALE_TAG(u"NICKNAME:", NickName),
    BRIMVALE_TAG(u"HOBBY:", Hobby),
    BRIMVALE_TAG(u"LANG:", Language),
};
#undef BRIMVALE_TAG

// The address parts in the order of an "ADR" value; null is the part the home address leaves empty.
using PartGetter = _bstr_t (Outlook::_ContactItem::*)();
using PartSetter = void (Outlook::_ContactItem::*)(const _bstr_t&);
#define BRIMVALE_PART(Name) {&Outlook::_ContactItem::Get##Name, &Outlook::_ContactItem::Put##Name}
struct AddressPart {
    PartGetter get;
    PartSetter put;
};
// Index 1 of the work address holds the office location, in the extended-address slot of an ADR
// value; the home and other tables leave that slot null, so it is written empty and ignored on
// reading.
const AddressPart workAddress[7] = {
    BRIMVALE_PART(BusinessAddressPostOfficeBox), BRIMVALE_PART(OfficeLocation),
    BRIMVALE_PART(BusinessAddressStreet),        BRIMVALE_PART(BusinessAddressCity),
    BRIMVALE_PART(BusinessAddressState),         BRIMVALE_PART(BusinessAddressPostalCode),
    BRIMVALE_PART(BusinessAddressCountry),
};
const AddressPart homeAddress[7] = {
    BRIMVALE_PART(HomeAddressPostOfficeBox), {nullptr, nullptr},
    BRIMVALE_PART(HomeAddressStreet),        BRIMVALE_PART(HomeAddressCity),
    BRIMVALE_PART(HomeAddressState),         BRIMVALE_PART(HomeAddressPostalCode),
    BRIMVALE_PART(HomeAddressCountry),
};
const AddressPart otherAddress[7] = {
    BRIMVALE_PART(OtherAddressPostOfficeBox), {nullptr, nullptr},
    BRIMVALE_PART(OtherAddressStreet),        BRIMVALE_PART(OtherAddressCity),
    BRIMVALE_PART(OtherAddressState),         BRIMVALE_PART(OtherAddressPostalCode),
    BRIMVALE_PART(OtherAddressCountry),
};
#undef BRIMVALE_PART

// WriteDate treats this and 0 as no date and writes no line.
constexpr double NoDate = 949998.0; // the object model's "none": 1 January 4501
// ParseLines matches this case-insensitively and also accepts the bare "QUOTED-PRINTABLE"
// parameter.
const WCHAR QuotedPrintableParam[] = u"ENCODING=QUOTED-PRINTABLE";

CString Text(const _bstr_t& value)
{
    return CString(static_cast<const WCHAR*>(value), static_cast<int>(value.length()));
}

// Space plus 0x09 to 0x0D (tab through carriage return).
bool IsBlank(WCHAR ch) { return ch == u' ' || (ch >= 0x09 && ch <= 0x0D); }

// A value the reader would not get back from a plain line: a line break or another control
// character would split or change the line, and the reader trims trailing blanks.
bool NeedsQuotedPrintable(const CString& value)
{
    for (int i = 0; i < value.GetLength(); ++i)
        if (value[i] < 0x20 || value[i] == 0x7F)
            return true;
    // For blanks only the last character matters, since an inner space survives trimming. Tab and
    // the other blanks are below 0x20 and already caught by the loop, so in effect this catches a
    // trailing space.
    return !value.IsEmpty() && IsBlank(value[value.GetLength() - 1]);
}

CString EncodeQuotedPrintable(const CString& value)
{
    CString out;
    const int length = value.GetLength();
    for (int i = 0; i < length; ++i) {
        WCHAR ch = value[i];
        // Escapes '=' so the reader cannot take it for an escape, every control character, and a
        // final space; an inner space and any character above 0x7F stay literal. Example: "a b "
        // becomes "a b=20", and x, line feed, y becomes "x=0Ay".
        if (ch == u'=' || ch < 0x20 || ch == 0x7F || (i == length - 1 && ch == u' '))
            out.AppendFormat(u"=%02X", static_cast<unsigned>(ch));
        else
            out += ch;
    }
    return out;
}

// "=XX" is a byte of the ANSI code page; a "=" that starts no such pair stays as it is.
CString DecodeQuotedPrintable(const CString& value)
{
    CString out;
    const int length = value.GetLength();
    for (int i = 0; i < length; ++i) {
        WCHAR ch = value[i];
        // Both hex digits must exist: i + 2 < length keeps value[i + 2] in range, so a '=' among
        // the last two characters is copied as it is. Example: "a=3Db" gives "a=b", "a=3" stays
        // "a=3", "=ZZ" stays "=ZZ".
        int high = ch == u'=' && i + 2 < length ? platform::HexDigitValue(value[i + 1]) : -1;
        int low = high >= 0 ? platform::HexDigitValue(value[i + 2]) : -1;
        if (high < 0 || low < 0) {
            out += ch;
            continue;
        }
        const char byte = static_cast<char>(high * 16 + low);
        // Each byte is converted on its own, so the pair's value is read as a single-byte
        // character of that code page.
        out += platform::MultiByteToWide(std::string_view(&byte, 1), CP_ACP).c_str();
        i += 2;
    }
    return out;
}

// Writes one card's lines to an open stream it neither owns nor closes; write failures are
// recorded in failed rather than raised.
class VCardFile {
public:
    explicit VCardFile(FILE* file) : file(file) { }
    // One line "tag" + value; quoted-printable when the value needs it.
    void Property(const WCHAR* tag, const CString& value)
    {
        CString line(tag);
        if (NeedsQuotedPrintable(value)) {
            // The tag ends in ':', so the parameter goes in front of it: "ORG:" becomes
            // "ORG;ENCODING=QUOTED-PRINTABLE:".
            line.Insert(line.GetLength() - 1, CString(u";") + QuotedPrintableParam);
            line += EncodeQuotedPrintable(value);
        } else {
            line += value;
        }
        Raw(line);
    }
    void Raw(const CString& line)
    {
        // Each line goes out in the ANSI code page; the stream is opened in text mode, so the line
        // feed appended here is written as CR LF.
        std::string bytes = platform::WideToMultiByte(line.Text(), CP_ACP);
        bytes += '\n';
        // A short write only sets the flag; WriteContactVCard checks it after closing and removes
        // the file.
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            failed = true;
    }

    FILE* file;
    bool failed = false;
};

// Removes up to times copies of ch from the end, stopping early at another character or an empty
// text.
void RemoveTrailing(CString& text, WCHAR ch, int times)
{
    for (int i = 0; i < times && !text.IsEmpty() && text[text.GetLength() - 1] == ch; ++i)
        text.Delete(text.GetLength() - 1);
}

// A structured value (name, address): its parts joined by ';', with a ';' inside a part written
// as "\;" (vCard 2.1 escapes nothing else, so a '\' stands as it is); empty parts at the end are
// left out.
CString JoinParts(const std::vector<CString>& parts)
{
    // Dropping empty trailing parts first means a name with only a last name comes out as "Doe",
    // not "Doe;;;;". SplitParts then yields fewer parts on reading, and callers set only those
    // present.
    std::size_t used = parts.size();
    while (used > 0 && parts[used - 1].IsEmpty())
        --used;
    CString value;
    for (std::size_t i = 0; i < used; ++i) {
        if (i > 0)
            value += u';';
        for (int k = 0; k < parts[i].GetLength(); ++k) {
            WCHAR c = parts[i][k];
            // Only ';' is escaped, which is exactly what SplitParts undoes: "a;b" written as
            // "a\;b" reads back as one part.
            if (c == u';')
                value += u'\\';
            value += c;
        }
    }
    return value;
}

// parts has exactly seven entries, one per ADR field; a null getter is skipped and its slot stays
// empty.
void WriteAddress(VCardFile& out, Outlook::_ContactItem* contact, const WCHAR* tag, const AddressPart (&parts)[7])
{
    std::vector<CString> values(7);
    bool anySet = false;
    for (int i = 0; i < 7; ++i) {
        if (parts[i].get == nullptr)
            continue;
        values[i] = Text((contact->*parts[i].get)());
        anySet = anySet || !values[i].IsEmpty();
    }
    // An address whose parts are all empty gets no line at all.
    if (!anySet)
        return;
    out.Property(tag, JoinParts(values));
}

void WriteDate(VCardFile& out, const WCHAR* tag, DATE date)
{
    SYSTEMTIME time{};
    // VariantTimeToSystemTime can also fail; each of these cases writes no line. Example: a DATE
    // for 7 May 1990 gives "19900507".
    if (date == 0 || date == NoDate || !VariantTimeToSystemTime(date, &time))
        return;
    CString value;
    value.Format(u"%.4d%.2d%.2d", time.wYear, time.wMonth, time.wDay);
    out.Property(tag, value);
}

void WriteContactLines(VCardFile& out, Outlook::_ContactItem* contact)
{
    out.Raw(u"BEGIN:VCARD");
    out.Raw(u"VERSION:2.1");

    CString first = Text(contact->GetFirstName());
    CString middle = Text(contact->GetMiddleName());
    CString last = Text(contact->GetLastName());
    CString suffix = Text(contact->GetSuffix());
    CString title = Text(contact->GetTitle());
    // Used only for the log line here and the e-mail warnings below.
    const CString displayName = MakeContactFileName(first, middle, last);
    LogPrint(u"  Get contact data <%s>...", displayName.GetString());

    // The N value's order is last;first;middle;title;suffix, the same five parts
    // ReadVCardNameParts returns.
    out.Property(u"N:", JoinParts({last, first, middle, title, suffix}));

    CString fullName;
    // Empty name parts leave runs of spaces. Each of the four passes shortens those runs and drops
    // one trailing space, then a space right after "FN:" is removed. Example: first "John", middle
    // empty, last "Doe", suffix empty gives "FN:John  Doe ", then "FN:John Doe".
    fullName.Format(u"FN:%s %s %s %s", first.GetString(), middle.GetString(), last.GetString(), suffix.GetString());
    for (int i = 0; i < 4; ++i) {
        fullName.Replace(u"  ", u" ");
        RemoveTrailing(fullName, u' ', 1);
    }
    fullName.Replace(u"FN: ", u"FN:");
    // Mid(3) drops the "FN:" prefix, which Property writes again; with every part empty the value
    // is empty and the line is just "FN:".
    out.Property(u"FN:", fullName.Mid(3));

    for (const TextTag& tag : singleValueTags) {
        CString value;
        // The e-mail getters are told apart by comparing member pointers, so only those three
        // calls are guarded; when one fails, that property is skipped with a warning giving its
        // number 1, 2 or 3.
        if (tag.get == &Outlook::_ContactItem::GetEmail1Address || tag.get == &Outlook::_ContactItem::GetEmail2Address ||
            tag.get == &Outlook::_ContactItem::GetEmail3Address) {
            // The mail client may refuse to hand out addresses; that must not stop the export.
            try {
                value = Text((contact->*tag.get)());
            } catch (const _com_error&) {
                const int which = tag.get == &Outlook::_ContactItem::GetEmail1Address   ? 1
                                  : tag.get == &Outlook::_ContactItem::GetEmail2Address ? 2
                                                                                        : 3;
                LogPrint(u"  Warning: cannot access email-%d address of Outlook contact \"%s\"", which,
                         displayName.GetString());
                continue;
            }
        } else {
            value = Text((contact->*tag.get)());
        }
        // Empty values write no line.
        if (!value.IsEmpty())
            out.Property(tag.tag, value);
    }

    // The reader finds lines by tag wherever they stand, so the position of the dates affects only
    // how the file looks.
    WriteDate(out, u"BDAY:", contact->GetBirthday());
    WriteDate(out, u"ANNIV:", contact->GetAnniversary());

    // The third address is written as ADR;POSTAL; ApplyVCardLines does not read it back and only
    // lists it as a known key.
    WriteAddress(out, contact, u"ADR;WORK:", workAddress);
    WriteAddress(out, contact, u"ADR;HOME:", homeAddress);
    WriteAddress(out, contact, u"ADR;POSTAL:", otherAddress);

    for (const TextTag& tag : personalTags) {
        CString value = Text((contact->*tag.get)());
        if (!value.IsEmpty())
            out.Property(tag.tag, value);
    }

    // The values 1 for female and 2 for male are the ones ApplyVCardLines maps back; any other
    // gender writes no line, and a refused read is ignored.
    try {
        Outlook::OlGender gender = contact->GetGender();
        if (gender == Outlook::olFemale)
            out.Raw(u"X-WAB-GENDER:1");
        else if (gender == Outlook::olMale)
            out.Raw(u"X-WAB-GENDER:2");
    } catch (const _com_error&) {
    }

    out.Raw(u"END:VCARD");
}

// One vCard line: its name with parameters (without the encoding) and its decoded value.
struct VCardLine {
    // The property name and its parameters with any quoted-printable parameter taken out; for a
    // line without ':', the whole line.
    CString key;
    CString value;
    // The raw line as read, for warning messages.
    CString original;
    bool hasColon = false;
    // Set by FindTag when a lookup returns this line; lines still unused are reported afterwards.
    bool used = false;
};

// Empty lines are skipped. A line is split at its first ':', so the value may itself hold ':':
// "NOTE:a:b" has the value "a:b".
std::vector<VCardLine> ParseLines(const std::vector<CString>& lines)
{
    std::vector<VCardLine> parsed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].IsEmpty())
            continue;
        VCardLine line;
        line.original = lines[i];
        const int colon = lines[i].Find(u':');
        if (colon < 0) {
            line.key = lines[i];
            parsed.push_back(line);
            continue;
        }
        line.hasColon = true;
        CString key = lines[i].Left(colon);
        CString value = lines[i].Mid(colon + 1);
        bool quoted = false;
        CString kept;
        int start = 0;
        bool firstToken = true;
        // Parameters are split at ';' by hand: Tokenize would drop empty ones.
        for (;;) {
            int semicolon = key.Find(u';', start);
            CString token = semicolon < 0 ? key.Mid(start) : key.Mid(start, semicolon - start);
            // The first token is the property name and is always kept; any later token equal to
            // either encoding form, in any case, is dropped and marks the value as quoted.
            // Example: "NOTE;QUOTED-PRINTABLE;X" gives the key "NOTE;X".
            if (!firstToken && (token.CompareNoCase(QuotedPrintableParam) == 0 ||
                                token.CompareNoCase(u"QUOTED-PRINTABLE") == 0)) {
                quoted = true;
            } else {
                if (!firstToken)
                    kept += u';';
                kept += token;
            }
            firstToken = false;
            if (semicolon < 0)
                break;
            start = semicolon + 1;
        }
        line.key = kept;
        if (quoted) {
            // A quoted-printable line ending in '=' goes on in the next line (a soft break).
            while (!value.IsEmpty() && value[value.GetLength() - 1] == u'=' && i + 1 < lines.size()) {
                value.Delete(value.GetLength() - 1);
                // The next line is consumed here, so it is never parsed on its own; it arrives
                // already trimmed by the line splitter.
                value += lines[++i];
            }
            value = DecodeQuotedPrintable(value);
        }
        line.value = value;
        parsed.push_back(line);
    }
    return parsed;
}

// Matches the key exactly, with ':' removed and the parameters in the same order. Returns the
// first such line even when it was already used, so a later line with the same key is never read.
VCardLine* FindTag(std::vector<VCardLine>& lines, const WCHAR* tag)
{
    CString key(tag);
    key.Delete(key.GetLength() - 1); // the tag's ':'
    for (VCardLine& line : lines)
        if (line.hasColon && line.key == key) {
            line.used = true;
            return &line;
        }
    return nullptr;
}

// The parts of a structured value: "a;;b" gives a, (empty), b; "\;" inside a part stands for
// ';', any other backslash stays as it is.
std::vector<CString> SplitParts(const CString& value)
{
    // Starts with one empty part, so an empty value yields one empty part. Example: "Doe;John;"
    // gives "Doe" and "John"; "a;;" gives "a" and one empty part.
    std::vector<CString> parts(1);
    bool endsWithSeparator = false;
    for (int i = 0; i < value.GetLength(); ++i) {
        WCHAR c = value[i];
        endsWithSeparator = false;
        // A backslash before ';' is dropped and the ';' joins the current part; a backslash at the
        // end or before any other character is copied.
        if (c == u'\\' && i + 1 < value.GetLength() && value[i + 1] == u';') {
            parts.back() += value[++i];
        } else if (c == u';') {
            parts.emplace_back();
            endsWithSeparator = true;
        } else {
            parts.back() += c;
        }
    }
    // A closing ';' ends the last part; it does not start an empty one.
    if (endsWithSeparator)
        parts.pop_back();
    return parts;
}

// "YYYYMMDD" (the form this program writes), also "YYYY-MM-DD"; a time after 'T' is ignored.
bool ParseVCardDate(CString value, DATE& date)
{
    // value is a copy, so trimming it here does not reach the caller. Example:
    // "1990-05-07T00:00:00" becomes "1990-05-07", then "19900507".
    int t = value.Find(u'T');
    if (t >= 0)
        value = value.Left(t);
    if (value.GetLength() == 10 && value[4] == u'-' && value[7] == u'-')
        value.Remove(u'-');
    if (value.GetLength() != 8)
        return false;
    // Any non-digit, or a length other than eight once the dash form is reduced, rejects the date.
    for (int i = 0; i < 8; ++i)
        if (value[i] < u'0' || value[i] > u'9')
            return false;
    auto number = [&](int first, int count) {
        int n = 0;
        for (int i = first; i < first + count; ++i)
            n = n * 10 + (value[i] - u'0');
        return n;
    };
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(number(0, 4));
    time.wMonth = static_cast<WORD>(number(4, 2));
    time.wDay = static_cast<WORD>(number(6, 2));
    // Whatever SystemTimeToVariantTime rejects also counts as a bad date, which the caller logs.
    return SystemTimeToVariantTime(&time, &date) != FALSE;
}

void ApplyAddress(Outlook::_ContactItem* contact, const VCardLine& line, const AddressPart (&parts)[7])
{
    // An empty value leaves the address alone. Only the parts present are set: a value with four
    // parts changes PO box through city and leaves state, postal code and country as they were.
    if (line.value.IsEmpty())
        return;
    std::vector<CString> values = SplitParts(line.value);
    // Parts past the seventh are ignored, and the null slot of the home and other tables is
    // skipped.
    for (std::size_t i = 0; i < values.size() && i < 7; ++i)
        if (parts[i].put != nullptr)
            (contact->*parts[i].put)(_bstr_t(values[i].GetString()));
}

// Splits text at line feeds as a text-mode stream reads it (CR LF is one line end), trims each
// line and skips lines longer than the reader takes.
class TextLineSplitter {
public:
    // The constructor empties both output lists, so each splitter fills them from scratch.
    TextLineSplitter(std::vector<CString>& lines, std::vector<int>* longLines) : lines(lines), longLines(longLines)
    {
        lines.clear();
        if (longLines != nullptr)
            longLines->clear();
    }
    void Feed(const char* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            // Only a line feed ends a line; a carriage return before it stays in current and is
            // removed later by Trim.
            if (data[i] == '\n') {
                EndLine();
                continue;
            }
            // pending marks a started line, so Finish can still end a last line that has no final
            // line feed.
            pending = true;
            // Storing stops one byte past the limit: enough for EndLine to see that the line is
            // too long without holding all of it, however long it runs.
            if (current.size() < static_cast<std::size_t>(MaxVCardLineBytes) + 1)
                current += data[i];
        }
    }
    void Finish()
    {
        if (pending)
            EndLine();
    }

private:
    void EndLine()
    {
        // Every line takes a number, counting from 1, whether it is kept, skipped or empty, so
        // reported numbers match the file.
        ++number;
        if (current.size() > static_cast<std::size_t>(MaxVCardLineBytes)) {
            if (longLines != nullptr)
                longLines->push_back(number);
        } else {
            // Each whole line is converted at once, so a multibyte character split between two
            // Feed calls still converts correctly.
            CString line(platform::MultiByteToWide(current, CP_ACP));
            lines.push_back(line.Trim());
        }
        current.clear();
        pending = false;
    }

    std::vector<CString>& lines;
    std::vector<int>* longLines;
    std::string current;
    bool pending = false;
    int number = 0;
};

} // namespace

bool WriteContactVCard(Outlook::_ContactItem* contact, const WCHAR* path)
{
    FILE* file = _wfopen(path, u"wt");
    if (file == nullptr)
        return false;
    VCardFile out(file);
    // On any exception from the contact, the file is closed first and then deleted, and the
    // exception is passed on unchanged.
    try {
        WriteContactLines(out, contact);
    } catch (...) {
        std::fclose(file);
        DeleteFileW(path);
        throw;
    }
    // fclose always runs first. If it fails, for example because buffered data cannot be written,
    // or if any earlier write failed, the file is removed.
    if (std::fclose(file) != 0 || out.failed) {
        DeleteFileW(path);
        return false;
    }
    return true;
}

// parts must point to at least five strings; they are cleared first, so a card without an N line
// yields all empty parts.
void ReadVCardNameParts(const std::vector<CString>& lines, CString parts[5])
{
    for (int i = 0; i < 5; ++i)
        parts[i].Empty();
    std::vector<VCardLine> parsed = ParseLines(lines);
    VCardLine* line = FindTag(parsed, u"N:");
    if (line == nullptr)
        return;
    std::vector<CString> values = SplitParts(line->value);
    // A name with fewer parts leaves the rest empty; extra parts are ignored.
    for (std::size_t i = 0; i < values.size() && i < 5; ++i)
        parts[i] = values[i];
}

// FindTag marks every line it returns, so the unknown-line check at the end must run after all
// lookups.
void ApplyVCardLines(Outlook::_ContactItem* contact, const std::vector<CString>& lines)
{
    std::vector<VCardLine> parsed = ParseLines(lines);

    for (const TextTag& tag : singleValueTags)
        if (VCardLine* line = FindTag(parsed, tag.tag))
            (contact->*tag.put)(_bstr_t(line->value.GetString()));
    for (const TextTag& tag : personalTags)
        if (VCardLine* line = FindTag(parsed, tag.tag))
            (contact->*tag.put)(_bstr_t(line->value.GetString()));
    // "1" sets female, "2" male, and anything else unspecified, mirroring the writer.
    if (VCardLine* line = FindTag(parsed, u"X-WAB-GENDER:")) {
        Outlook::OlGender gender = line->value == u"1"   ? Outlook::olFemale
                                   : line->value == u"2" ? Outlook::olMale
                                                         : Outlook::olUnspecified;
        contact->PutGender(gender);
    }
    const struct {
        const WCHAR* tag;
        void (Outlook::_ContactItem::*put)(DATE);
    } dateTags[] = {{u"BDAY:", &Outlook::_ContactItem::PutBirthday},
                    {u"ANNIV:", &Outlook::_ContactItem::PutAnniversary}};
    for (const auto& tag : dateTags) {
        if (VCardLine* line = FindTag(parsed, tag.tag)) {
            DATE date = 0;
            // A date that does not parse leaves the contact's date as it was.
            if (ParseVCardDate(line->value, date))
                (contact->*tag.put)(date);
            else
                LogPrint(u"  Warning: bad date in vCard line '%s', skipped", line->original.GetString());
        }
    }
    // Only the work and home addresses are read back; ADR;POSTAL lines count as known below.
    if (VCardLine* line = FindTag(parsed, u"ADR;WORK:"))
        ApplyAddress(contact, *line, workAddress);
    if (VCardLine* line = FindTag(parsed, u"ADR;HOME:"))
        ApplyAddress(contact, *line, homeAddress);

    // Lines that only frame the card, name it, or are not read back are known; the rest is reported.
    static const WCHAR* const knownKeys[] = {u"BEGIN", u"VERSION", u"N", u"FN", u"ADR;POSTAL", u"END"};
    // A line without ':' is never known, since every check requires hasColon, so such lines are
    // always reported.
    for (const VCardLine& line : parsed) {
        if (line.used)
            continue;
        bool known = false;
        for (const WCHAR* key : knownKeys)
            known = known || (line.hasColon && line.key == key);
        // Later lines of a property already read are not news either.
        for (const VCardLine& other : parsed)
            known = known || (other.used && line.hasColon && other.key == line.key);
        if (!known)
            LogPrint(u"  Warning: unknown vCard line '%s' skipped", line.original.GetString());
    }
}

// All bytes go through one Feed call; the result matches ReadTextLines reading the same bytes from
// a file.
void SplitTextLines(std::string_view bytes, std::vector<CString>& lines, std::vector<int>* longLines)
{
    TextLineSplitter splitter(lines, longLines);
    splitter.Feed(bytes.data(), bytes.size());
    splitter.Finish();
}

bool ReadTextLines(const WCHAR* path, std::vector<CString>& lines)
{
    lines.clear();
    // Binary mode passes bytes through unchanged, so CR LF and LF files split the same way in the
    // splitter.
    FILE* file = _wfopen(path, u"rb");
    if (file == nullptr)
        return false;
    std::vector<int> longLines;
    TextLineSplitter splitter(lines, &longLines);
    char buffer[8192];
    std::size_t got = 0;
    // Fixed-size chunks work because the splitter carries an unfinished line over between Feed
    // calls.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        splitter.Feed(buffer, got);
    splitter.Finish();
    std::fclose(file);
    // Warnings are logged after the file is closed; a file with skipped lines still returns true.
    for (int number : longLines)
        LogPrint(u"  Warning: line %d of file '%s' is too long, skipped", number, path);
    return true;
}
