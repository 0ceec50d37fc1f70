#pragma once
// The framework's hash map. Associations come from blocks of the block size (10 by default) and
// go back to a free list; the hash table (17 buckets unless InitHashTable says otherwise) is made
// on the first insertion and stays its size.
//
// Iteration order: GetStartPosition/GetNextAssoc walk the buckets from 0 up, and within a bucket
// the newest association first. The bucket is the key's hash modulo the table size: an integer
// key hashes to its own value taken as unsigned (a 64-bit one folds its high half onto the low), a pointer key to its
// address shifted right by 4, and a text key (CString) to h = h * 33 + c over its characters.
// Pointer keys compare as addresses, text keys by their characters (case matters).

#include <type_traits>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Exception.h"
#include "platform/framework/BlockPool.h"
#include "platform/framework/Position.h"

namespace platform {

template <class KEY>
struct MapKeyHash {
    template <class ARG_KEY>
    static UINT Hash(const ARG_KEY& key)
    {
        if constexpr (std::is_pointer_v<KEY>) {
            return static_cast<UINT>(reinterpret_cast<UINT_PTR>(key) >> 4);
        } else {
            static_assert(std::is_integral_v<KEY> || std::is_enum_v<KEY>, "no hash for this key type");
            using Integer = typename std::conditional_t<std::is_enum_v<KEY>, std::underlying_type<KEY>,
                                                        std::type_identity<KEY>>::type;
            auto value = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<Integer>>(key));
            return static_cast<UINT>(value ^ (value >> 32));
        }
    }
};

template <>
struct MapKeyHash<CString> {
    static UINT Hash(const WCHAR* key)
    {
        UINT hash = 0;
        for (; key && *key; ++key)
            hash = hash * 33 + *key;
        return hash;
    }
};

} // namespace platform

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    explicit CMap(INT_PTR blockSize = 10) : m_pool(blockSize) { }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0 ? TRUE : FALSE; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        UINT bucket = 0;
        const Assoc* assoc = Find(key, bucket);
        if (!assoc)
            return FALSE;
        value = assoc->value;
        return TRUE;
    }
    // The value of the key, added (value-initialised) when missing.
    VALUE& operator[](ARG_KEY key)
    {
        UINT bucket = 0;
        if (Assoc* assoc = Find(key, bucket))
            return assoc->value;
        if (m_buckets.empty())
            m_buckets.assign(m_nHashTableSize, nullptr);
        Assoc* assoc = NewAssoc();
        assoc->key = key;
        assoc->bucket = bucket;
        assoc->next = m_buckets[bucket];
        m_buckets[bucket] = assoc;
        return assoc->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty())
            return FALSE;
        UINT bucket = Bucket(key);
        for (Assoc** link = &m_buckets[bucket]; *link; link = &(*link)->next) {
            if ((*link)->key == key) {
                Assoc* assoc = *link;
                *link = assoc->next;
                FreeAssoc(assoc);
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        m_buckets.clear();
        m_pool.Clear();
        m_nCount = 0;
    }

    // Null for an empty map.
    POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(FirstFrom(0)); }
    // Gives the association at the position and moves the position to the next one (null at
    // the end). Removing the association just given does not disturb the walk.
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const
    {
        if (!position)
            AfxThrowInvalidArgException();
        const Assoc* assoc = reinterpret_cast<const Assoc*>(position);
        key = assoc->key;
        value = assoc->value;
        const Assoc* next = assoc->next ? assoc->next : FirstFrom(assoc->bucket + 1);
        position = reinterpret_cast<POSITION>(const_cast<Assoc*>(next));
    }

    // Sets the number of buckets; only an empty map takes a new size.
    void InitHashTable(UINT hashSize, BOOL allocateNow = TRUE)
    {
        if (m_nCount != 0 || hashSize == 0)
            return;
        m_nHashTableSize = hashSize;
        m_buckets.clear();
        if (allocateNow)
            m_buckets.assign(m_nHashTableSize, nullptr);
    }

private:
    struct Assoc {
        Assoc* next = nullptr;
        UINT bucket = 0;
        KEY key{};
        VALUE value{};
    };

    UINT Bucket(ARG_KEY key) const { return platform::MapKeyHash<KEY>::Hash(key) % m_nHashTableSize; }
    Assoc* Find(ARG_KEY key, UINT& bucket) const
    {
        bucket = Bucket(key);
        if (m_buckets.empty())
            return nullptr;
        for (Assoc* assoc = m_buckets[bucket]; assoc; assoc = assoc->next)
            if (assoc->key == key)
                return assoc;
        return nullptr;
    }
    Assoc* FirstFrom(UINT bucket) const
    {
        for (; bucket < m_buckets.size(); ++bucket)
            if (m_buckets[bucket])
                return m_buckets[bucket];
        return nullptr;
    }
    Assoc* NewAssoc()
    {
        Assoc* assoc = m_pool.Take();
        ++m_nCount;
        return assoc;
    }
    void FreeAssoc(Assoc* assoc)
    {
        assoc->key = KEY{};
        assoc->value = VALUE{};
        m_pool.Give(assoc);
        // An empty map gives its memory back, but keeps its table size.
        if (--m_nCount == 0)
            RemoveAll();
    }

    std::vector<Assoc*> m_buckets;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    platform::BlockPool<Assoc> m_pool;
};
