#pragma once
// A pointer array that takes and gives one pointer type, over CPtrArray or CObArray.

#include <type_traits>
#include <utility>

#include "platform/framework/ObArray.h"
#include "platform/framework/PtrArray.h"

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
    using Base = BASE_CLASS;
    // CPtrArray holds void*, CObArray holds CObject*.
    using Stored = std::remove_reference_t<decltype(std::declval<Base&>().ElementAt(0))>;

public:
    TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(Base::GetAt(index)); }
    TYPE operator[](INT_PTR index) const { return GetAt(index); }
    // The element itself, for code that assigns through it (the pointer types share a layout).
    TYPE& ElementAt(INT_PTR index) { return reinterpret_cast<TYPE&>(Base::ElementAt(index)); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }

    void SetAt(INT_PTR index, TYPE element) { Base::SetAt(index, static_cast<Stored>(element)); }
    void SetAtGrow(INT_PTR index, TYPE element) { Base::SetAtGrow(index, static_cast<Stored>(element)); }
    INT_PTR Add(TYPE element) { return Base::Add(static_cast<Stored>(element)); }
    INT_PTR Append(const CTypedPtrArray& source) { return Base::Append(source); }
    void Copy(const CTypedPtrArray& source) { Base::Copy(source); }
    void InsertAt(INT_PTR index, TYPE element, INT_PTR count = 1)
    {
        Base::InsertAt(index, static_cast<Stored>(element), count);
    }
    void InsertAt(INT_PTR startIndex, CTypedPtrArray* newArray) { Base::InsertAt(startIndex, newArray); }
};
