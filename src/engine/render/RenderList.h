#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vornith::engine {

template <class T>
class RenderList;

// Where a render component stands in its list, so that enabling and disabling it costs the same however many others
// there are.
class RenderListEntry {
    template <class T>
    friend class RenderList;
    int m_iRenderSlot = -1;
};

// Enabled render components of one kind, in the order they were enabled. A removal leaves a hole that the next read
// closes; many holes, or holes in a full list, are closed as they come, so a list nobody reads (headless) grows only
// when its live items outnumber its room.
template <class T>
class RenderList {
public:
    RenderList() {
        m_kItems.reserve(RESERVED);
        m_kEntries.reserve(RESERVED);
    }

    void Add(T* item) {
        if (Contains(item)) return;
        if (m_iHoles > 0 && (static_cast<size_t>(m_iHoles) * 2 > m_kItems.size() || m_kItems.size() == capacity()))
            Compact();
        item->m_iRenderSlot = static_cast<int>(m_kItems.size());
        m_kItems.push_back(item);
        m_kEntries.push_back(item);
    }
    void Remove(T* item) {
        if (!Contains(item)) return;
        m_kItems[static_cast<size_t>(item->m_iRenderSlot)] = nullptr;
        m_kEntries[static_cast<size_t>(item->m_iRenderSlot)] = nullptr;
        item->m_iRenderSlot = -1;
        ++m_iHoles;
    }
    bool Contains(const T* item) const {
        const int slot = item->m_iRenderSlot;
        return slot >= 0 && static_cast<size_t>(slot) < m_kItems.size() && m_kItems[static_cast<size_t>(slot)] == item;
    }
    size_t size() const { return Compact().size(); }
    bool empty() const { return size() == 0; }
    auto begin() const { return Compact().cbegin(); }
    auto end() const { return Compact().cend(); }
    T* operator[](size_t i) const { return Compact()[i]; }
    // Items it holds before it takes the heap again.
    size_t capacity() const { return m_kItems.capacity(); }

private:
    // Room for a busy match, holes included, from the start: a list that grows takes the heap in the middle of a fight.
    static constexpr size_t RESERVED = 1024;

    const std::vector<T*>& Compact() const {
        if (m_iHoles == 0) return m_kItems;
        std::erase(m_kItems, nullptr);
        std::erase(m_kEntries, nullptr);
        for (size_t i = 0; i < m_kEntries.size(); ++i) m_kEntries[i]->m_iRenderSlot = static_cast<int>(i);
        m_iHoles = 0;
        return m_kItems;
    }

    mutable std::vector<T*> m_kItems;
    // The same items as entries, so that reading the list needs no more than a declaration of T.
    mutable std::vector<RenderListEntry*> m_kEntries;
    mutable int m_iHoles = 0;
};

}  // namespace vornith::engine
