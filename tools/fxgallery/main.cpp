// Renders one group of the effects on ArenaRuins from the in-game camera, each a short moment after it was added,
// beside the heroes they play on, and saves the frame:
//   vornith-fxgallery out.png [impacts|lasting|texts|shields|spells|misc] [width height]
// Spells are shown held in place: their flight would end at once without a caster and a target.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ArenaView.h"
#include "app/AppOptions.h"
#include "effects/EffectsManager.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Text3D.h"
#include "session/Session.h"
#include "spells/SpellBolt.h"
#include "spells/SpellProjectile.h"

using namespace vornith;
using tools::CENTER;

namespace {

// Distance between neighbouring columns, in world units.
constexpr float SPACING = 2.4f;
constexpr float FRAME = 1.0f / 60.0f;

// One picture entry. The fields after iFramesOld have defaults, so a plain effect can stop after
// three values, as {"FireboltImpact", 1, 5} does. The pointers are to string literals, so copies
// of a Shot need no ownership.
struct Shot {
    const char* szEffect;
    float fHeight;                  // above the ground
    // Must be at least 1: the loop in main() counts down to 1, so an effect with 0 here would not
    // be added.
    int iFramesOld;                 // frames shown before the picture
    const char* szText = nullptr;   // set on the effect's Text3D
    bool bOnHero = false;           // a hero model stands under it
    const char* szChild = nullptr;  // the one child of "ChatBaloons" to show
};

// Looks the name up in turn; a name that matches none of the tests, "misc" included, falls through
// to the last list.
std::vector<Shot> Group(std::string_view strGroup) {
    if (strGroup == "impacts")
        return {{"FireboltImpact", 1, 5},   {"FrostboltImpact", 1, 5}, {"IceLanceImpact", 1, 5},
                {"ShadowboltImpact", 1, 5}, {"ChaosBoltImpact", 1, 5}, {"MagicMissileImpact", 1, 5},
                {"FrostBlastImpact", 1, 6}, {"FireBlastImpact", 1, 6}, {"ThunderboltImpact", 1, 4},
                {"DispelImpact", 1, 6},     {"FlashOfLight", 0, 8},    {"ArcaneBlast", 1, 6}};
    if (strGroup == "lasting")
        return {{"Rejuvenation", -0.25f, 50, nullptr, true}, {"ManaDrain", 0.5f, 50, nullptr, true},
                {"Immolate", 0.5f, 50, nullptr, true},       {"MindRot", 0.5f, 50, nullptr, true},
                {"DrainLife", 0.5f, 30, nullptr, true},      {"Heal", -0.25f, 30, nullptr, true},
                {"Invisibility", 0.65f, 10, nullptr, true}};
    if (strGroup == "shields")
        return {{"MagicBarrier", 0.4f, 20, nullptr, true},
                {"IceBarrier", 0.4f, 20, nullptr, true},
                {"HolyShield", 0, 20, nullptr, true}};
    if (strGroup == "spells")
        return {{"Firebolt", 1, 20},    {"Frostbolt", 1, 20},     {"IceLance", 1, 20},    {"Shadowbolt", 1, 20},
                {"ChaosBolt", 1, 20},   {"MagicMissile", 1, 20},  {"BoltOfLight", 1, 20}, {"FrostBlast", 1, 20},
                {"LavaLash", 1, 20},    {"Incinerate", 1, 12},    {"Thunderbolt", 1, 8},  {"FrostNova", 0, 10},
                {"RingOfFrost", 0, 40}, {"UnstableCharge", 0, 10}};
    if (strGroup == "texts")
        return {
            {"DamageText", 1.5f, 15, "57"}, {"CriticalText", 1.5f, 8, "120"},         {"HealText", 1.5f, 15, "40"},
            {"AbsorbText", 1.5f, 15},       {"PoweredUpText", 1.5f, 15, "Power Up!"}, {"DamageText", 1.5f, 40, "23"}};
    // The same effect is listed six times, and szChild picks a different bubble out of it for each
    // place.
    return {{"ChatBaloon", 2.9f, 5, nullptr, true, "ChatBaloon_1"},
            {"ChatBaloon", 2.9f, 5, nullptr, true, "ChatBaloon_2"},
            {"ChatBaloon", 2.9f, 5, nullptr, true, "ChatBaloon_3"},
            {"ChatBaloon", 2.9f, 5, nullptr, true, "ChatBaloon_4"},
            {"ChatBaloon", 2.9f, 5, nullptr, true, "ChatBaloon_5"},
            {"ChatBaloon", 2.9f, 5, nullptr, true, "ChatBaloon_6"},
            {"Bonus", 0, 30},
            {"FlagCaptureFx", 0.5f, 12},
            {"UIGoldFeedbackEffect", 1, 8},
            {"UIQuestPoint", 1, 8}};
}

}  // namespace

