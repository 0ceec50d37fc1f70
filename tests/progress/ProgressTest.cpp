/*
 * Tests the progress bar and tray state that the logsink progress functions keep, as read back
 * through shell::CurrentProgress. Setting a position moves both the bar and the tray icon index,
 * which runs from 0 to 10. shell::ProgressRecorder records every call, including the tray updates
 * that other calls trigger.
 */
#include <gtest/gtest.h>

#include "logsink/Progress.h"

namespace {

TEST(Progress, TrayIconFollowsThePositionInElevenSteps)
{
    ProgressStart();
    ProgressSetRange(0, 100);
    // The icon is position * 11 / range, capped at 10. So 50 gives 550 / 100 = 5, 99 gives 10, and
    // 100 would give 11 and is held at 10.
    const std::pair<int, int> cases[] = {{0, 0}, {50, 5}, {99, 10}, {100, 10}};
    for (const auto& [position, icon] : cases) {
        ProgressSetPos(position);
        EXPECT_EQ(shell::CurrentProgress().trayIcon, icon) << position;
    }
    EXPECT_EQ(shell::CurrentProgress().trayTip, u"Brimvale Backup. Processing data...");
    TraySetIdle();
    EXPECT_EQ(shell::CurrentProgress().trayIcon, -1);
    EXPECT_EQ(shell::CurrentProgress().trayTip,
              u"Brimvale Backup.\r\nLeft click - activate program, right click - context menu.");
}

TEST(Progress, HiddenBarKeepsItsRangeButTheTrayStillMoves)
{
    ProgressHide();
    // A hidden bar returns 0 and keeps its old range, but positions still move the tray icon.
    EXPECT_EQ(ProgressSetRange(0, 10), 0u);
    ProgressSetPos(50);
    EXPECT_FALSE(shell::CurrentProgress().visible);
    EXPECT_EQ(shell::CurrentProgress().position, 0);
    EXPECT_EQ(shell::CurrentProgress().trayIcon, 5); // 50 * 11 / 100 in the bar's unchanged range 0..100
}

TEST(Progress, LargeAndEmptyRangesNeverDivideByZero)
{
    ProgressStart();
    ProgressSetRange(0, 200000);
    // Ranges above 0xFFFF are scaled down for the bar, yet the tray icon still follows the full
    // range: 100000 of 200000 gives 5.
    EXPECT_LE(shell::CurrentProgress().high, 0xFFFF);
    ProgressSetPos(100000);
    EXPECT_EQ(shell::CurrentProgress().trayIcon, 5);
    ProgressSetPos(200000);
    EXPECT_EQ(shell::CurrentProgress().trayIcon, 10);
    ProgressSetRange(0, 65536);
    ProgressSetPos(65536);
    EXPECT_EQ(shell::CurrentProgress().trayIcon, 10);
    // An empty range gives icon 0 instead of dividing by zero.
    ProgressSetRange(0, 0);
    ProgressSetPos(0);
    EXPECT_EQ(shell::CurrentProgress().trayIcon, 0);
}

TEST(Progress, RecorderSeesTheCallsInOrder)
{
    shell::ProgressRecorder recorder;
    ProgressStart();
    ProgressSetText(u"Stage 1/2, copy files");
    ProgressSetRange(0, 4);
    ProgressSetPos(2);
    ProgressHide();
    TraySetBusy(42);
    // ProgressStart and ProgressSetPos each trigger a tray update, and 2 of 4 gives 2 * 11 / 4 =
    // 5. ProgressHide triggers none, and the 42 passed directly is recorded as 10.
    EXPECT_EQ(recorder.Calls(), (std::vector<std::u16string>{
                                    u"ProgressStart", u"TraySetBusy(0)", u"ProgressSetText(Stage 1/2, copy files)",
                                    u"ProgressSetRange(0, 4)", u"ProgressSetPos(2)", u"TraySetBusy(5)",
                                    u"ProgressHide", u"TraySetBusy(10)"}));
    // Texts holds only the texts given to ProgressSetText.
    EXPECT_EQ(recorder.Texts(), (std::vector<std::u16string>{u"Stage 1/2, copy files"}));
}

} // namespace
