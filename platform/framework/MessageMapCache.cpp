/*
 * Keeps one class's message-map answers in a hash table that is made on first use and guarded by
 * its own mutex, so several threads can Find and Remember at once. When the table is full it is
 * emptied rather than grown.
 */
#include <mutex>
#include <unordered_map>

#include "platform/framework/MessageMap.h"

namespace platform {

struct MessageMapCache::Answers {
    struct Key {
        UINT message;
        UINT code;
        UINT id;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            // The message, the shifted code and the id are mixed by XOR into one hash.
            return (static_cast<std::size_t>(key.message) * 0x9E3779B97F4A7C15ull) ^
                   (static_cast<std::size_t>(key.code) << 17) ^ key.id;
        }
    };
    // Ids are few in practice; a table past this size starts again rather than grow for ever.
    static constexpr std::size_t MaximumAnswers = 4096;

    std::mutex lock;
    std::unordered_map<Key, const AFX_MSGMAP_ENTRY*, KeyHash> answers;
};

MessageMapCache::~MessageMapCache() { delete m_answers.load(); }

MessageMapCache::Answers& MessageMapCache::Table()
{
    Answers* table = m_answers.load(std::memory_order_acquire);
    if (table)
        return *table;
    auto* made = new Answers;
    // If another thread stored a table between the load and the exchange, the exchange fails and
    // writes that table into `table`, so the loser deletes its own and uses the winner's.
    if (m_answers.compare_exchange_strong(table, made, std::memory_order_acq_rel))
        return *made;
    delete made; // another thread made it first
    return *table;
}

bool MessageMapCache::Find(UINT message, UINT code, UINT id, const AFX_MSGMAP_ENTRY*& entry)
{
    Answers& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    auto found = table.answers.find(Answers::Key{message, code, id});
    if (found == table.answers.end())
        return false;
    // A stored null is a known "no handler" answer, which is different from returning false (not
    // known yet).
    entry = found->second;
    return true;
}

void MessageMapCache::Remember(UINT message, UINT code, UINT id, const AFX_MSGMAP_ENTRY* entry)
{
    Answers& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    // Clearing before the insert keeps the table at 4096 entries at most, and the new answer is
    // still kept.
    if (table.answers.size() >= Answers::MaximumAnswers)
        table.answers.clear();
    table.answers[Answers::Key{message, code, id}] = entry;
}

} // namespace platform
