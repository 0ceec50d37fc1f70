/*
 * Converts a JobRecord to a line-based text form and back. WriteJobText writes the header, one
 * key=value line per field and one Trigger line per trigger. Text values are escaped so each stays
 * on one line, and triggers are written as hex of their raw bytes. ReadJobText resets the record
 * and accepts only that shape: within the size cap, with the header first, every line ended by a
 * line feed, each single-valued key at most once, Application present and the trigger count
 * capped.
 */
#include "platform/com/JobFile.h"

#include <charconv>
#include <cstring>

#include "platform/base/HexDigits.h"
#include "platform/base/Utf.h"

namespace platform {
namespace {

// Must be exactly the first line; a trailing '\r' makes it fail.
constexpr std::string_view FirstLine = "BrimvaleJob 1";
// Writing uses uppercase digits; reading accepts whatever HexDigitValue accepts.
const char HexDigits[] = "0123456789ABCDEF";

// Line breaks and other control characters would end the line early: they are written as %XX.
std::string EscapeValue(const std::u16string& value)
{
    std::string out;
    for (unsigned char ch : ToUtf8(value)) {
        // '%' is escaped too, so every '%' in the text starts an escape and reading is
        // unambiguous: "a%b" plus a line feed becomes "a%25b%0A". Bytes of 0x80 and above pass
        // unchanged.
        if (ch < 0x20 || ch == '%' || ch == 0x7F) {
            out += '%';
            out += HexDigits[ch >> 4];
            out += HexDigits[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

bool UnescapeValue(std::string_view text, std::u16string& out)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // Two characters must follow each '%', so "50%" is refused.
        if (i + 2 >= text.size())
            return false;
        int high = platform::HexDigitValue(text[i + 1]), low = platform::HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    out = ToUtf16(bytes);
    return true;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value)
{
    // from_chars already fails on empty input; whole-text consumption also rejects a trailing
    // character, and a value out of range for T fails with result_out_of_range.
    if (text.empty())
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string TriggerHex(const TASK_TRIGGER& trigger)
{
    // Every byte of the structure, in memory order, becomes two hex digits, so the Trigger value
    // is always twice sizeof(TASK_TRIGGER) characters.
    unsigned char bytes[sizeof(TASK_TRIGGER)];
    std::memcpy(bytes, &trigger, sizeof bytes);
    std::string out;
    for (unsigned char b : bytes) {
        out += HexDigits[b >> 4];
        out += HexDigits[b & 15];
    }
    return out;
}

bool ParseTrigger(std::string_view text, TASK_TRIGGER& trigger)
{
    unsigned char bytes[sizeof(TASK_TRIGGER)];
    // Any other length is refused before a byte is decoded.
    if (text.size() != 2 * sizeof bytes)
        return false;
    for (size_t i = 0; i < sizeof bytes; ++i) {
        int high = platform::HexDigitValue(text[2 * i]), low = platform::HexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    // The bytes are copied before the type check, so trigger is filled even when false is
    // returned; ReadJobText then discards it.
    std::memcpy(&trigger, bytes, sizeof bytes);
    // The type field is an enumeration: a value outside it is refused before anyone switches on it.
    return trigger.TriggerType >= TASK_TIME_TRIGGER_ONCE && trigger.TriggerType <= TASK_EVENT_TRIGGER_AT_LOGON;
}

} // namespace

std::string WriteJobText(const JobRecord& job)
{
    std::string out(FirstLine);
    out += '\n';
    // The keys are written in a fixed order, but ReadJobText accepts them in any order after the
    // header.
    out += "Application=" + EscapeValue(job.application) + '\n';
    out += "Parameters=" + EscapeValue(job.parameters) + '\n';
    out += "MaxRunTime=" + std::to_string(job.maxRunTime) + '\n';
    out += "Account=" + EscapeValue(job.accountName) + '\n';
    for (const TASK_TRIGGER& trigger : job.triggers)
        out += "Trigger=" + TriggerHex(trigger) + '\n';
    out += "LastRun=" + std::to_string(job.lastRunTicks) + '\n';
    return out;
}

bool ReadJobText(std::string_view text, JobRecord& job)
{
    // Reset first, so after a false return job may hold fields parsed before the failing line.
    job = JobRecord();
    // The size cap is checked before any parsing.
    if (text.size() > MaxJobFileBytes)
        return false;
    size_t lineStart = 0;
    bool first = true;
    // Indexed 0 Application, 1 Parameters, 2 MaxRunTime, 3 Account, 4 LastRun.
    bool seen[5] = {};
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            return false; // every line, the last included, ends in a line feed
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (first) {
            if (line != FirstLine)
                return false;
            first = false;
            continue;
        }
        size_t equals = line.find('=');
        // Blank lines have no '=' and are refused. The split is at the first '=', so values may
        // contain '=' while keys cannot.
        if (equals == std::string_view::npos)
            return false;
        std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
        // A repeated single-valued key fails instead of overwriting.
        auto once = [&](int index) {
            if (seen[index])
                return false;
            seen[index] = true;
            return true;
        };
        bool ok;
        if (key == "Application")
            ok = once(0) && UnescapeValue(value, job.application);
        else if (key == "Parameters")
            ok = once(1) && UnescapeValue(value, job.parameters);
        else if (key == "MaxRunTime")
            ok = once(2) && ParseNumber(value, job.maxRunTime);
        else if (key == "Account")
            ok = once(3) && UnescapeValue(value, job.accountName);
        else if (key == "LastRun")
            ok = once(4) && ParseNumber(value, job.lastRunTicks) && job.lastRunTicks >= 0;
        else if (key == "Trigger") {
            TASK_TRIGGER trigger;
            // Trigger may repeat, but only up to MaxJobTriggers lines.
            ok = job.triggers.size() < MaxJobTriggers && ParseTrigger(value, trigger);
            if (ok)
                job.triggers.push_back(trigger);
        } else
            ok = false;
        if (!ok)
            return false;
    }
    // Empty text never sets first to false and fails. Application is the only required key; the
    // others keep JobRecord's defaults when absent.
    return !first && seen[0];
}

} // namespace platform
