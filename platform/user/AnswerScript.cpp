/*
 * Hands out queued test answers and modal-loop steps under the script's lock. Any handler or step
 * runs only after the lock is released, so it may itself add answers or steps without deadlocking.
 */
#include "platform/user/AnswerScript.h"

namespace platform::ui {

AnswerScript& TheAnswerScript()
{
    // Allocated on first use and kept for the rest of the process.
    static auto* script = new AnswerScript;
    return *script;
}

bool ScriptedMessageBoxAnswer(const MessageBoxRecord& record, int* result)
{
    std::function<int(const MessageBoxRecord&)> handler;
    {
        auto& script = TheAnswerScript();
        std::lock_guard guard(script.lock);
        // A queued answer is used before the handler, one per box.
        if (!script.answers.empty()) {
            *result = script.answers.front();
            script.answers.pop_front();
            return true;
        }
        handler = script.handler;
    }
    if (!handler)
        return false;
    *result = handler(record);
    return true;
}

void RecordMessageBox(const MessageBoxRecord& record)
{
    auto& script = TheAnswerScript();
    std::lock_guard guard(script.lock);
    script.records.push_back(record);
}

bool RunModalLoopScript(HWND modal)
{
    std::function<void(HWND)> step;
    {
        auto& script = TheAnswerScript();
        std::lock_guard guard(script.lock);
        if (script.modalSteps.empty())
            return false;
        step = std::move(script.modalSteps.front());
        script.modalSteps.pop_front();
    }
    step(modal);
    return true;
}

} // namespace platform::ui
