/*
 * A bounds-checked growable array built on std::vector. Every index-taking accessor goes through
 * Checked, so a bad index throws instead of reaching memory outside the array. Growth always goes
 * through Reserve, which sets capacity by the framework's step rule rather than vector's own, and
 * only then resizes or inserts. Methods that take an element or array that may live inside this
 * array copy it first, because growing can reallocate the storage it refers to.
 */
#pragma once
// The framework's growable array. New elements are value-initialised (zero for numbers and
// pointers). An index outside the array throws CInvalidArgException instead of reaching memory
// that is not the array's. Room grows by the grow-by step given to SetSize, else by an eighth of
// the size (at least 4, at most 1024 elements).

#include <algorithm>
#include <vector>

#include "platform/base/Exception.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty() ? TRUE : FALSE; }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // Reserve runs before resize so that capacity follows the grow-by rule. A negative growBy
    // keeps the step already set, and 0 brings back the automatic eighth-of-size step.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        if (newSize < 0)
            AfxThrowInvalidArgException();
        if (growBy >= 0)
            m_growBy = growBy;
        Reserve(newSize);
        m_data.resize(static_cast<std::size_t>(newSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR index) const { return m_data[Checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_data[Checked(index)] = element; }
    TYPE& ElementAt(INT_PTR index) { return m_data[Checked(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return m_data[Checked(index)]; }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    void SetAtGrow(INT_PTR index, ARG_TYPE element)
    {
        if (index < 0)
            AfxThrowInvalidArgException();
        if (index >= GetSize()) {
            TYPE copy = element; // the element may live in this array
            SetSize(index + 1);
            m_data[static_cast<std::size_t>(index)] = std::move(copy);
            return;
        }
        m_data[static_cast<std::size_t>(index)] = element;
    }
    INT_PTR Add(ARG_TYPE element)
    {
        INT_PTR index = GetSize();
        SetAtGrow(index, element);
        return index;
    }
    INT_PTR Append(const CArray& source)
    {
        INT_PTR oldSize = GetSize();
        std::vector<TYPE> copy(source.m_data); // the source may be this array
        Reserve(oldSize + static_cast<INT_PTR>(copy.size()));
        m_data.insert(m_data.end(), copy.begin(), copy.end());
        return oldSize;
    }
    void Copy(const CArray& source)
    {
        // Copying onto itself is skipped; the vector assignment would leave the contents unchanged
        // anyway.
        if (&source != this)
            m_data = source.m_data;
    }

    // An index past the end first grows the array up to it.
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1)
    {
        if (index < 0 || count < 0)
            AfxThrowInvalidArgException();
        if (count == 0)
            return;
        // The element is copied before the vector grows, because a reference into this array would
        // dangle after reallocation.
        TYPE copy = element;
        if (index >= GetSize()) {
            SetSize(index + count);
            // Example: size 3, index 5, count 2 gives size 7. Slots 3 and 4 stay
            // value-initialised, and slots 5 and 6 get the element.
            std::fill_n(m_data.begin() + index, count, copy);
            return;
        }
        Reserve(GetSize() + count);
        m_data.insert(m_data.begin() + index, static_cast<std::size_t>(count), copy);
    }
    void InsertAt(INT_PTR startIndex, const CArray* newArray)
    {
        if (!newArray || startIndex < 0)
            AfxThrowInvalidArgException();
        // The copy guards against newArray being this array, whose storage the insert could move.
        std::vector<TYPE> copy(newArray->m_data);
        if (copy.empty())
            return;
        // A start past the end first pads the array with value-initialised elements up to
        // startIndex.
        if (startIndex > GetSize())
            SetSize(startIndex);
        Reserve(GetSize() + static_cast<INT_PTR>(copy.size()));
        m_data.insert(m_data.begin() + startIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        // The check is written as count > size - index rather than index + count > size, so a huge
        // count cannot overflow the sum.
        if (index < 0 || count < 0 || count > GetSize() - index)
            AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

private:
    // Converts to the vector's size type only after the range check, so a negative index never
    // becomes a huge unsigned one.
    std::size_t Checked(INT_PTR index) const
    {
        if (index < 0 || index >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<std::size_t>(index);
    }
    // Capacity grows by at least one step past its current value, even when only one more element
    // is wanted. The automatic step comes from the current size: size 80 gives step 10, so wanting
    // 81 with capacity 80 reserves 90. Size 16 gives 2, which is clamped up to 4, and size 100000
    // is clamped down to 1024.
    void Reserve(INT_PTR size)
    {
        auto wanted = static_cast<std::size_t>(size);
        if (wanted <= m_data.capacity())
            return;
        INT_PTR step = m_growBy;
        if (step <= 0)
            step = std::clamp<INT_PTR>(GetSize() / 8, 4, 1024);
        m_data.reserve(std::max(wanted, m_data.capacity() + static_cast<std::size_t>(step)));
    }

    std::vector<TYPE> m_data;
    INT_PTR m_growBy = -1;
};
