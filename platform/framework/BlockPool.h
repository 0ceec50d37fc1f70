#pragma once
// Nodes of the framework's lists and maps, allocated a block of the block size at a time and kept
// on a free list when released; Clear gives every block back at once. A node needs a `next`
// pointer, which links the free list while the node is not in use.

#include <memory>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

template <class Node>
class BlockPool {
public:
    explicit BlockPool(INT_PTR blockSize) : m_blockSize(blockSize > 0 ? blockSize : 10) { }

    Node* Take()
    {
        if (!m_free) {
            auto block = std::make_unique<Node[]>(static_cast<std::size_t>(m_blockSize));
            for (INT_PTR i = m_blockSize - 1; i >= 0; --i) {
                block[i].next = m_free;
                m_free = &block[i];
            }
            m_blocks.push_back(std::move(block));
        }
        Node* node = m_free;
        m_free = node->next;
        node->next = nullptr;
        return node;
    }
    void Give(Node* node)
    {
        node->next = m_free;
        m_free = node;
    }
    void Clear()
    {
        m_free = nullptr;
        m_blocks.clear();
    }

private:
    Node* m_free = nullptr;
    std::vector<std::unique_ptr<Node[]>> m_blocks;
    INT_PTR m_blockSize;
};

} // namespace platform
