/*
 * Tests the message-box scripting in TestDriver: queued answers are used first, then a handler,
 * and with neither a presenter or the default button answers. Every box is recorded with its text,
 * caption, type, owner and result. TestDriver::Reset at the start and end of a test clears this
 * shared state so that no test sees another's queue or handler. Beeps are counted on the shared
 * offscreen backend, and queued modal steps run through RunModalLoopScript.
 */
#include <gtest/gtest.h>

#include "platform/display/OffscreenBackend.h"
#include "platform/display/TestDriver.h"
#include "tests/user/UiTestSupport.h"

using platform::ui::MessageBoxRecord;
using platform::ui::TestDriver;

// The two queued answers are used in queue order, one per box, before the handler is consulted.
TEST(MessageBoxes, ScriptedAnswersAreUsedInOrderAndEveryBoxIsRecorded)
{
    TestDriver::Reset();
    TestDriver::QueueMessageBoxAnswer(IDNO);
    TestDriver::QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, u"Delete the task?", u"Warning", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, u"Save changes?", u"Information", MB_YESNOCANCEL), IDCANCEL);
    TestDriver::SetMessageBoxHandler([](const MessageBoxRecord& box) { return box.text == u"Third" ? IDRETRY : IDABORT; });
    EXPECT_EQ(MessageBoxW(nullptr, u"Third", nullptr, MB_RETRYCANCEL), IDRETRY);
    auto boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, u"Delete the task?");
    EXPECT_EQ(boxes[0].caption, u"Warning");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].result, IDNO);
    // A box given no caption is recorded with "Error".
    EXPECT_EQ(boxes[2].caption, u"Error") << "a box without a caption";
    TestDriver::Reset();
}

// With no queue, handler or presenter, the answer is the button MB_DEFBUTTONn picks. With no
// MB_DEFBUTTONn the first button answers, so MB_YESNO | MB_DEFBUTTON2 gives IDNO.
TEST(MessageBoxes, WithoutAScriptOrAPresenterTheDefaultButtonAnswers)
{
    TestDriver::Reset();
    struct Case {
        UINT type;
        int result;
    };
    const Case cases[] = {
        {MB_OK, IDOK}, {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}, {MB_YESNO, IDYES}, {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}, {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY}, {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxW(nullptr, u"?", u"Information", c.type | MB_ICONINFORMATION), c.result) << std::hex << c.type;
    // A presenter answers when nothing is scripted. It is cleared afterwards so later tests fall
    // back to the default button again.
    platform::ui::SetMessageBoxPresenter([](const MessageBoxRecord&) { return IDNO; });
    EXPECT_EQ(MessageBoxW(nullptr, u"?", u"Information", MB_YESNO), IDNO) << "the dialogs layer's box answers";
    platform::ui::SetMessageBoxPresenter(nullptr);
    TestDriver::Reset();
}

TEST(MessageBoxes, BeepsReachTheBackend)
{
    auto& screen = platform::ui::TheOffscreenBackend();
    // The backend's counter is shared by all tests, so only the increase is checked.
    int before = screen.beeps;
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_EQ(screen.beeps, before + 1);
    EXPECT_EQ(screen.lastBeep.load(), MB_ICONEXCLAMATION);
}

TEST(ModalScript, StepsRunOnceEachWhenAModalLoopIdles)
{
    TestDriver::Reset();
    std::vector<HWND> ran;
    HWND dialog = uitest::Make(WS_POPUP, nullptr, {0, 0, 10, 10});
    TestDriver::QueueModalStep([&](HWND modal) { ran.push_back(modal); });
    // The first call runs the queued step with the given window and reports it. The second finds
    // the queue empty.
    EXPECT_TRUE(platform::ui::RunModalLoopScript(dialog));
    EXPECT_FALSE(platform::ui::RunModalLoopScript(dialog));
    EXPECT_EQ(ran, (std::vector<HWND>{dialog}));
    DestroyWindow(dialog);
}
