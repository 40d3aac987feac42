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
    std::vector<size_t> m_kTriggerAt;  // the triggers' places in the sorted entries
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

    // A pair is met from the one that comes first in the order: a trigger looks at everything after it, anything
    // else only at the triggers after it, so long solid walls do not walk the other solids they span.
    m_kTriggerAt.clear();
    for (size_t i = 0; i < m_kEntries.size(); ++i)
        if (m_kEntries[i].m_bTrigger) m_kTriggerAt.push_back(i);
    const auto fnMeet = [&](const Entry& kA, const Entry& kB) {
        if (kA.m_fMin[1] > kB.m_fMax[1] || kB.m_fMin[1] > kA.m_fMax[1] || kA.m_fMin[2] > kB.m_fMax[2] ||
            kB.m_fMin[2] > kA.m_fMax[2])
            return;
        if (kA.m_bTrigger && (!kB.m_bTrigger || kA.m_iId < kB.m_iId))
            fnPair(*kA.m_pCollider, *kB.m_pCollider);
        else
            fnPair(*kB.m_pCollider, *kA.m_pCollider);
    };
    size_t iNextTrigger = 0;  // in m_kTriggerAt: the first trigger after i
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        const Entry& kA = m_kEntries[i];
        if (kA.m_bTrigger) {
            ++iNextTrigger;
            for (size_t j = i + 1; j < m_kEntries.size() && m_kEntries[j].m_fMin[0] <= kA.m_fMax[0]; ++j)
                fnMeet(kA, m_kEntries[j]);
        } else {
            for (size_t t = iNextTrigger;
                 t < m_kTriggerAt.size() && m_kEntries[m_kTriggerAt[t]].m_fMin[0] <= kA.m_fMax[0]; ++t)
                fnMeet(kA, m_kEntries[m_kTriggerAt[t]]);
        }
    }
}

}  // namespace vornith::engine
