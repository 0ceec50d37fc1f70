#pragma once
// Task Scheduler 1.0's trigger record: when a scheduled job starts. The layout is the published
// one (48 bytes), so records copy as they are.

#include "platform/base/WinTypes.h"

enum TASK_TRIGGER_TYPE : int {
    TASK_TIME_TRIGGER_ONCE = 0,
    TASK_TIME_TRIGGER_DAILY = 1,
    TASK_TIME_TRIGGER_WEEKLY = 2,
    TASK_TIME_TRIGGER_MONTHLYDATE = 3,
    TASK_TIME_TRIGGER_MONTHLYDOW = 4,
    TASK_EVENT_TRIGGER_ON_IDLE = 5,
    TASK_EVENT_TRIGGER_AT_SYSTEMSTART = 6,
    TASK_EVENT_TRIGGER_AT_LOGON = 7,
};

struct DAILY {
    WORD DaysInterval;
};
struct WEEKLY {
    WORD WeeksInterval;
    WORD rgfDaysOfTheWeek;
};
struct MONTHLYDATE {
    DWORD rgfDays;
    WORD rgfMonths;
};
struct MONTHLYDOW {
    WORD wWhichWeek;
    WORD rgfDaysOfTheWeek;
    WORD rgfMonths;
};
union TRIGGER_TYPE_UNION {
    DAILY Daily;
    WEEKLY Weekly;
    MONTHLYDATE MonthlyDate;
    MONTHLYDOW MonthlyDOW;
};

struct TASK_TRIGGER {
    WORD cbTriggerSize;
    WORD Reserved1;
    WORD wBeginYear;
    WORD wBeginMonth;
    WORD wBeginDay;
    WORD wEndYear;
    WORD wEndMonth;
    WORD wEndDay;
    WORD wStartHour;
    WORD wStartMinute;
    DWORD MinutesDuration;
    DWORD MinutesInterval;
    DWORD rgFlags;
    TASK_TRIGGER_TYPE TriggerType;
    TRIGGER_TYPE_UNION Type;
    WORD Reserved2;
    WORD wRandomMinutesInterval;
};
using PTASK_TRIGGER = TASK_TRIGGER*;
static_assert(sizeof(TASK_TRIGGER) == 48, "the published trigger record is 48 bytes");

constexpr DWORD TASK_TRIGGER_FLAG_HAS_END_DATE = 0x1;
constexpr DWORD TASK_TRIGGER_FLAG_KILL_AT_DURATION_END = 0x2;
constexpr DWORD TASK_TRIGGER_FLAG_DISABLED = 0x4;

constexpr WORD TASK_SUNDAY = 0x1;
constexpr WORD TASK_MONDAY = 0x2;
constexpr WORD TASK_TUESDAY = 0x4;
constexpr WORD TASK_WEDNESDAY = 0x8;
constexpr WORD TASK_THURSDAY = 0x10;
constexpr WORD TASK_FRIDAY = 0x20;
constexpr WORD TASK_SATURDAY = 0x40;

constexpr WORD TASK_FIRST_WEEK = 1;
constexpr WORD TASK_LAST_WEEK = 5;

constexpr WORD TASK_JANUARY = 0x1;
constexpr WORD TASK_DECEMBER = 0x800;

namespace platform {

// Whether the record is one the scheduler accepts: its size, a real begin date (and end date when
// flagged), a start time within the day, a known type with a non-empty interval or masks that
// name real days and months.
bool IsValidTaskTrigger(const TASK_TRIGGER& trigger);

} // namespace platform
