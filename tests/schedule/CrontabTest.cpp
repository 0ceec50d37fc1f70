// The job runner's line in the user's crontab: one tagged line per prefix, present while jobs
// exist. The user's own crontab is never touched: a stand-in crontab command keeps a file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/Prefix.h"
#include "platform/com/Crontab.h"
#include "platform/com/JobFolder.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(Crontab, TheTaggedLineIsAddedReplacedAndRemovedAlone)
{
    const std::string others = "MAILTO=me\n0 5 * * * /usr/bin/backup-home # mine\n";
    const std::string line = platform::JobRunnerCrontabLine("/opt/b/brimvale-jobrun", "/home/u/pre 50%");
    EXPECT_EQ(line, "* * * * * BRIMVALE_PREFIX='/home/u/pre 50\\%' '/opt/b/brimvale-jobrun' "
                    "# brimvale-job-runner /home/u/pre 50\\%");

    std::string added = platform::MergeCrontab(others, "/home/u/pre 50%", line);
    EXPECT_EQ(added, others + line + "\n");
    // Once is enough: merging again changes nothing.
    EXPECT_EQ(platform::MergeCrontab(added, "/home/u/pre 50%", line), added);

    // Another prefix has its own line; a new runner path replaces this prefix's line in place.
    const std::string otherLine = platform::JobRunnerCrontabLine("/r", "/other");
    std::string both = platform::MergeCrontab(added, "/other", otherLine);
    const std::string moved = platform::JobRunnerCrontabLine("/new/brimvale-jobrun", "/home/u/pre 50%");
    EXPECT_EQ(platform::MergeCrontab(both, "/home/u/pre 50%", moved), others + moved + "\n" + otherLine + "\n");

    EXPECT_EQ(platform::MergeCrontab(both, "/home/u/pre 50%", ""), others + otherLine + "\n");
    EXPECT_EQ(platform::MergeCrontab(others, "/home/u/pre 50%", ""), others);
}

TEST(Crontab, TheEnvironmentSwitchLeavesTheCrontabAlone)
{
    // The test main sets BRIMVALE_NO_CRONTAB, so saving jobs never reaches the user's crontab.
    EXPECT_TRUE(platform::CrontabDisabled());
    EXPECT_TRUE(platform::InstallJobRunnerLine());
    EXPECT_TRUE(platform::RemoveJobRunnerLine());
}

// Puts a crontab command that keeps its table in a scratch file first on the path, and lets
// the job folder reach it; everything is put back afterwards.
class StandInCrontab {
public:
    StandInCrontab()
    {
        fs::path bin = testsupport::ScratchFolder("crontab-bin");
        table = bin / "table";
        testsupport::WriteFile(bin / "crontab", "#!/bin/sh\n"
                                                "if [ \"$1\" = -l ]; then [ -f '" + table.string() + "' ] || exit 1; cat '" +
                                                    table.string() + "'; exit 0; fi\n"
                                                "if [ \"$1\" = - ]; then cat > '" + table.string() + "'; exit 0; fi\n"
                                                "exit 2\n");
        fs::permissions(bin / "crontab", fs::perms::owner_all);
        oldPath = std::getenv("PATH");
        setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
        setenv("BRIMVALE_JOB_RUNNER", "/opt/brimvale/brimvale-jobrun", 1);
        unsetenv("BRIMVALE_NO_CRONTAB");
    }
    ~StandInCrontab()
    {
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("BRIMVALE_JOB_RUNNER");
        setenv("BRIMVALE_NO_CRONTAB", "1", 1);
    }
    std::string Table() const { return fs::exists(table) ? testsupport::ReadFile(table) : std::string(); }

    fs::path table;
    std::string oldPath;
};

TEST(Crontab, TheLineComesWithTheFirstJobAndGoesWithTheLast)
{
    StandInCrontab crontab;
    testsupport::WriteFile(crontab.table, "0 3 * * * /usr/bin/nightly\n");
    const std::string line =
        platform::JobRunnerCrontabLine("/opt/brimvale/brimvale-jobrun", platform::PrefixRoot()) + "\n";

    platform::JobRecord job;
    job.application = u"C:\\a.exe";
    ASSERT_TRUE(platform::SaveJob(u"first", job));
    EXPECT_EQ(crontab.Table(), "0 3 * * * /usr/bin/nightly\n" + line);
    ASSERT_TRUE(platform::SaveJob(u"second", job));
    EXPECT_EQ(crontab.Table(), "0 3 * * * /usr/bin/nightly\n" + line);

    ASSERT_TRUE(platform::DeleteJob(u"first"));
    EXPECT_EQ(crontab.Table(), "0 3 * * * /usr/bin/nightly\n" + line);
    ASSERT_TRUE(platform::DeleteJob(u"second"));
    EXPECT_EQ(crontab.Table(), "0 3 * * * /usr/bin/nightly\n");
}

TEST(Crontab, AUserWithoutACrontabGetsOne)
{
    StandInCrontab crontab;
    EXPECT_TRUE(platform::InstallJobRunnerLine());
    EXPECT_EQ(crontab.Table(),
              platform::JobRunnerCrontabLine("/opt/brimvale/brimvale-jobrun", platform::PrefixRoot()) + "\n");
    EXPECT_TRUE(platform::RemoveJobRunnerLine());
    EXPECT_EQ(crontab.Table(), "");
}

} // namespace
