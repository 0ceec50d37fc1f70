/*
 * Checks a TASK_TRIGGER record field by field. For the time-based types it also checks the union
 * member that its type selects. Event types need nothing beyond the common fields.
 */
#include "platform/com/TaskTrigger.h"

namespace platform {
namespace {

// This is the Gregorian rule: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The month range is checked before DaysInMonth indexes its table, so the index always falls
// within 0 to 11.
bool IsValidDate(WORD year, WORD month, WORD day)
{
    return year >= 1601 && year <= 30827 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

} // namespace

bool IsValidTaskTrigger(const TASK_TRIGGER& trigger)
{
    if (trigger.cbTriggerSize != sizeof(TASK_TRIGGER))
        return false;
    if (!IsValidDate(trigger.wBeginYear, trigger.wBeginMonth, trigger.wBeginDay))
        return false;
    // The end date is checked only when its flag is set, and it is never compared with the begin
    // date.
    if ((trigger.rgFlags & TASK_TRIGGER_FLAG_HAS_END_DATE) &&
        !IsValidDate(trigger.wEndYear, trigger.wEndMonth, trigger.wEndDay))
        return false;
    if (trigger.wStartHour > 23 || trigger.wStartMinute > 59)
        return false;
    // With a duration of 60 minutes, an interval of 60 is rejected and 30 is accepted. An interval
    // of zero skips the check.
    if (trigger.MinutesInterval != 0 && trigger.MinutesInterval >= trigger.MinutesDuration)
        return false;
    switch (trigger.TriggerType) {
    case TASK_TIME_TRIGGER_ONCE:
    case TASK_EVENT_TRIGGER_ON_IDLE:
    case TASK_EVENT_TRIGGER_AT_SYSTEMSTART:
    case TASK_EVENT_TRIGGER_AT_LOGON:
        return true;
    case TASK_TIME_TRIGGER_DAILY:
        return trigger.Type.Daily.DaysInterval != 0;
    // The day mask must set at least one of the seven bits TASK_SUNDAY to TASK_SATURDAY and
    // nothing above them. Month masks likewise use the twelve bits TASK_JANUARY to TASK_DECEMBER,
    // which is 0xFFF.
    case TASK_TIME_TRIGGER_WEEKLY:
        return trigger.Type.Weekly.WeeksInterval != 0 && trigger.Type.Weekly.rgfDaysOfTheWeek != 0 &&
               trigger.Type.Weekly.rgfDaysOfTheWeek <= 0x7F;
    case TASK_TIME_TRIGGER_MONTHLYDATE:
        // Bit 31 would be a 32nd day: no month has one.
        return trigger.Type.MonthlyDate.rgfDays != 0 && trigger.Type.MonthlyDate.rgfDays <= 0x7FFFFFFF &&
               trigger.Type.MonthlyDate.rgfMonths != 0 && trigger.Type.MonthlyDate.rgfMonths <= 0xFFF;
    case TASK_TIME_TRIGGER_MONTHLYDOW:
        return trigger.Type.MonthlyDOW.wWhichWeek >= TASK_FIRST_WEEK &&
               trigger.Type.MonthlyDOW.wWhichWeek <= TASK_LAST_WEEK &&
               trigger.Type.MonthlyDOW.rgfDaysOfTheWeek != 0 && trigger.Type.MonthlyDOW.rgfDaysOfTheWeek <= 0x7F &&
               trigger.Type.MonthlyDOW.rgfMonths != 0 && trigger.Type.MonthlyDOW.rgfMonths <= 0xFFF;
    }
    // Any other TriggerType value is rejected.
    return false;
}

} // namespace platform
