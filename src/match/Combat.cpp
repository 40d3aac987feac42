#include "match/Combat.h"

#include <string>

#include "hero/Hero.h"
#include "match/Match.h"

namespace vornith {

Combat::Combat(engine::Component& kOwner, Session& kSession, GameData& kData, Match& kMatch, MatchEvents& kEvents)
    : m_kOwner(kOwner), m_kSession(kSession), m_kData(kData), m_kMatch(kMatch), m_kEvents(kEvents) {
    // The slots keep their state whether or not a bar shows them; the HUD's bar binds to them as it is built.
    for (int i = 0; i < SKILL_SLOT_COUNT; ++i) {
        UISkillSlot& slot = m_kSlots[static_cast<size_t>(i)];
        slot.SetContext(*this);
        slot.SetupKeybind(std::to_string(i + 1));
    }
}

Hero* Combat::FindHero(int iHeroID) const {
    return m_kSession.IsOwnClient(iHeroID) ? m_kSession.ThePlayerHero() : m_kMatch.GetHero(iHeroID);
}

}  // namespace vornith
