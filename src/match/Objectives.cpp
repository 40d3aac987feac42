/*
 * Keeps the bonuses and the flag in step with the server. The Send methods only report what
 * happened in the arena and change nothing here; bonuses vanish, the flag changes hands and
 * notices show when the server's message comes back through an On handler. Bonuses are held by id
 * from their spawn until they are collected or cleared. OnMatchStarted reads the center flag and
 * the current map's bases from the stage, so the map must be chosen before it runs.
 */
#include "match/Objectives.h"

#include "audio/AudioManager.h"
#include "effects/EffectsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "hero/Hero.h"
#include "match/Match.h"
#include "net/GameClient.h"
#include "objectives/Flag.h"
#include "objectives/FlagBase.h"

namespace vornith {

using engine::Log;

Objectives::Objectives(engine::Component& kOwner, Session& kSession, Match& kMatch, MatchEvents& kEvents)
    : m_kOwner(kOwner), m_kSession(kSession), m_kMatch(kMatch), m_kEvents(kEvents) {}

void Objectives::OnBonusSpawned(const MsgPacket& kPacket) {
    const int iType = kPacket.GetInt(1);
    const int iBonusID = kPacket.GetInt(2);
    const int iPosition = kPacket.GetInt(3);
    Log("OnBonusSpawned --> bonus_type = " + std::to_string(iType) + " bonus_pos = " + std::to_string(iPosition) +
        " bonus_id = " + std::to_string(iBonusID));
    // The type starts as HEAL, and a number that names no bonus type does not stop the spawn.
    BonusTypes eType = BonusTypes::HEAL;
    TryEnumFromNumber(iType, eType);
    SpawnBonus(eType, iPosition, iBonusID, false);
}

void Objectives::SpawnBonus(BonusTypes eType, int iPosition, int iBonusID, bool /*bInstant*/) {
    // A repeated spawn for an id still in the map is ignored, so one id never owns two objects.
    // The id becomes free again once the bonus is collected or all are cleared.
    if (m_kBonuses.count(iBonusID)) return;
    const std::string name = std::string(BONUS_POS_PREFIX) + std::to_string(iPosition);
    const engine::GameObject* points = m_kMatch.Stage().m_pBonusPositions.Get();
    // Position 3 means the child named BONUS_POS_PREFIX followed by "3", directly under the
    // current map's bonus positions. A map without that child gets no bonus and no entry.
    const engine::GameObject* point = points ? points->FindChild(name) : nullptr;
    if (!point) {
        Log(name + " child not found!");
        return;
    }
    EffectsManager* effects = EffectsManager::Of(m_kOwner.world());
    engine::GameObject* effect = effects ? effects->AddEffect(BONUS_EFFECT, point->transform().position()) : nullptr;
    Bonus* bonus = effect ? effect->GetComponent<Bonus>() : nullptr;
    if (!bonus) {
        engine::LogError("the Bonus effect has no Bonus");
        return;
    }
    // The bonus enters the map only after every lookup has succeeded and it has been set up, so a
    // failed spawn leaves its id unused.
    bonus->Setup(eType, iPosition, iBonusID, ObjectiveFieldLink(*this, m_kOwner));
    m_kBonuses[iBonusID] = bonus;
}

bool Objectives::ReportsFor(const Hero& kHero) const {
    // A bot this client does not drive stands where its casts last put it; its touches are its driver's to report.
    return kHero.IsLocalHero() || (kHero.IsBot && m_kMatch.DrivesBots());
}

// Reports the touch as hero id, then bonus id: hero 7 on bonus 12 sends "7_12". The bonus stays in
// the map until the server confirms through OnBonusCollected.
void Objectives::SendBonusCollect(Bonus& kBonus, Hero& kHero) {
    if (!m_kSession.IsConnected()) return;
    SendToServer(MsgPacket::MsgTypes::BONUS_COLLECTED,
                 std::to_string(kHero.HeroID) + "_" + std::to_string(kBonus.BonusID));
    Log("sending bonus collected ! bonus_id = " + std::to_string(kBonus.BonusID));
}

void Objectives::OnBonusCollected(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.GetInt(1);
    const int iBonusID = kPacket.GetInt(2);
    const int iAmount = kPacket.GetInt(3);
    Log("OnBonusCollected --> who collected = " + std::to_string(iHeroID) + " bonus_id = " + std::to_string(iBonusID));
    const auto it = m_kBonuses.find(iBonusID);
    if (it == m_kBonuses.end()) {
        engine::LogError("BONUS NOT FOUND!!!!!!!!!!!!!!!!!!!!!!");
        return;
    }
    // The pointer is read before the erase, which invalidates the iterator. The entry goes even
    // when its object is already gone, so the id does not linger.
    Bonus* bonus = it->second.Get();
    m_kBonuses.erase(it);
    if (!bonus) return;
    // The hero may have left the match by now; the bonus is removed all the same. Its type has to
    // be read before the object is destroyed below.
    if (Hero* hero = m_kMatch.GetHero(iHeroID)) hero->OnBonusCollected(bonus->BonusType, iAmount);
    m_kOwner.gameObject().scene().Destroy(&bonus->gameObject());
}

void Objectives::ClearBonuses() {
    engine::Scene& scene = m_kOwner.gameObject().scene();
    // Handles whose object is already gone are skipped; their entries disappear with the clear
    // that follows.
    for (const auto& [id, handle] : m_kBonuses)
        if (Bonus* bonus = handle.Get()) scene.Destroy(&bonus->gameObject());
    m_kBonuses.clear();
}

void Objectives::OnMatchStarted() {
    const ObjectiveFieldLink link(*this, m_kOwner);
    if (engine::GameObject* flag = CenterFlag())
        if (Flag* component = flag->GetComponent<Flag>()) component->SetField(link);
    const MatchStage& stage = m_kMatch.Stage();
    // A map without flag bases leaves these handles empty, and each empty one is passed over.
    for (engine::GameObject* base : {stage.m_pFlagBaseBlue.Get(), stage.m_pFlagBaseRed.Get()})
        if (FlagBase* component = base ? base->GetComponent<FlagBase>() : nullptr) component->SetField(link);
}

// The payload names the reporting client first and the carrier second, because the two can differ
// when this client reports for a bot: client 3 and hero 9 give "3_9". The connection check comes
// first since the client is dereferenced without a test of its own.
void Objectives::SendFlagTaken(int iHeroID) {
    if (!m_kSession.IsConnected()) return;
    Log("SendFlagTaken");
    SendToServer(MsgPacket::MsgTypes::FLAG_TAKEN,
                 std::to_string(m_kSession.Client()->ID()) + "_" + std::to_string(iHeroID));
}

void Objectives::SendFlagCaptured(int iHeroID) {
    if (!m_kSession.IsConnected()) return;
    Log("SendFlagCaptured");
    SendToServer(MsgPacket::MsgTypes::FLAG_CAPTURED,
                 std::to_string(m_kSession.Client()->ID()) + "_" + std::to_string(iHeroID));
}

void Objectives::OnFlagTaken(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.GetInt(1);
    Hero* hero = m_kMatch.GetHero(iHeroID);
    // For an unknown hero nothing changes at all: the center flag stays as it is and no notice or
    // sound follows.
    if (!hero) return;
    Log("OnFlagTaken --> who? " + hero->Nickname);
    // The center flag is hidden while a hero carries it; in this class only OnFlagRespawn shows it
    // again.
    if (engine::GameObject* flag = CenterFlag()) flag->SetActive(false);
    hero->HasFlag = true;
    m_kEvents.OnNoticeGlobal(ColoredName(*hero) + " picked up the flag!");
    PlaySound(FLAG_TAKEN);
}

void Objectives::OnFlagCaptured(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.GetInt(1);
    Hero* hero = m_kMatch.GetHero(iHeroID);
    if (!hero) return;
    Log("OnFlagCaptured --> who? " + hero->Nickname);
    hero->HasFlag = false;
    const MatchStage& stage = m_kMatch.Stage();
    // The effect plays at the base of the capturing hero's own team, and any team but Blue uses
    // the red one. Without a base or an effects manager only the effect is skipped; the notice,
    // score and sound still follow.
    const engine::GameObject* base =
        hero->GetTeam() == PlayerTeams::Blue ? stage.m_pFlagBaseBlue.Get() : stage.m_pFlagBaseRed.Get();
    if (EffectsManager* effects = EffectsManager::Of(m_kOwner.world()); effects && base)
        effects->AddEffect(CAPTURE_EFFECT, base->transform().position() + engine::Vector3{0, CAPTURE_FX_HEIGHT, 0});
    m_kEvents.OnNoticeGlobal(ColoredName(*hero) + " captured the flag!");
    m_kEvents.OnFlagCaptured(*hero);
    PlaySound(FLAG_CAPTURED);
}

void Objectives::OnFlagDropped(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.GetInt(1);
    Hero* hero = m_kMatch.GetHero(iHeroID);
    if (!hero) return;
    Log("OnFlagDropped --> who? " + hero->Nickname);
    // Only the carrier's mark is cleared. The center flag does not reappear here but waits for the
    // server's respawn message.
    hero->HasFlag = false;
    m_kEvents.OnNoticeGlobal(ColoredName(*hero) + " lost the flag!");
}

// Needs nothing from the packet, since there is a single center flag. Heroes' HasFlag is not
// touched, so it relies on the capture or drop message to have cleared it.
void Objectives::OnFlagRespawn(const MsgPacket& /*kPacket*/) {
    Log("OnFlagRespawn !!!!");
    if (engine::GameObject* flag = CenterFlag()) flag->SetActive(true);
    PlaySound(FLAG_RESPAWN, FLAG_RESPAWN_VOLUME);
    m_kEvents.OnNoticeGlobal("<color=" + std::string(FLAG_NOTICE_COLOR) + ">Flag</color> has spawned");
}

engine::GameObject* Objectives::CenterFlag() const { return m_kMatch.Stage().Root(MatchStage::CENTER_FLAG); }

std::string Objectives::ColoredName(const Hero& kHero) const {
    const Hero* player = m_kMatch.LocalHero();
    // The local hero is tested by address, so its own name gets the friend colour whatever the
    // alliance check says. With no local hero, every name gets the enemy colour.
    const bool bFriend = player && (&kHero == player || Hero::IsAlliedWith(kHero, *player));
    return "<color=" + std::string(bFriend ? FRIEND_TEXT_COLOR : ENEMY_TEXT_COLOR) + ">" + kHero.Nickname + "</color>";
}

void Objectives::PlaySound(std::string_view strName, float fVolume) const {
    if (AudioManager* audio = AudioManager::Of(m_kOwner.world())) audio->PlaySound(strName, fVolume);
}

void Objectives::SendToServer(MsgPacket::MsgTypes eType, const std::string& strPayload) const {
    // Without a client the message is dropped, not queued.
    if (GameClient* client = m_kSession.Client()) client->SendToServer(MsgPacket(eType, strPayload));
}

}  // namespace vornith