int main(int argc, char** argv) {
    // Four arguments would be a width without a height, so that count is refused too.
    if (argc != 2 && argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s out.png [impacts|lasting|texts|shields|spells|misc] [width height]\n", argv[0]);
        return 2;
    }
    app::AppOptions options;
    if (argc == 5) {
        options.width = std::atoi(argv[3]);
        options.height = std::atoi(argv[4]);
    }
    // With just the output path the group is "impacts"; a size can be given only after a group
    // name.
    const std::vector<Shot> shots = Group(argc >= 3 ? argv[2] : "impacts");
    engine::World world;
    const std::optional<std::filesystem::path> content = tools::OpenArenaView(world, options);
    if (!content) return 1;
    engine::Scene& scene = world.scene();
    EffectsManager& effects = world.GetService<EffectsManager>();

    // Two rows in front of the camera.
    const size_t perRow = (shots.size() + 1) / 2;
    // Runs parallel to shots: places[i] is where shots[i] stands. perRow is rounded up, so 7 shots
    // make a row of 4 and a row of 3.
    std::vector<engine::Vector3> places;
    for (size_t i = 0; i < shots.size(); ++i) {
        // Centres the full row on CENTER: with 12 shots perRow is 6, so columns run from -2.5 to
        // 2.5 and x from -6 to 6. A shorter second row starts at the same left edge.
        const float column = static_cast<float>(i % perRow) - static_cast<float>(perRow - 1) / 2.0f;
        const float row = i < perRow ? 1.5f : -1.5f;
        places.push_back(CENTER + engine::Vector3{column * SPACING, 0, row});
        // The place is stored before this test, so an effect without a hero keeps its index.
        if (!shots[i].bOnHero) continue;
        engine::GameObject* model = scene.Instantiate("model/wizard");
        // A model that cannot be made is left out, and its effect is still shown.
        if (model) model->transform().SetPosition(places.back());
    }
    // The oldest effect decides how many frames have to run.
    int iOldest = 0;
    for (const Shot& shot : shots) iOldest = std::max(iOldest, shot.iFramesOld);
    // frame is the number of loop steps still to come. An effect is added when that equals its
    // age, so all of them reach their wanted age at the same moment. With ages 5 and 8, the second
    // goes in on the first pass and the first three passes later.
    for (int frame = iOldest; frame > 0; --frame) {
        for (size_t i = 0; i < shots.size(); ++i) {
            if (shots[i].iFramesOld != frame) continue;
            engine::GameObject* effect =
                effects.AddEffect(shots[i].szEffect, places[i] + engine::Vector3{0, shots[i].fHeight, 0});
            // One missing effect ends the run, so no picture with a gap is saved.
            if (!effect) return 1;
            // Both components are looked for on every effect and switched off before the next
            // world.Step(); effects that have neither pass through unchanged.
            if (auto* flight = effect->GetComponent<SpellProjectile>()) flight->SetEnabled(false);
            if (auto* bolt = effect->GetComponent<SpellBolt>()) bolt->SetEnabled(false);
            // An entry with szText must name an effect that has a Text3D, since the result is used
            // unchecked. "AbsorbText" gives no text and keeps its own.
            if (shots[i].szText) effect->GetComponent<engine::Text3D>()->text = shots[i].szText;
            if (shots[i].szChild) {
                // Likewise, szChild may be set only for an effect with a "ChatBaloons" child.
                engine::GameObject* bubbles = effect->FindChild("ChatBaloons");
                for (engine::GameObject* bubble : bubbles->children())
                    bubble->SetActive(bubble->name() == shots[i].szChild);
            }
        }
        world.Step();
    }
    // One step more than the loop, so an effect of age 5 has gone through six steps when the frame
    // is saved.
    world.Step();
    const bool saved = world.GetService<engine::SdlBackend>().SaveScreenshot(argv[1]);
    world.GetService<engine::SdlBackend>().Shutdown();
    // Exit codes: 0 for a saved picture, 1 for a failure, 2 for wrong arguments.
    return saved ? 0 : 1;
}
