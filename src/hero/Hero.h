#pragma once

#include <string>
#include <string_view>

#include "data/HeroClasses.h"
#include "data/Skill.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Animator.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "hero/CombatContext.h"
#include "hero/HeroBotBrain.h"
#include "hero/HeroContext.h"
#include "hero/UIHeroBar.h"
#include "hero/WallSlide.h"
#include "net/MsgPacket.h"

namespace vornith {

// Every wizard on the field: the local player's hero, remote players and bots. The local hero's object lives for
// the whole session and is re-initialised at each login and match; the others live from their match's start until
// the stage is cleared or they leave. Each client walks its own hero (and the bots it drives) and reports it; the
// others follow what the server relays.
class Hero final : public engine::Component {
public:
    using HeroClasses = vornith::HeroClasses;
    using PlayerTeams = vornith::PlayerTeams;
    enum class PlayerTypes : int32_t { Player = 0, Enemy = 1, FriendlyPlayer = 2 };

    static constexpr float SNAP_DISTANCE = 3.0f;
    static constexpr int DEFAULT_MANA_MAX = 10;
    // The scene template put in each casting hand: one child per element, shown while a spell of it is cast.
    static constexpr std::string_view CAST_PARTICLES_PREFAB = "CastParticlesPrefab";
    static constexpr float SEND_POSITION_RATE = 0.2f;
    // How long the power bonus glow stays.
    static constexpr float POW_FX_DURATION = 10.0f;
    static constexpr float OUTLINE_WIDTH = 0.18f;
    // Team ring and outline: the local player, its allies, everyone else.
    static constexpr engine::Color PLAYER_COLOR{0.25f, 0.9f, 0.3f};
    static constexpr engine::Color FRIEND_COLOR{0.2f, 0.85f, 0.95f};
    static constexpr engine::Color ENEMY_COLOR{0.95f, 0.2f, 0.2f};

    int HeroID = 0;
    std::string Nickname;
    HeroClasses HeroClass = HeroClasses::NO_CLASS;
    int StartPositionID = -1;
    PlayerTypes PlayerType = PlayerTypes::Player;
    bool IsPlaying = false;
    bool IsBotController = false;

    // The hero template's parts, found by name under the hero's object when it wakes.
    engine::Handle<engine::GameObject> HeroContainer;
    engine::Handle<engine::Animator> Anim;
    engine::Handle<engine::Animator> SheepAnim;
    engine::Handle<engine::GameObject> Grave;
    engine::Handle<engine::GameObject> FrozenBlock, StunnedStatus, SilencedStatus, PolymorphStatus, RootedStatus,
        FearedStatus;
    engine::Handle<engine::GameObject> PlayerIndicator;
    engine::Handle<engine::GameObject> TargetedFeedback;
    engine::Handle<engine::GameObject> UIObjects;
    // The bar over the head, on UIObjects.
    engine::Handle<UIHeroBar> HeroBar;
    engine::Handle<engine::GameObject> AoeRange;
    engine::Handle<engine::GameObject> PlayerLight;
    engine::Handle<engine::GameObject> PlayerMarker, PlayerMarker_Friendly, PlayerMarker_Enemy;
    engine::Handle<engine::GameObject> PowerFx;
    engine::Handle<engine::GameObject> BlazingSpeedFx;
    engine::Handle<engine::GameObject> CastLoopSounds;
    engine::Handle<engine::GameObject> InvisibleStatus;
    engine::Handle<engine::GameObject> DebugControlled;
    engine::Handle<engine::GameObject> PlayerFlag, PlayerFlagSheep;

