/*
 * Keeps the list as head and tail node pointers over nodes taken from a block pool. NewNode and
 * FreeNode keep m_nCount in step with the nodes handed out, and each POSITION is simply a node's
 * address. Removing the last node resets the list and clears the pool.
 */
#include "platform/framework/PtrList.h"

#include "platform/base/Exception.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)

CPtrList::CPtrList(INT_PTR blockSize) : m_pool(blockSize) { }

CPtrList::~CPtrList() = default;

// Only a null position is caught, with CInvalidArgException; any other value is taken as a node
// address.
CPtrList::Node* CPtrList::ToNode(POSITION position)
{
    if (!position)
        AfxThrowInvalidArgException();
    return reinterpret_cast<Node*>(position);
}

CPtrList::Node* CPtrList::NewNode(Node* prev, Node* next, void* data)
{
    Node* node = m_pool.Take();
    node->prev = prev;
    node->next = next;
    node->data = data;
    ++m_nCount;
    return node;
}

void CPtrList::FreeNode(Node* node)
{
    // The node goes back to the pool cleared; when it was the last one, RemoveAll releases the
    // pool's blocks.
    node->data = nullptr;
    node->prev = nullptr;
    m_pool.Give(node);
    if (--m_nCount == 0)
        RemoveAll();
}

void CPtrList::RemoveAll()
{
    // All nodes are dropped without touching what the elements point at.
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
    m_pool.Clear();
}

POSITION CPtrList::AddHead(void* element)
{
    Node* node = NewNode(nullptr, m_pNodeHead, element);
    if (m_pNodeHead)
        m_pNodeHead->prev = node;
    else
        m_pNodeTail = node;
    m_pNodeHead = node;
    return reinterpret_cast<POSITION>(node);
}

POSITION CPtrList::AddTail(void* element)
{
    Node* node = NewNode(m_pNodeTail, nullptr, element);
    if (m_pNodeTail)
        m_pNodeTail->next = node;
    else
        m_pNodeHead = node;
    m_pNodeTail = node;
    return reinterpret_cast<POSITION>(node);
}

void CPtrList::AddHead(CPtrList* list)
{
    if (!list)
        AfxThrowInvalidArgException();
    // Walking from the tail keeps the other list's order, and works when it is this list.
    POSITION position = list->GetTailPosition();
    // The count is taken before adding, so adding a list to itself doubles it exactly once.
    INT_PTR count = list->GetCount();
    for (INT_PTR i = 0; i < count; ++i)
        AddHead(list->GetPrev(position));
}

void CPtrList::AddTail(CPtrList* list)
{
    if (!list)
        AfxThrowInvalidArgException();
    POSITION position = list->GetHeadPosition();
    INT_PTR count = list->GetCount();
    for (INT_PTR i = 0; i < count; ++i)
        AddTail(list->GetNext(position));
}

void* CPtrList::RemoveHead()
{
    void* data = GetHead();
    // GetHead throws on an empty list before anything is removed.
    RemoveAt(GetHeadPosition());
    return data;
}

void* CPtrList::RemoveTail()
{
    void* data = GetTail();
    RemoveAt(GetTailPosition());
    return data;
}

POSITION CPtrList::GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }

POSITION CPtrList::GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }

void*& CPtrList::GetNext(POSITION& position)
{
    Node* node = ToNode(position);
    position = reinterpret_cast<POSITION>(node->next);
    return node->data;
}

void*& CPtrList::GetPrev(POSITION& position)
{
    Node* node = ToNode(position);
    position = reinterpret_cast<POSITION>(node->prev);
    return node->data;
}

void*& CPtrList::GetAt(POSITION position) { return ToNode(position)->data; }

void CPtrList::SetAt(POSITION position, void* element) { ToNode(position)->data = element; }

void CPtrList::RemoveAt(POSITION position)
{
    Node* node = ToNode(position);
    // A node at either end moves the head or tail pointer past it.
    if (node->prev)
        node->prev->next = node->next;
    else
        m_pNodeHead = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_pNodeTail = node->prev;
    FreeNode(node);
}

POSITION CPtrList::InsertBefore(POSITION position, void* element)
{
    // A null position inserts at the head, and InsertAfter's null inserts at the tail.
    if (!position)
        return AddHead(element);
    Node* old = ToNode(position);
    Node* node = NewNode(old->prev, old, element);
    if (old->prev)
        old->prev->next = node;
    else
        m_pNodeHead = node;
    old->prev = node;
    return reinterpret_cast<POSITION>(node);
}

POSITION CPtrList::InsertAfter(POSITION position, void* element)
{
    if (!position)
        return AddTail(element);
    Node* old = ToNode(position);
    Node* node = NewNode(old, old->next, element);
    if (old->next)
        old->next->prev = node;
    else
        m_pNodeTail = node;
    old->next = node;
    return reinterpret_cast<POSITION>(node);
}

POSITION CPtrList::Find(void* value, POSITION startAfter) const
{
    // The search begins after startAfter, so passing back the last position found walks through
    // every match; elements are compared as pointer values.
    Node* node = startAfter ? ToNode(startAfter)->next : m_pNodeHead;
    for (; node; node = node->next)
        if (node->data == value)
            return reinterpret_cast<POSITION>(node);
    return nullptr;
}

POSITION CPtrList::FindIndex(INT_PTR index) const
{
    // The walk starts at the head, so its cost grows with the index; index 0 is the head.
    if (index < 0 || index >= m_nCount)
        return nullptr;
    Node* node = m_pNodeHead;
    while (index-- > 0)
        node = node->next;
    return reinterpret_cast<POSITION>(node);
}
