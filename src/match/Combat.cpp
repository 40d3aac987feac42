#include "match/Combat.h"

#include "hero/Hero.h"
#include "match/Match.h"

namespace vornith {

Combat::Combat(engine::Component& kOwner, Session& kSession, GameData& kData, Match& kMatch, MatchEvents& kEvents)
    : m_kOwner(kOwner), m_kSession(kSession), m_kData(kData), m_kMatch(kMatch), m_kEvents(kEvents) {}

Hero* Combat::FindHero(int iHeroID) const {
    return m_kSession.IsOwnClient(iHeroID) ? m_kSession.ThePlayerHero() : m_kMatch.GetHero(iHeroID);
}

}  // namespace vornith