    bool m_bInitialized = false;
    bool moving = false;
    engine::Vector3 m_kDestination;
    float MoveSpeed = 0.0f;
    float m_fSendPosTimer = 0.0f;
    float otherHeroRTT = 0.0f;
    PlayerTeams m_ePlayerTeam = PlayerTeams::None;
    engine::MaterialPropertyBlock m_kMaterialBlock;
    std::vector<engine::Handle<engine::MeshRenderer>> m_Renderers;
    int arcane_charges = 0;
    bool HasFlag = false;
    bool SearchingForFlag = false;
    int m_iHp = 0;
    int m_iHpMax = 0;
    int m_iMp = 0;
    int m_iMpMax = DEFAULT_MANA_MAX;
    float m_fCastToReachValue = 0.0f;
    float m_fStartCastTime = 0.0f;
    float chatTimer = 0.0f;
    engine::Handle<Hero> m_pTarget;
    engine::Handle<engine::GameObject> m_pMagicBarrier, m_pIceBarrier, m_pHolyShield;
    float STATIC_Y = 0.0f;
    engine::Handle<engine::GameObject> m_pCurrentClassModel;
    int PlayerLevel = 1;
    int PlayerRating = 0;
    float powFxTimer = 0.0f;
    float powFxDuration = POW_FX_DURATION;
    int numFrozenEnemiesAtOnceForAchi = 0;
    int kills = 0;
    int deaths = 0;
    engine::Handle<engine::GameObject> CastParticlesR, CastParticlesL;
    bool pointsCounted = false;
    bool showInvisibleExpiredEfc = false;
    float timeInPos = 0.0f;
    engine::Vector3 lastPosSent;
    float m_fExtraAmount = 0.0f;
    float m_fStartShowFeedbackTime = 0.0f;
    float castingFireBoltForAchiTimer = -1.0f;
    bool IsBot = false;

    // The bots' working state.
    float botMoveTimer = 0.0f;
    float botMoveTimeout = 3.0f;
    engine::Vector3 botMovePos;
    // The waypoint collider's object chosen last; none yet.
    engine::Handle<engine::GameObject> lastChosenBotPos;
    float botStandStillTimer = 0.0f;
    float botStandStillTimeout = 1.0f;
    float botStandStillDuration = 1.0f;
    float obstaclesCheckTimer = 0.0f;
    float sendRangeTimer = 2.5f;
    float fearPosTimerBot = -1.0f;
    float fearPosNextBot = 0.0f;
    bool lastCanSee = false;
    float simulateBotTimer = 0.0f;

    // Bots: the brain that drives this hero while it is a bot, reached while the context's owner lives.
    void SetBotBrain(HeroBotBrain& kBrain) { m_pBotBrain = &kBrain; }
    void UpdateBotAI();
    engine::GameObject* GetLastChosenBotPos() const { return lastChosenBotPos.Get(); }
    void SetLastChosenBotPos(engine::GameObject* pWaypoint) { lastChosenBotPos = pWaypoint; }

    // The match this hero plays in; until then the hero stands still and reports nothing. kOwner is the context's
    // component: once it is gone the hero no longer reaches the context.
    void SetContext(HeroContext& kContext, engine::Component& kOwner);
    // The match's combat subsystem, reached while the context's owner lives.
    void SetCombatContext(CombatContext& kCombat) { m_pCombat = &kCombat; }

    // Team relations: allied when both teams are set and equal; enemies otherwise, so that in team-less modes
    // everybody is everybody's enemy.
    static bool IsAlliedWith(const Hero& kA, const Hero& kB);
    static bool IsAlliedWith(PlayerTeams eA, PlayerTeams eB);
    static bool IsEnemyOf(const Hero& kA, const Hero& kB);

    bool IsLocalHero() const { return PlayerType == PlayerTypes::Player; }
    bool IsInitialized() const { return m_bInitialized; }
    bool IsDead() const { return m_iHp <= 0; }
    bool IsCasting() const { return m_fStartCastTime > 0.0f; }
    int Hp() const { return m_iHp; }
    int HpMax() const { return m_iHpMax; }
    void SetHpMax(int iHpMax) { m_iHpMax = iHpMax; }
    int Mp() const { return m_iMp; }
    void ForceSetHp(int iHp) { m_iHp = iHp; }
    // The nickname, also over the hero's head.
    void SetName(const std::string& strName);
    void SetTeam(PlayerTeams eTeam) { m_ePlayerTeam = eTeam; }
    PlayerTeams GetTeam() const { return m_ePlayerTeam; }
    bool IsFrozen() const { return frozen; }
    bool IsStunned() const { return stunned; }
    bool IsPolymorph() const { return polymorph; }
    bool IsSilenced() const { return silenced; }
    bool IsRooted() const { return rooted; }
    bool IsFeared() const { return feared; }
    bool IsInvisible() const { return invisible; }
    // Health, maximum, mana and speed as the server sends them, and the status text: seven flags ("1" or greater
    // sets: frozen, stunned, polymorph, silenced, rooted, feared, invisible) and the arcane charges. Ignored once
    // the match has ended.
    void UpdateStatus(int iHp, int iHpMax, int iMp, float fMoveSpeed, std::string_view strStatus);
    // Each status shows its visual while it holds.
    void SetFrozen(bool bValue);
    void SetStunned(bool bValue);
    void SetSilenced(bool bValue);
    void SetPolymorph(bool bValue);
    void SetRooted(bool bValue);
    void SetFeared(bool bValue);
    void SetInvisible(bool bValue);
    // Every one of the seven off, with their visuals: at death and at revival.
    void ClearStatuses();

