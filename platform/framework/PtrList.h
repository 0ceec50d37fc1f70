#pragma once
// A doubly linked list of untyped pointers. Nodes come from blocks of the block size (10 by
// default) and go back to a free list; all of it is released when the list empties. A POSITION
// stays valid until its own node is removed.

#include "platform/base/Object.h"
#include "platform/framework/BlockPool.h"
#include "platform/framework/Position.h"

class CPtrList : public CObject {
    DECLARE_DYNAMIC(CPtrList)

public:
    explicit CPtrList(INT_PTR blockSize = 10);
    ~CPtrList() override;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0 ? TRUE : FALSE; }

    void*& GetHead() { return GetAt(GetHeadPosition()); }
    void* GetHead() const { return GetAt(GetHeadPosition()); }
    void*& GetTail() { return GetAt(GetTailPosition()); }
    void* GetTail() const { return GetAt(GetTailPosition()); }
    void* RemoveHead();
    void* RemoveTail();
    POSITION AddHead(void* element);
    POSITION AddTail(void* element);
    void AddHead(CPtrList* list);
    void AddTail(CPtrList* list);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // The element at the position; the position moves to the next (previous) one.
    void*& GetNext(POSITION& position);
    void* GetNext(POSITION& position) const { return const_cast<CPtrList*>(this)->GetNext(position); }
    void*& GetPrev(POSITION& position);
    void* GetPrev(POSITION& position) const { return const_cast<CPtrList*>(this)->GetPrev(position); }
    // A null position (the head or tail of an empty list too) throws CInvalidArgException.
    void*& GetAt(POSITION position);
    void* GetAt(POSITION position) const { return const_cast<CPtrList*>(this)->GetAt(position); }
    void SetAt(POSITION position, void* element);
    void RemoveAt(POSITION position);
    POSITION InsertBefore(POSITION position, void* element);
    POSITION InsertAfter(POSITION position, void* element);

    // The first position holding the value after `startAfter` (from the head when null).
    POSITION Find(void* value, POSITION startAfter = nullptr) const;
    // The position of the index-th element, null outside the list.
    POSITION FindIndex(INT_PTR index) const;

private:
    struct Node {
        Node* next = nullptr;
        Node* prev = nullptr;
        void* data = nullptr;
    };
    Node* NewNode(Node* prev, Node* next, void* data);
    void FreeNode(Node* node);
    static Node* ToNode(POSITION position);

    Node* m_pNodeHead = nullptr;
    Node* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    platform::BlockPool<Node> m_pool;
};
