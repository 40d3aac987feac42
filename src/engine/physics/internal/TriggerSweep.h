#pragma once

// Engine-internal: the pairs of colliders whose bounds overlap, one of them a trigger, found by sort and sweep.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vornith::engine {

class Collider;

// Keeps the colliders ordered by where their bounds start along x from one step to the next: after the small moves
// of a frame the sort is close to one pass, and the sweep meets only the pairs that overlap along x.
class TriggerSweep {
public:
    struct Entry {
        float m_fMin[3];
        float m_fMax[3];
        Collider* m_pCollider;
        uint32_t m_iId;
        bool m_bTrigger;
    };

    void Add(Collider& kCollider) { m_kOrder.push_back(&kCollider); }
    void Remove(const Collider& kCollider) {
        std::replace_if(
            m_kOrder.begin(), m_kOrder.end(), [&](const Collider* pKept) { return pKept == &kCollider; }, nullptr);
    }

    // fnFill(collider, entry) sets the entry's bounds, id and trigger role for this sweep. Then fnPair(trigger,
    // other) is called once for every pair whose bounds overlap or touch, at least one of them a trigger; of two
    // triggers the one with the lower id comes first.
    template <class FnFill, class FnPair>
    void Run(FnFill fnFill, FnPair fnPair);

private:
    std::vector<Collider*> m_kOrder;  // the last sweep's order, newcomers at the end; null where one left
    std::vector<Entry> m_kEntries;
    std::vector<Collider*> m_kUnbounded;
};

template <class FnFill, class FnPair>
void TriggerSweep::Run(FnFill fnFill, FnPair fnPair) {
    m_kEntries.clear();
    m_kUnbounded.clear();
    for (Collider* pCollider : m_kOrder) {
        if (!pCollider) continue;
        Entry& kEntry = m_kEntries.emplace_back();
        kEntry.m_pCollider = pCollider;
        fnFill(*pCollider, kEntry);
        // Bounds with a NaN overlap nothing, as in the collision world's own search.
        if (!(kEntry.m_fMin[0] <= kEntry.m_fMax[0])) {
            m_kUnbounded.push_back(pCollider);
            m_kEntries.pop_back();
        }
    }
    // Insertion sort: linear in the entries plus the places they moved by.
    for (size_t i = 1; i < m_kEntries.size(); ++i) {
        const Entry kMoving = m_kEntries[i];
        size_t j = i;
        for (; j > 0 && m_kEntries[j - 1].m_fMin[0] > kMoving.m_fMin[0]; --j) m_kEntries[j] = m_kEntries[j - 1];
        m_kEntries[j] = kMoving;
    }
    m_kOrder.clear();
    for (const Entry& kEntry : m_kEntries) m_kOrder.push_back(kEntry.m_pCollider);
    m_kOrder.insert(m_kOrder.end(), m_kUnbounded.begin(), m_kUnbounded.end());

    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        const Entry& kA = m_kEntries[i];
        for (size_t j = i + 1; j < m_kEntries.size() && m_kEntries[j].m_fMin[0] <= kA.m_fMax[0]; ++j) {
            const Entry& kB = m_kEntries[j];
            if (!kA.m_bTrigger && !kB.m_bTrigger) continue;
            if (kA.m_fMin[1] > kB.m_fMax[1] || kB.m_fMin[1] > kA.m_fMax[1] || kA.m_fMin[2] > kB.m_fMax[2] ||
                kB.m_fMin[2] > kA.m_fMax[2])
                continue;
            const bool bAFirst = kA.m_bTrigger && (!kB.m_bTrigger || kA.m_iId < kB.m_iId);
            if (bAFirst)
                fnPair(*kA.m_pCollider, *kB.m_pCollider);
            else
                fnPair(*kB.m_pCollider, *kA.m_pCollider);
        }
    }
}

}  // namespace vornith::engine