    // The local hero after login.
    void InitializeThePlayer(HeroClasses eClass, int iUserID, const std::string& strNickname);
    // Every other hero of a match; a negative level marks a bot.
    void Initialize(const std::string& strNickname, int iHeroID, HeroClasses eClass, PlayerTeams eTeam,
                    int iLevelOrRank);
    void SetupClass(HeroClasses eClass);
    void RefreshClass() { SetupClass(HeroClass); }
    // Friend or enemy of the local hero; the local hero stays the player.
    void RefreshPlayerType();
    void InitMarker();
    // The owner's connection ended: no longer playing, not initialised, no id.
    void PlayerDisconnected();
    // Only the automated bot test run turns a hero into a bot this way.
    void ForceBot(bool bBotSessionEnabled);
    // At creation, match start and respawn: full health, no statuses, no flag, standing where it is.
    void Revive();
    void ShowOutline();
    void HideOutline();

    // Casting.
    // How far CanSeeTarget's ray reaches: nothing farther is ever in sight.
    static constexpr float SIGHT_RANGE = 10.0f;
    // Sight runs at chest height: a ray along the ground would only graze the heroes' capsules.
    static constexpr float SIGHT_HEIGHT = 1.0f;
    // How fast a caster turns toward its target while the bar fills.
    static constexpr float CAST_TURN_RATE = 8.0f;

    const Skill* m_pCastSkill = nullptr;

    // Ends the running cast on this client only (moving away breaks it).
    void StopCasting();
    // A slot press for a spell with a cast bar: asks the server to start it. False when it cannot start here.
    bool PlayerStartCastClick(const Skill& kSkill, Hero* pTarget);
    // A slot press for an instant spell; bSkipTarget lets it go without a target.
    bool PlayerStartCastClick_Instant(const Skill& kSkill, Hero* pTarget, bool bSkipTarget);
    // The server started a cast of fCastTime seconds; a non-zero kPosition is where the caster stands.
    void StartCast(const Skill& kSkill, Hero* pTarget, float fCastTime, engine::Vector3 kPosition);
    void UpdateCasting();
    bool CanCast(bool bInCCAllowed, bool bInFearOrPolyAllowed) const;
    bool CanCastClick(bool bInCCAllowed) const;
    bool IsCastBarActive() const { return m_bCastBarActive; }
    void PlayCastEnd(bool bRotateImmediately, Hero* pTarget);
    void PlayCastEndEnemy(const Skill& kSkill, Hero* pTarget);
    // A walk order while the local hero casts breaks the cast on the server too.
    void SendStopCastForMovement();
    void UpdateMp(int iRemaining);
    // A 10-unit ray from kWho toward pTarget against heroes and obstacles meets a hero first.
    static bool CanSeeTarget(const Hero& kWho, const Hero* pTarget);
    bool IsMoving() const { return moving; }
    bool m_bCastBarActive = false;

    // Delivery.
    // The release END_CAST announces, on every client: where and toward what it goes (a bot's cast carries the
    // placeholder instead of its position and direction), whether it needs a living target, and what it spawns.
    void CastSkill(const Skill& kSkill, Hero* pTarget, bool bTargetRequired, const std::string& strPos,
                   const std::string& strDir);

    // Statuses, damage, death and respawn.
    static constexpr float CHAT_COOLDOWN = 2.0f;
    // A bot speaks again only once its last bubble is older than this.
    static constexpr float BOT_CHAT_QUIET = 5.0f;
    static constexpr int MAX_ARCANE_CHARGES = 9;

