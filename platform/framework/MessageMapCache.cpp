#include "platform/framework/MessageMap.h"

namespace platform {

bool MessageMapCache::Find(UINT message, UINT code, UINT id, const AFX_MSGMAP_ENTRY*& entry)
{
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_answers.find(Key{message, code, id});
    if (found == m_answers.end())
        return false;
    entry = found->second;
    return true;
}

void MessageMapCache::Remember(UINT message, UINT code, UINT id, const AFX_MSGMAP_ENTRY* entry)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_answers.size() >= MaximumAnswers)
        m_answers.clear();
    m_answers[Key{message, code, id}] = entry;
}

} // namespace platform
