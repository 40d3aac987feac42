/*
 * Carries casts between the local hero, the server and the heroes on screen. The send methods only
 * ask; OnStartCast, OnEndCast and OnStopCast act on the server's messages, finding heroes and
 * skills by the ids in the packet. The slots share m_kSlotShared, whose WaitingForServer flag is
 * cleared when a start or end of the own client's cast is handled. The local hero must exist
 * before OnMatchStarted, because its class decides the slots and the skill-to-slot map that the
 * cooldown and activation calls go through.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "hero/Hero.h"
#include "hero/PositionText.h"
#include "match/Combat.h"
#include "match/Match.h"
#include "net/EnumNames.h"
#include "net/GameClient.h"

// The casting half of combat: the server's start, release and stop of casts, the requests this client sends, and
// the local hero's skill slots with the bar that shows them.
namespace vornith {

namespace {

const Skill* SkillOf(const GameData& kData, int iSkill) {
    // Only a place for the result: when the conversion fails, null is returned and this value goes
    // unread.
    SkillTypes eType = SkillTypes::FIREBOLT;
    return TryEnumFromNumber(iSkill, eType) ? kData.GetSkill(eType) : nullptr;
}

// Field 5 of START_CAST places the caster only when it holds a position; anything else reads as zero.
engine::Vector3 CasterPosition(const std::string& strText) {
    // ParsePositionText leaves its output alone on failure, so a text with a '$' but too few
    // numbers, such as "1.50$2.00", also ends as zero.
    engine::Vector3 position = engine::Vector3::zero();
    if (!strText.empty() && strText.find('$') != std::string::npos) ParsePositionText(strText, position);
    return position;
}

}  // namespace

void Combat::OnStartCast(const MsgPacket& kPacket) {
    const int iCasterID = kPacket.GetInt(1);
    const int iTargetID = kPacket.GetInt(2);
    const int iSkill = kPacket.GetInt(3);
    const float fCastTime = kPacket.GetFloat(4);
    const std::string& strPosition = kPacket.GetField(5);

    const Skill* skill = SkillOf(m_kData, iSkill);
    if (!skill) return;
    const engine::Vector3 position = CasterPosition(strPosition);
    Hero* target = FindHero(iTargetID);
    if (m_kSession.IsOwnClient(iCasterID)) {
        // The target may be null here, since a skill that needs none can be cast without one.
        if (Hero* player = m_kSession.ThePlayerHero()) player->StartCast(*skill, target, fCastTime, position);
        m_kSlotShared.WaitingForServer = false;
        return;
    }
    engine::Log("another hero start casting -> " + EnumText(skill->SkillType));
    Hero* caster = FindHero(iCasterID);
    if (caster && target) caster->StartCast(*skill, target, fCastTime, position);
}

void Combat::OnEndCast(const MsgPacket& kPacket) {
    const int iCasterID = kPacket.GetInt(1);
    const bool bSuccess = kPacket.GetInt(2) > 0;
    const int iSkill = kPacket.GetInt(3);
    const std::string& strPosition = kPacket.GetField(4);
    const std::string& strDirection = kPacket.GetField(5);
    const int iMp = kPacket.GetInt(6);
    const int iTargetID = kPacket.GetInt(7);
    const bool bTargetRequired = kPacket.GetInt(8) > 0;
    const float fCooldown = kPacket.GetFloat(9);

    const bool bOwn = m_kSession.IsOwnClient(iCasterID);
    // Done before the checks below, so a refusal or an unknown skill ends the wait as well.
    if (bOwn) m_kSlotShared.WaitingForServer = false;
    Hero* caster = FindHero(iCasterID);
    const Skill* skill = SkillOf(m_kData, iSkill);
    if (!bSuccess) {
        // The skill may be unknown on this path, so its bare number is logged instead of a name.
        if (bOwn) engine::Log("cannot cast " + (skill ? EnumText(skill->SkillType) : std::to_string(iSkill)));
        // A refused cast puts nothing on the field, whoever it was.
        if (caster) caster->StopCasting();
        return;
    }
    if (!caster || !skill) return;
    // The length comes from the packet, not from the skill's own data.
    if (bOwn && skill->HasCooldown) TriggerSkillCooldown(skill->SkillType, fCooldown);
    caster->CastSkill(*skill, FindHero(iTargetID), bTargetRequired, strPosition, strDirection);
    caster->StopCasting();
    if (bOwn) caster->UpdateMp(iMp);
}

void Combat::OnStopCast(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.ClientID();
    // Only other heroes are stopped by this message; one that names the own client is ignored.
    if (m_kSession.IsOwnClient(iHeroID)) return;
    if (Hero* hero = m_kMatch.GetHero(iHeroID)) hero->StopCasting();
}

const Skill* Combat::GetSkill(SkillTypes eType) const { return m_kData.GetSkill(eType); }

void Combat::SendStartCast(const Skill& kSkill, Hero* pTarget, bool bTargetRequired, const std::string& strSkillPos,
                           const std::string& strSkillDir, const std::string& strHeroPos) {
    if (bTargetRequired && !pTarget) {
        engine::Log("SendStartCast -> target is null !!! , is required for skill --> " + EnumText(kSkill.SkillType));
        return;
    }
    GameClient* client = m_kSession.Client();
    if (!client) return;
    // Six fields joined by '_': client 7 casting skill 3 without a target begins "7_-1_3_".
    // Position text separates its numbers with '$', so each position stays a single field.
    const std::string payload = std::to_string(client->ID()) + "_" + std::to_string(pTarget ? pTarget->HeroID : -1) +
                                "_" + std::to_string(static_cast<int>(kSkill.SkillType)) + "_" + strSkillPos + "_" +
                                strSkillDir + "_" + strHeroPos;
    client->SendToServer(MsgPacket(MsgPacket::MsgTypes::START_CAST, payload));
}

void Combat::SendStopCast() {
    GameClient* client = m_kSession.Client();
    if (!client) return;
    client->SendToServer(MsgPacket(MsgPacket::MsgTypes::STOP_CAST, std::to_string(client->ID())));
}

void Combat::OnMatchStarted(const PlayerData& kPlayer) {
    // Puts the whole shared state back to its defaults, so no wait or aim of an earlier match
    // carries over.
    m_kSlotShared = SkillSlotShared{};
    WaitForMouseDown = false;
    m_bRespawnRequested = false;
    SetupClassSkillsSlots(kPlayer);
}

void Combat::OnStageCleared() {
    m_kSlotShared.GLOBAL_CD_TIMER = 0.0f;
    m_kSlotShared.WaitingForServer = false;
    m_kSlotShared.WaitForSkillshotInput = false;
    // Cleared together with the flag above, so no slot is left as the one being aimed.
    m_kSlotShared.m_pSkillshot = nullptr;
}

// Without a local hero nothing changes: both the slots and the map keep what they held.
void Combat::SetupClassSkillsSlots(const PlayerData& kPlayer) {
    const Hero* hero = LocalHero();
    if (!hero) return;
    // The loadout key is the class number times 100 plus the slot index: class 2 reads keys 200 to
    // 204 for its five slots.
    const int iClassKey = static_cast<int>(hero->HeroClass) * 100;
    for (int i = 0; i < SKILL_SLOT_COUNT - 1; ++i)
        m_kSlots[static_cast<size_t>(i)].Setup(kPlayer.GetEquippedSkill(m_kData, iClassKey + i));
    // Rebuilt after the slots are filled, because it is keyed by the skill each one now holds, the
    // sixth included. emplace keeps an existing entry, so of two slots with the same skill the
    // lower one is found. The pointers stay valid because the slots are an array member and Combat
    // cannot be copied.
    m_kSkillSlots.clear();
    for (UISkillSlot& slot : m_kSlots) m_kSkillSlots.emplace(slot.SkillType(), &slot);
}

UISkillSlot* Combat::GetSkillSlot(SkillTypes eType) const {
    const auto it = m_kSkillSlots.find(eType);
    return it == m_kSkillSlots.end() ? nullptr : it->second;
}

void Combat::SetSkillActivated(SkillTypes eType, bool bActivated) {
    UISkillSlot* slot = GetSkillSlot(eType);
    // A skill that is in no slot has nothing to open or close.
    if (!slot) return;
    if (bActivated)
        slot->SkillActivate();
    else
        slot->SkillActivateExpired();
}

void Combat::TriggerSkillCooldown(SkillTypes eType, float fSeconds) {
    if (UISkillSlot* slot = GetSkillSlot(eType)) slot->TriggerCooldown(fSeconds);
}

Hero* Combat::LocalHero() const { return m_kSession.ThePlayerHero(); }

std::vector<Hero*> Combat::GetOtherHeroes() const {
    std::vector<Hero*> heroes;
    // A handle whose hero is gone gives null and is left out, so callers need no null check on the
    // entries.
    for (const engine::Handle<Hero>& handle : m_kMatch.Heroes())
        if (Hero* hero = handle.Get()) heroes.push_back(hero);
    return heroes;
}

float Combat::GetRTT() const { return m_kSession.GetRTT(); }

float Combat::GetGlobalCooldown() const { return m_kData.GLOBAL_COOLDOWN(); }

bool Combat::AreInputsEnabled() const { return m_kMatch.InputsEnabled; }

void Combat::WaitForSkillshot(UISkillSlot& kSlot) { m_kMatch.TheInput().WaitForSkillshot(kSlot); }

void Combat::ShowAutoTarget(Hero& kTarget) { m_kEvents.OnAutoTargetChosen(kTarget); }

}  // namespace vornith
