/*
 * Checks how a SoundName expands into clip names, then that the names the game asks for exist
 * among the shipped clips. The second test gathers names from the code's tables and from the
 * chests in the loaded content, loads the clips into an engine audio service and looks up each
 * expanded name there.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundName.h"
#include "data/ContentLoader.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "hero/HeroSounds.h"
#include "match/Objectives.h"
#include "spells/SpellProjectile.h"
#include "spells/SpellSpawner.h"
#include "spells/UISkillSlot.h"

namespace vornith {
namespace {

TEST(SoundNames, VariantsAreWrittenAsTheRangeSays) {
    // Range includes both ends and pads the number to two digits, so 9 to 10 gives 09 and 10.
    EXPECT_EQ(ClipNames(SoundName::Range("fire_impact_", 1, 3)),
              (std::vector<std::string>{"fire_impact_01", "fire_impact_02", "fire_impact_03"}));
    EXPECT_EQ(ClipNames(SoundName::Range("arcane_impact_", 9, 10)),
              (std::vector<std::string>{"arcane_impact_09", "arcane_impact_10"}));
    // Count starts at 0, stops before the count and adds no padding.
    EXPECT_EQ(ClipNames(SoundName::Count("suffer_", 3)),
              (std::vector<std::string>{"suffer_0", "suffer_1", "suffer_2"}));
    EXPECT_EQ(ClipNames({"death"}), (std::vector<std::string>{"death"}));
}

// Every sound and music the code asks the manager for, from the code's own tables and the content's chests, is a
// clip of the shipped content.
TEST(SoundNames, EverySoundTheCodeAsksForIsInTheContent) {
    // The first half of each pair names the asker and is used only in the failure message.
    std::vector<std::pair<std::string, SoundName>> asked;
    const auto add = [&](const char* szWho, const std::vector<SoundName>& kSounds) {
        for (const SoundName& sound : kSounds) asked.emplace_back(szWho, sound);
    };
    add("the audio manager", AudioManager::Sounds());
    add("heroes", {std::begin(herosounds::ALL), std::end(herosounds::ALL)});
    add("spell releases", SpellSpawner::Sounds());
    add("projectiles", SpellProjectile::Sounds());
    add("skill slots", {UISkillSlot::FIZZLE, UISkillSlot::ACTIVATED});
    add("flags", {{Objectives::FLAG_TAKEN}, {Objectives::FLAG_CAPTURED}, {Objectives::FLAG_RESPAWN}});
    const GameContent content = ContentLoader::Load(VORNITH_CONTENT_DIR);
    for (const TimedChestData& chest : content.TimedChestsList) {
        // The c_str() pointers stay valid for the lookups below because content lives until the
        // test ends.
        asked.emplace_back("chest " + chest.ID, SoundName{chest.OpenSoundName.c_str()});
        asked.emplace_back("chest " + chest.ID, SoundName{chest.ShowSoundName.c_str()});
    }

    engine::World world;
    engine::Audio& audio = world.AddService<engine::Audio>(world);
    const engine::ClipLoadReport report = audio.LoadClips(VORNITH_CONTENT_DIR, engine::ClipRendering::LengthsOnly);
    EXPECT_TRUE(report.errors.empty());
    // Without a minimum, an almost empty list would let the loop below pass with next to nothing
    // checked.
    ASSERT_GT(asked.size(), 50u);
    for (const auto& [who, sound] : asked)
        for (const std::string& name : ClipNames(sound))
            EXPECT_NE(audio.clips().Find(name), nullptr) << who << " asks for " << name;
}

}  // namespace
}  // namespace vornith
