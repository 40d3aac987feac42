#pragma once

// Engine-internal: which collider pairs touch a trigger, step to step, and the callbacks that follow.

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"

namespace vornith::engine {

class Collider;

class TriggerPairs {
public:
    TriggerPairs() {
        m_kCurrent.reserve(RESERVED_PAIRS);
        m_kNext.reserve(RESERVED_PAIRS);
        m_kEvents.reserve(RESERVED_PAIRS);
    }

    void BeginStep() { m_kNext.clear(); }
    // One overlapping pair of this step (each pair once); ids are the colliders' stable physics ids.
    void Add(Collider& a, uint32_t idA, Collider& b, uint32_t idB);
    // Compares the step's pairs with the last step's, keeps the new set, then sends Enter, Stay and Exit.
    void EndStep();
    // Forgets the collider's pairs; with notify, the other side of each gets OnTriggerExit now.
    void Remove(const Collider& collider, bool notify);

    // The pair of these ids touched in the last step (and has not been forgotten since).
    bool Touched(uint32_t idA, uint32_t idB) const;

    size_t count() const { return m_kCurrent.size(); }

private:
    // Room for a crowded match from the start: a step with more pairs than any before would grow the sets mid-fight.
    static constexpr size_t RESERVED_PAIRS = 512;

    enum class Kind { Enter, Stay, Exit };
    struct Pair {
        uint64_t key = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        Handle<Collider> aHandle;
        Handle<Collider> bHandle;
    };
    struct Event {
        Kind kind;
        // Stay and Exit: the pair as the last step kept it, a set nothing changes while the calls run.
        const Pair* m_pKept = nullptr;
        // Enter: a copy, as handlers may take pairs out of the new set.
        Pair m_kEntered;
    };

    bool IsCurrent(uint64_t key) const;
    // Calls the hook on every enabled trigger handler of self's object while both colliders live (and, for Enter
    // and Stay, while the pair still touches), so a handler may destroy or switch off either side.
    void Send(Kind kind, const Pair& pair, bool toA) const;

    std::vector<Pair> m_kCurrent;  // sorted by key
    std::vector<Pair> m_kNext;     // from EndStep to the next BeginStep: the last step's set
    std::vector<Event> m_kEvents;
};

}  // namespace vornith::engine
