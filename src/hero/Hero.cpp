/*
 * Sets a hero up, dresses it in a class model, brings it back to life and runs its frame. Awake
 * collects the template's parts into handles, and Start then revives the hero where it stands; the
 * two initialisers give it an identity and call SetupClass for the model. Parts are reached
 * through handles that may be empty, so a missing part is passed over. Context and Combat yield
 * null without a living owner, and the code then uses a fallback or leaves the step out. Outline
 * settings go into one material block that is handed to the model's renderers.
 */
#include "hero/Hero.h"

#include <string_view>
#include <vector>

#include "data/ClassData.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text3D.h"

namespace vornith {

namespace {

// Template that holds one particle set per spell element, put in each hand of a class model.
constexpr std::string_view SHEEP_MODEL = "SheepModel";

// The first object named strName under kRoot, breadth first; the hero template is authored content, and the walk
// keeps its own queue so that a deep template cannot exhaust the stack.
engine::GameObject* FindDescendant(const engine::GameObject& kRoot, std::string_view strName) {
    std::vector<engine::GameObject*> queue(kRoot.children().begin(), kRoot.children().end());
    // The queue grows inside the loop, so it is walked by index: an insert can reallocate the
    // vector and would invalidate iterators. kRoot itself is not compared.
    for (size_t i = 0; i < queue.size(); ++i) {
        engine::GameObject* object = queue[i];
        if (object->name() == strName) return object;
        queue.insert(queue.end(), object->children().begin(), object->children().end());
    }
    return nullptr;
}

void SetVisible(const engine::Handle<engine::GameObject>& kObject, bool bVisible) {
    if (engine::GameObject* object = kObject.Get()) object->SetActive(bVisible);
}

// Switches off direct children only and leaves the parent active, so that showing one child later
// is enough to make it appear.
void HideChildren(const engine::Handle<engine::GameObject>& kObject) {
    if (engine::GameObject* object = kObject.Get())
        for (engine::GameObject* child : object->children()) child->SetActive(false);
}

}  // namespace

// The raw pointer is used only through Context(), which checks the owner's handle first; both must
// therefore be set together.
void Hero::SetContext(HeroContext& kContext, engine::Component& kOwner) {
    m_pContext = &kContext;
    m_pContextOwner = &kOwner;
}

bool Hero::IsAlliedWith(PlayerTeams eA, PlayerTeams eB) {
    return eA != PlayerTeams::None && eB != PlayerTeams::None && eA == eB;
}

bool Hero::IsAlliedWith(const Hero& kA, const Hero& kB) { return IsAlliedWith(kA.m_ePlayerTeam, kB.m_ePlayerTeam); }

// The exact negation of IsAlliedWith. With team None a hero even counts as its own enemy, so
// callers that need another hero must compare the pointers themselves.
bool Hero::IsEnemyOf(const Hero& kA, const Hero& kB) {
    return kA.m_ePlayerTeam == PlayerTeams::None || kB.m_ePlayerTeam == PlayerTeams::None ||
           kA.m_ePlayerTeam != kB.m_ePlayerTeam;
}

void Hero::Awake() {
    const engine::GameObject& self = gameObject();
    // A name that is not in the template gives an empty handle, which the helpers above tolerate.
    const auto part = [&self](std::string_view strName) { return engine::Handle(FindDescendant(self, strName)); };
    HeroContainer = part("HeroContainer");
    Grave = part("Grave");
    FrozenBlock = part("FrozenBlock");
    StunnedStatus = part("StunnedStatus");
    SilencedStatus = part("SilencedStatus");
    PolymorphStatus = part("PolymorphStatus");
    RootedStatus = part("RootedStatus");
    FearedStatus = part("FearedStatus");
    PlayerIndicator = part("PlayerIndicator");
    TargetedFeedback = part("TargetedFeedback");
    UIObjects = part("UIObjects");
    AoeRange = part("AoeRange");
    PlayerLight = part("PlayerLight");
    PlayerMarker = part("PlayerMarker");
    PlayerMarker_Friendly = part("PlayerMarker_Friendly");
    PlayerMarker_Enemy = part("PlayerMarker_Enemy");
    PowerFx = part("PowerFx");
    BlazingSpeedFx = part("BlazingSpeedFx");
    CastLoopSounds = part("CastLoopSounds");
    InvisibleStatus = part("InvisibleStatus");
    DebugControlled = part("DebugControlled");
    PlayerFlag = part("PlayerFlag");
    PlayerFlagSheep = part("PlayerFlagSheep");
    if (engine::GameObject* sheep = FindDescendant(self, SHEEP_MODEL))
        SheepAnim = sheep->GetComponentInChildren<engine::Animator>(true);
    if (engine::GameObject* ui = UIObjects.Get()) {
        // The bar is added here rather than authored in the template, and is bound to the object
        // whose children it shows.
        UIHeroBar* bar = ui->AddComponent<UIHeroBar>();
        bar->Bind(*ui);
        HeroBar = bar;
    }
}

void Hero::Start() {
    m_kMaterialBlock.Clear();
    STATIC_Y = transform().position().y;
    // With the destination equal to the position, the hero has nowhere to walk to yet.
    m_kDestination = transform().position();
    ShowOutline();
    // Revive copies m_iHpMax into m_iHp, so while the maximum is still 0 the hero counts as dead
    // and Update stops after the target feedback. It also hides the outline shown just above,
    // leaving the glow colour in the block.
    Revive();
}

void Hero::InitializeThePlayer(HeroClasses eClass, int iUserID, const std::string& strNickname) {
    SetVisible(PlayerLight, true);
    m_ePlayerTeam = PlayerTeams::None;
    // Set before InitMarker, which picks the marker and ring colour from it.
    PlayerType = PlayerTypes::Player;
    otherHeroRTT = -1.0f;
    SetupClass(eClass);
    gameObject().SetName("TheHero");
    HeroID = iUserID;
    SetName(strNickname);
    m_bInitialized = true;
    InitMarker();
}

void Hero::Initialize(const std::string& strNickname, int iHeroID, HeroClasses eClass, PlayerTeams eTeam,
                      int iLevelOrRank) {
    SetVisible(PlayerLight, false);
    PlayerLevel = iLevelOrRank;
    PlayerType = PlayerTypes::Enemy;
    SetTeam(eTeam);
    // A level of -1 makes a bot, while 0 and above is a person. PlayerLevel keeps the negative
    // value.
    IsBot = iLevelOrRank < 0;
    const HeroContext* context = Context();
    const Hero* local = context ? context->LocalHero() : nullptr;
    if (local && local != this && eTeam == local->GetTeam()) PlayerType = PlayerTypes::FriendlyPlayer;
    SetupClass(eClass);
    gameObject().SetName("User_" + std::to_string(iHeroID));
    SetName(strNickname);
    HeroID = iHeroID;
    m_bInitialized = true;
    InitMarker();
}

// Replaces the model and everything that hangs on it. It can run again on a living hero, so the
// old model and hand particles go first and their handles are emptied.
void Hero::SetupClass(HeroClasses eClass) {
    HeroClass = eClass;
    engine::Scene& scene = gameObject().scene();
    if (engine::GameObject* old = m_pCurrentClassModel.Get()) scene.Destroy(old);
    m_pCurrentClassModel.Reset();
    for (engine::Handle<engine::GameObject>* particles : {&CastParticlesR, &CastParticlesL}) {
        if (engine::GameObject* old = particles->Get()) scene.Destroy(old);
        particles->Reset();
    }
    Anim.Reset();
    m_Renderers.clear();

    const HeroContext* context = Context();
    // Leaving here or below is harmless to later calls: Anim and the renderer list were already
    // cleared, so they do not refer to the old model.
    if (!context) return;
    const ClassData& data = context->GetClassData(eClass);
    if (!scene.HasTemplate(data.ClassModel)) return;
    // Under HeroContainer the model shows and hides with it; a template without that part carries
    // the model on the hero itself.
    engine::GameObject* parent = HeroContainer ? HeroContainer.Get() : &gameObject();
    engine::GameObject* model = scene.Instantiate(data.ClassModel, parent);
    if (!model) return;
    model->transform().localPosition = engine::Vector3::zero();
    model->transform().localRotation = engine::Quaternion::identity();
    m_pCurrentClassModel = model;

    // Pairs each joint name of the class with the handle that keeps its particles, so both hands
    // share one loop.
    const std::pair<const std::string*, engine::Handle<engine::GameObject>*> hands[] = {
        {&data.RightParticlesJointName, &CastParticlesR}, {&data.LeftParticlesJointName, &CastParticlesL}};
    for (const auto& [joint, slot] : hands) {
        // A class that names no joint for a hand simply gets no particles there, and the other
        // hand is still tried.
        if (joint->empty() || !scene.HasTemplate(CAST_PARTICLES_PREFAB)) continue;
        engine::GameObject* hand = FindDescendant(*model, *joint);
        if (!hand) continue;
        engine::GameObject* particles = scene.Instantiate(CAST_PARTICLES_PREFAB, hand);
        if (!particles) continue;
        particles->transform().localPosition = engine::Vector3::zero();
        *slot = particles;
        HideChildren(*slot);
    }
    Anim = model->GetComponentInChildren<engine::Animator>(true);
    std::vector<engine::MeshRenderer*> renderers;
    model->GetComponentsInChildren(renderers, true);
    // The list must be filled before ApplyMaterialBlock, which walks it; the new renderers have
    // not yet been given the hero's outline settings.
    for (engine::MeshRenderer* renderer : renderers) m_Renderers.emplace_back(renderer);
    ApplyMaterialBlock();
}

void Hero::SetName(const std::string& strName) {
    Nickname = strName;
    if (UIHeroBar* bar = HeroBar.Get()) bar->SetName(*this);
}

void Hero::RefreshPlayerType() {
    // The local hero must stay Player, since IsLocalHero reads this very field.
    if (IsLocalHero()) return;
    const HeroContext* context = Context();
    const Hero* local = context ? context->LocalHero() : nullptr;
    PlayerType =
        local && IsAlliedWith(m_ePlayerTeam, local->GetTeam()) ? PlayerTypes::FriendlyPlayer : PlayerTypes::Enemy;
    // The name is unchanged, but this passes the hero to its bar again now that PlayerType is new.
    SetName(Nickname);
    TintIndicator();
}

void Hero::TintIndicator() {
    const engine::Color color = PlayerType == PlayerTypes::Player           ? PLAYER_COLOR
                                : PlayerType == PlayerTypes::FriendlyPlayer ? FRIEND_COLOR
                                                                            : ENEMY_COLOR;
    // The team ring and the ring a targeted hero wears speak the same colours.
    for (engine::GameObject* ring : {PlayerIndicator.Get(), TargetedFeedback.Get()}) {
        // A ring may be drawn by a sprite, a mesh or both, so each kind is tinted if present.
        if (!ring) continue;
        if (auto* sprite = ring->GetComponent<engine::SpriteRenderer>()) sprite->color = color;
        if (auto* mesh = ring->GetComponent<engine::MeshRenderer>()) mesh->color = color;
    }
}

void Hero::InitMarker() {
    const bool bFriendly = PlayerType == PlayerTypes::Player || PlayerType == PlayerTypes::FriendlyPlayer;
    SetVisible(PlayerMarker_Friendly, bFriendly);
    SetVisible(PlayerMarker_Enemy, !bFriendly);
    TintIndicator();
}

// Clears the identity only: the object, its class model and its nickname stay as they are.
void Hero::PlayerDisconnected() {
    IsPlaying = false;
    m_bInitialized = false;
    HeroID = -1;
}

// Works one way: false leaves IsBot as it was and does not turn a bot back.
void Hero::ForceBot(bool bBotSessionEnabled) {
    if (bBotSessionEnabled) IsBot = true;
}

void Hero::DeactivateCastVisuals() {
    HideChildren(CastParticlesR);
    HideChildren(CastParticlesL);
    HideChildren(CastLoopSounds);
}

void Hero::Revive() {
    HasFlag = false;
    SearchingForFlag = false;
    SetVisible(PowerFx, false);
    SetVisible(PlayerFlag, false);
    SetVisible(PlayerFlagSheep, false);

    HeroContext* context = Context();
    // The bot's move timer restarts from now with a random wait of 2 to 4 seconds, or 3 without a
    // context, so revived bots need not set off together.
    botMoveTimer = world().time().time;
    botMoveTimeout = context ? context->RandomRange(2.0f, 4.0f) : 3.0f;
    if (engine::Animator* anim = Anim.Get()) anim->SetEnabled(true);
    pointsCounted = false;
    DeactivateCastVisuals();

    if (IsLocalHero()) {
        if (context) context->BlockInput(0.6f);
        // Drops the walk order from before the death; otherwise the hero could head for the old
        // destination after standing up.
        m_kDestination = transform().position();
        StopMoving(true);
        if (CombatContext* combat = Combat()) combat->ResetCooldowns();
    }

    SetVisible(AoeRange, false);
    HideOutline();
    if (engine::Animator* sheep = SheepAnim.Get(); sheep && sheep->HasState("Idle")) sheep->Play("Idle");
    if (engine::Animator* anim = Anim.Get()) anim->SetBool("casting", false);
    // IsCasting tests for a start time above 0, so -1 means no cast is running.
    m_fStartCastTime = -1.0f;

    ClearStatuses();
    arcane_charges = 0;

    SetVisible(TargetedFeedback, false);
    SetVisible(Grave, false);
    SetVisible(HeroContainer, true);
    if (engine::GameObject* bar = BarPart("HealthBar")) bar->SetActive(true);
    if (IsLocalHero())
        if (CombatContext* combat = Combat()) combat->ShowStatusIcon({});
    // Health is filled before the bar is initialised and refreshed, so both see the full value.
    m_iHp = m_iHpMax;
    if (UIHeroBar* bar = HeroBar.Get()) bar->Init(*this);
    UpdateBars();
    ShowArcaneCharges();

    if (!context) return;
    // In a duel only a bot is turned, toward the local hero. In other modes every revived hero
    // faces a random opponent, if there is one besides itself.
    if (context->GetCurrentGameplay() == GameplayTypes::DUEL) {
        const Hero* local = context->LocalHero();
        if (IsBot && local) {
            const engine::Vector3 at = local->transform().position();
            RotateImmediately(at.x, at.y, at.z);
        }
        return;
    }
    const Hero* opponent = context->GetRandomOpponent();
    if (opponent && opponent != this) {
        const engine::Vector3 at = opponent->transform().position();
        RotateImmediately(at.x, at.y, at.z);
    }
}

// Must follow each change to the block and each model swap, or the renderers are not handed the
// current settings.
void Hero::ApplyMaterialBlock() {
    for (const auto& handle : m_Renderers)
        if (engine::MeshRenderer* renderer = handle.Get()) renderer->SetPropertyBlock(m_kMaterialBlock);
}

void Hero::ShowOutline() {
    m_kMaterialBlock.SetFloat("_Outline", OUTLINE_WIDTH);
    const HeroContext* context = Context();
    const Hero* local = context ? context->LocalHero() : nullptr;
    const engine::Color glow = IsLocalHero()                          ? PLAYER_COLOR
                               : local && IsAlliedWith(*this, *local) ? FRIEND_COLOR
                                                                      : ENEMY_COLOR;
    m_kMaterialBlock.SetColor("_GlowColor", glow);
    ApplyMaterialBlock();
}

// Only the width goes to 0; the glow colour stays in the block until ShowOutline sets it again.
void Hero::HideOutline() {
    m_kMaterialBlock.SetFloat("_Outline", 0.0f);
    ApplyMaterialBlock();
}

void Hero::Update() {
    // Runs before the death check, so a dead hero's target feedback is still updated.
    UpdateTargetedFeedback();
    if (IsDead()) return;
    const float now = world().time().time;
    // A negative timer means off. Started at 12.0, it is cleared in the first frame later than
    // 13.0.
    if (IsLocalHero() && castingFireBoltForAchiTimer >= 0.0f && now - castingFireBoltForAchiTimer > 1.0f)
        castingFireBoltForAchiTimer = -1.0f;
    SetVisible(PlayerFlag, HasFlag);
    SetVisible(PlayerFlagSheep, HasFlag);
    // With powFxTimer at 20 and the default duration of 10, the glow goes in the first frame past
    // 30.
    if (PowerFx && PowerFx->activeSelf() && now - powFxTimer > powFxDuration) SetVisible(PowerFx, false);
    UpdateAnimSpeed();
    UpdateMovement();
    UpdateSendMovement();
    UpdateCasting();
    UpdateBotAI();
}

void Hero::UpdateBotAI() {
    // The owner is checked although the brain does not receive it here: m_pBotBrain is a raw
    // pointer, to be used only while that owner lives.
    if (IsBot && m_pBotBrain && m_pContextOwner) m_pBotBrain->UpdateBotAI(*this);
}

}  // namespace vornith
