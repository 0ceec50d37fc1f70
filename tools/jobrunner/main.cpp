// Starts the scheduled jobs of the prefix (BRIMVALE_PREFIX) that are due in this minute.

#include "platform/base/Clock.h"
#include "platform/com/JobRunner.h"

int main()
{
    platform::RunDueJobs(platform::ClockNow());
    return 0;
}
