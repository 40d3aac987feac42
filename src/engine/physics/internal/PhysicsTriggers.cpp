#include "engine/physics/internal/PhysicsTriggers.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace vornith::engine {

void TriggerPairs::Add(Collider& a, uint32_t idA, Collider& b, uint32_t idB) {
    Pair pair;
    if (idA > idB) {
        std::swap(idA, idB);
        pair.a = &b;
        pair.b = &a;
    } else {
        pair.a = &a;
        pair.b = &b;
    }
    pair.key = (static_cast<uint64_t>(idA) << 32) | idB;
    pair.aHandle = Handle<Collider>(pair.a);
    pair.bHandle = Handle<Collider>(pair.b);
    m_kNext.push_back(std::move(pair));
}

void TriggerPairs::EndStep() {
    std::sort(m_kNext.begin(), m_kNext.end(), [](const Pair& l, const Pair& r) { return l.key < r.key; });
    m_kEvents.clear();
    size_t i = 0, j = 0;
    while (i < m_kCurrent.size() || j < m_kNext.size()) {
        // A stay takes the last step's pair: the same colliders, and it costs no copy of their handles.
        if (j == m_kNext.size() || (i < m_kCurrent.size() && m_kCurrent[i].key < m_kNext[j].key)) {
            m_kEvents.push_back({Kind::Exit, &m_kCurrent[i++], {}});
        } else if (i == m_kCurrent.size() || m_kNext[j].key < m_kCurrent[i].key) {
            m_kEvents.push_back({Kind::Enter, nullptr, m_kNext[j++]});
        } else {
            m_kEvents.push_back({Kind::Stay, &m_kCurrent[i++], {}});
            ++j;
        }
    }
    // The new set is in force before any handler runs, so a collider a handler switches off leaves it cleanly. The
    // swap moves no element, so the last step's pairs stay where the events point, untouched until BeginStep.
    m_kCurrent.swap(m_kNext);
    for (size_t e = 0; e < m_kEvents.size(); ++e) {
        const Event& event = m_kEvents[e];
        const Pair& pair = event.m_pKept ? *event.m_pKept : event.m_kEntered;
        Send(event.kind, pair, true);
        Send(event.kind, pair, false);
    }
    m_kEvents.clear();
}

void TriggerPairs::Remove(const Collider& collider, bool notify) {
    // One pair at a time: each exit handler may remove more pairs.
    for (;;) {
        const auto it = std::find_if(m_kCurrent.begin(), m_kCurrent.end(),
                                     [&](const Pair& p) { return p.a == &collider || p.b == &collider; });
        if (it == m_kCurrent.end()) return;
        const Pair pair = *it;
        m_kCurrent.erase(it);
        if (notify) Send(Kind::Exit, pair, pair.b == &collider);
    }
}

bool TriggerPairs::Touched(uint32_t idA, uint32_t idB) const {
    if (idA > idB) std::swap(idA, idB);
    return IsCurrent((static_cast<uint64_t>(idA) << 32) | idB);
}

bool TriggerPairs::IsCurrent(uint64_t key) const {
    const auto it = std::lower_bound(m_kCurrent.begin(), m_kCurrent.end(), key,
                                     [](const Pair& p, uint64_t k) { return p.key < k; });
    return it != m_kCurrent.end() && it->key == key;
}

void TriggerPairs::Send(Kind kind, const Pair& pair, bool toA) const {
    const Handle<Collider>& selfHandle = toA ? pair.aHandle : pair.bHandle;
    const Handle<Collider>& otherHandle = toA ? pair.bHandle : pair.aHandle;
    const auto live = [&] { return selfHandle && otherHandle && (kind == Kind::Exit || IsCurrent(pair.key)); };
    if (!live()) return;
    GameObject& self = selfHandle->gameObject();
    // Only handlers run code here, so an object without any stays without any until the calls are over.
    if (!self.hasTriggerHandlers()) return;
    Collider& other = *otherHandle;
    // Whether the pair still holds changes only through a handler, so it is asked again only after one.
    bool bLive = true;
    for (size_t i = 0; bLive && i < self.components().size(); ++i) {
        Component* component = self.components()[i].get();
        if (!component->handlesTriggers() || !component->isActiveAndEnabled()) continue;
        switch (kind) {
            case Kind::Enter: component->OnTriggerEnter(other); break;
            case Kind::Stay: component->OnTriggerStay(other); break;
            case Kind::Exit: component->OnTriggerExit(other); break;
        }
        bLive = live();
    }
}

}  // namespace vornith::engine
