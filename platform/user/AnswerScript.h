#pragma once
// Where scripted answers wait: the test driver queues answers to message boxes and steps for
// modal loops here, MessageBoxW and the modal loops take them, and every box shown is recorded.

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/user/MessageBox.h"

namespace platform::ui {

// The script is set by the test's thread and read by whichever thread shows a box.
struct AnswerScript {
    std::mutex lock;
    std::deque<int> answers;
    std::function<int(const MessageBoxRecord&)> handler;
    std::vector<MessageBoxRecord> records;
    std::deque<std::function<void(HWND)>> modalSteps;
};
AnswerScript& TheAnswerScript();

// Modal loops (dialogs, menus, drag loops) call this whenever their queue runs dry; it runs the
// next scripted step, if any, and says whether one ran.
bool RunModalLoopScript(HWND modal);
// The script's answer to a message box, if it has one.
bool ScriptedMessageBoxAnswer(const MessageBoxRecord& record, int* result);
void RecordMessageBox(const MessageBoxRecord& record);

} // namespace platform::ui
