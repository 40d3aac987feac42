// Renders the skill bar over ArenaRuins from the in-game camera and saves the frame:
//   vornith-skillbar out.png [width height]
// Slot 1 is ready, 2 cools down, 3 waits for its activation, 4 shows a too-far flash, 5 is dimmed for want of mana
// and 6 is empty; the global cooldown sweeps over all of them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ArenaView.h"
#include "app/AppOptions.h"
#include "data/ContentLoader.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIBuilder.h"
#include "hero/Hero.h"
#include "session/Session.h"
#include "spells/UISkillBar.h"

using namespace vornith;
using tools::CENTER;

namespace {

// The slots' surroundings: one hero with mana, the far target out of reach, and a global cooldown half run.
class BarContext : public SkillSlotContext {
public:
    SkillSlotShared& SlotShared() override { return Shared; }
    Hero* LocalHero() const override { return pHero; }
    std::vector<Hero*> GetOtherHeroes() const override { return {}; }
    float GetRTT() const override { return 0; }
    float GetGlobalCooldown() const override { return 1.0f; }
    bool AreInputsEnabled() const override { return true; }
    void SetWaitForMouseDown(bool) override {}
    void WaitForSkillshot(UISkillSlot&) override {}
    void ShowAutoTarget(Hero&) override {}

    SkillSlotShared Shared;
    Hero* pHero = nullptr;
};

const Skill* Find(const GameContent& kContent, SkillTypes eType) {
    for (const Skill& skill : kContent.SkillsList)
        if (skill.SkillType == eType) return &skill;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    if (!tools::ParsePictureArgs(argc, argv, 1, "", options)) return 2;
    engine::World world;
    const std::optional<std::filesystem::path> folder = tools::OpenArenaView(world, options);
    if (!folder) return 1;
    engine::Scene& scene = world.scene();

    const GameContent content = ContentLoader::Load(*folder);
    BarContext context;
    context.pHero = scene.Instantiate(Session::HERO_PREFAB)->GetComponent<Hero>();
    context.pHero->transform().SetPosition(CENTER);
    context.pHero->SetHpMax(100);
    world.Step();
    context.pHero->ForceSetHp(100);
    context.pHero->m_iMp = 30;

    std::vector<UISkillSlot> slots(6);
    for (UISkillSlot& slot : slots) slot.SetContext(context);
    engine::GameObject& canvas = engine::ui::MakeCanvas(scene, "SkillBarCanvas")->gameObject();
    UISkillBar* bar = UISkillBar::Build(canvas, slots, context, *context.pHero);
    const SkillTypes loadout[] = {SkillTypes::FIREBOLT, SkillTypes::FREEZE, SkillTypes::INCINERATE,
                                  SkillTypes::SHADOWBOLT, SkillTypes::INFERNAL_METEOR};
    for (size_t i = 0; i < std::size(loadout); ++i) slots[i].Setup(Find(content, loadout[i]));
    for (size_t i = 0; i < slots.size(); ++i) slots[i].SetupKeybind(std::to_string(i + 1));
    bar->SetShown(true);

    slots[1].TriggerCooldown(4.0f);
    context.Shared.GLOBAL_CD = 2.0f;
    context.Shared.GLOBAL_CD_TIMER = 2.0f;
    // Run a second into the cooldowns, then let slot 4 refuse a target out of reach.
    for (int i = 0; i < 60; ++i) world.Step();
    if (engine::GameObject* flash = scene.Find("SkillBarCanvas/SkillBar/SkillSlot_4/TooFar")) flash->SetActive(true);
    world.Step();
    const bool saved = world.GetService<engine::SdlBackend>().SaveScreenshot(argv[1]);
    world.GetService<engine::SdlBackend>().Shutdown();
    return saved ? 0 : 1;
}