    void ShowArcaneCharges();
    void AddMagicBarrier();
    void RemoveMagicBarrier();
    void AddIceBarrier();
    // An active ice barrier bursts into a frost nova around the hero as it goes.
    void RemoveIceBarrier();
    void AddHolyShield();
    void RemoveHolyShield();
    void BlazingSpeedActivated();
    void BlazingSpeedExpired();
    void RejuvenationActive() {}
    void RejuvenationExpired() {}
    // The server's damage: ignored when not positive or once the match has ended.
    void Damage(int iAmount, bool bCritical);
    void ShowDamage(int iAmount, bool bCritical);
    void ShowHealing(int iAmount);
    void RestoreHp(int iAmount);
    // Health fill and text over the hero; the local hero's mana on the HUD.
    void UpdateBars();
    void Die();
    void Respawn();
    int GetKills() const { return kills; }
    int GetDeaths() const { return deaths; }
    void ResetKillsAndDeaths() {
        kills = 0;
        deaths = 0;
    }
    // A speech bubble over the hero; the local hero also tells the others.
    void Chat(int iChatID);
    // Bots only: the bubble comes a moment later, replacing one still waiting.
    void ChatDelayed(int iChatID);
    engine::Routine ChatDelayedCo(int iChatID, float fDelay);
    // The overhead bar's parts under UIObjects ("HealthBar/Fill"), or none.
    engine::GameObject* BarPart(std::string_view strPath) const;

    engine::RoutineHandle m_pBotChatCo;

    // Per-spell reactions to a SKILL_HIT.
    // The server's outcome of a hit on this hero.
    void OnSkillHit(const MsgPacket& kPacket, SkillTypes eSkill);

    // Bonuses and flags.
    // The heal effect sits this far below the hero, the power text this far above it.
    static constexpr float BONUS_EFFECT_OFFSET = 0.25f;
    // The server's word that this hero took a bonus: its look and sound. Health changes only with the next status.
    void OnBonusCollected(BonusTypes eType, int iAmount);
    // "Power Up!" over the hero, its sound, and the glow for powFxDuration.
    void ShowPowerUp(const std::string& strText);
    // Targeting: the local hero's target, and the ring and outline a targeted hero wears.
    // The ring and outline stay this long after their last refresh.
    static constexpr float TARGET_FEEDBACK_SECONDS = 0.6f;
    void SetTarget(Hero* pTarget) { m_pTarget = pTarget; }
    Hero* GetTarget() const { return m_pTarget.Get(); }
    void ShowTargetFeedback();
    void UpdateTargetedFeedback();
    void SetTargeted(bool /*bTargeted*/) {}

    // Movement.
    void Move(float fX, float fY, float fZ, float fRtt);
    void StopMoving(bool bStopAnimation);
    void RotateImmediately(float fX, float fY, float fZ);
    void SetStartPosition(int iIndex, float fX, float fY, float fZ);
    bool CanMove() const;
    // Whether this hero could walk straight from where it stands to kTo, nothing in the way of its body.
    bool CanWalkStraightTo(engine::Vector3 kTo);
    void UpdateMovement();
    void UpdateSendMovement();
    void UpdateAnimSpeed();
    // The point 8 units ahead of the model's facing, "x$y$z" with two decimals.
    std::string GetTeleportFuturePos() const;
    void Teleport(float, float, float) {}

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    HeroContext* Context() const { return m_pContextOwner ? m_pContext : nullptr; }
    CombatContext* Combat() const { return m_pContextOwner ? m_pCombat : nullptr; }
    void SetStatus(bool& bFlag, const engine::Handle<engine::GameObject>& kVisual, bool bValue);
    void DeactivateCastVisuals();
    void TintIndicator();
    void ApplyMaterialBlock();
    void SetRunning(bool bRunning);
    float CurrentSpeed(float fDistance) const;
    void TurnToward(engine::Vector3 kPoint, float fFactor);
    // Where a step from kFrom toward kTo ends once the arena's obstacles have had their say.
    engine::Vector3 WalkAgainstWalls(engine::Vector3 kFrom, engine::Vector3 kTo);

    bool frozen = false;
    bool stunned = false;
    bool polymorph = false;
    bool silenced = false;
    bool rooted = false;
    bool feared = false;
    bool invisible = false;

    HeroContext* m_pContext = nullptr;
    CombatContext* m_pCombat = nullptr;
    HeroBotBrain* m_pBotBrain = nullptr;
    WallSlide m_kWallSlide;
    engine::Handle<engine::Component> m_pContextOwner;
};

}  // namespace vornith
