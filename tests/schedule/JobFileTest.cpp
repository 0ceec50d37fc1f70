// The job folder's file format: what is written reads back the same; anything else is refused.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/JobFile.h"

namespace {

using platform::JobRecord;

// Tests the text format of job records. WriteJobText output must read back through ReadJobText
// with every field equal. ReadJobText must refuse texts that are empty, cut short or of another
// format version, that have unknown or repeated keys, bad numbers or bad percent escapes,
// wrong-sized or wrong-typed trigger records, no program, a negative last run, too many triggers
// or too many bytes. WeeklyTrigger builds one complete TASK_TRIGGER with its size field set, and
// both tests use it. Each malformed text is a good text changed in one place, so each refusal
// comes from that single change.
TASK_TRIGGER WeeklyTrigger()
{
    TASK_TRIGGER trigger{};
    trigger.cbTriggerSize = sizeof trigger;
    trigger.wBeginYear = 2026;
    trigger.wBeginMonth = 1;
    trigger.wBeginDay = 15;
    trigger.wStartHour = 22;
    trigger.wStartMinute = 5;
    trigger.TriggerType = TASK_TIME_TRIGGER_WEEKLY;
    trigger.Type.Weekly.WeeksInterval = 1;
    trigger.Type.Weekly.rgfDaysOfTheWeek = 0x22;
    return trigger;
}

TEST(JobFile, EveryFieldReadsBackAsWritten)
{
    JobRecord job;
    job.application = u"C:\\Program Files\\Brimvale Backup Pro\\BrimvaleBackup.exe";
    // The parameters hold a quote, a percent sign, a newline and a non-ASCII letter, so the
    // escaping has to round-trip all of them.
    job.parameters = u"/\"50% of\nit\" é";
    job.maxRunTime = 1800000;
    job.accountName = u"DOMAIN\\user";
    job.triggers = {WeeklyTrigger(), WeeklyTrigger()};
    job.triggers[1].TriggerType = TASK_TIME_TRIGGER_DAILY;
    // A last run value wider than 32 bits checks that the whole 64-bit value survives.
    job.lastRunTicks = 134130000000000000;

    JobRecord back;
    ASSERT_TRUE(platform::ReadJobText(platform::WriteJobText(job), back));
    EXPECT_EQ(back.application, job.application);
    EXPECT_EQ(back.parameters, job.parameters);
    EXPECT_EQ(back.maxRunTime, job.maxRunTime);
    EXPECT_EQ(back.accountName, job.accountName);
    ASSERT_EQ(back.triggers.size(), 2u);
    // The first trigger is compared byte for byte; for the second, only the changed type is
    // checked.
    EXPECT_EQ(0, std::memcmp(&back.triggers[0], &job.triggers[0], sizeof(TASK_TRIGGER)));
    EXPECT_EQ(back.triggers[1].TriggerType, TASK_TIME_TRIGGER_DAILY);
    EXPECT_EQ(back.lastRunTicks, job.lastRunTicks);
}

TEST(JobFile, MalformedTextsAreRefused)
{
    JobRecord job;
    job.application = u"C:\\a.exe";
    job.triggers = {WeeklyTrigger()};
    const std::string good = platform::WriteJobText(job);
    // The good text must itself be accepted, so each refusal below is due to its one edit.
    ASSERT_TRUE(platform::ReadJobText(good, job));

    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        // Each edit replaces the first occurrence of from, which must be present in the good text.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The 96 characters after the first Trigger= key are taken as that trigger's whole record,
    // which the too-short and type edits then alter.
    const std::string trigger = good.substr(good.find("Trigger=") + 8, 96);
    std::string tooMany = good;
    // Appending MaxJobTriggers copies on top of the existing trigger gives one more than the
    // maximum.
    for (size_t i = 0; i < platform::MaxJobTriggers; ++i)
        tooMany += "Trigger=" + trigger + "\n";

    const std::string bad[] = {
        "",
        good.substr(0, good.size() - 1),                  // last line not ended
        replaced("BrimvaleJob 1", "BrimvaleJob 2"),       // another format
        replaced("MaxRunTime=", "Colour="),               // unknown key
        replaced("MaxRunTime=", "MaxRunTime=x"),          // not a number
        replaced("Account=", "Account=%4"),               // cut escape
        replaced("Account=", "Account=%G0"),              // not hexadecimal
        replaced("Trigger=", "Trigger=0"),                // record too long
        replaced("Trigger=" + trigger, "Trigger=" + trigger.substr(2)), // too short
        replaced("Trigger=" + trigger, "Trigger=" + trigger.substr(0, 64) + "09" + trigger.substr(66)), // type 9
        good + "Application=C:\\b.exe\n",                  // a field twice
        replaced("Application=C:\\a.exe\n", ""),          // no program
        replaced("LastRun=0", "LastRun=-5"),
        tooMany,
        "BrimvaleJob 1\nApplication=x\n" + std::string(platform::MaxJobFileBytes, 'A') + "\n",
    };
    for (const std::string& text : bad) {
        JobRecord out;
        EXPECT_FALSE(platform::ReadJobText(text, out)) << text.substr(0, 200);
    }
}

} // namespace
