/*
 * Checks the sounds in the content folder as the game would load them: no load errors, a clip for
 * each name in a list, and sensible lengths for the music. The clips are loaded once for the
 * suite, and the tests then just read the shared report and clip table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/audio/Audio.h"

using namespace vornith::engine;

namespace {

// Tests run from the source tree, where the shipped content lives.
class ShippedSounds : public ::testing::Test {
protected:
    // Static, so one load serves the three tests. The path is relative and depends on the working
    // directory.
    static void SetUpTestSuite() {
        world = new World();
        audio = &world->AddService<Audio>(*world);
        report = new ClipLoadReport(audio->LoadClips("content", ClipRendering::Now));
    }
    static void TearDownTestSuite() {
        // Report and world were made with new and are freed here; audio points to a service added
        // to the world and is not deleted separately.
        delete report;
        delete world;
    }
    static inline World* world = nullptr;
    static inline Audio* audio = nullptr;
    static inline ClipLoadReport* report = nullptr;
};

TEST_F(ShippedSounds, LoadWithoutErrors) {
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(report->errors.empty()) << report->errors.front();
    // An empty folder would also load without errors; this makes sure that something was
    // synthesised.
    EXPECT_GT(report->synthesised, 0);
}

TEST_F(ShippedSounds, EverySoundTheGameAsksForExists) {
    std::vector<std::string> wanted = {
        "click",         "click_close",     "music_menu",         "music_matchmaking",    "recharged",
        "unflap",        "defeat",          "get_card_epic",      "get_card_rare",  "get_card_common",
        "chest_show",    "chest_open",      "unlock_chest_start", "chest_ready",    "count_gold",
        "count_gems",    "count_cards",     "menu_money_in",      "menu_money_out", "xp_gain",
        "collect2",      "collect",         "equip_skill",        "unlocked",       "buff_01",
        "friend_online", "concussion",      "achi_complete",      "flag_taken",     "flag_captured",
        "flag_respawn",  "death",           "frost_nova_end",     "roots_end",      "frost_nova",
        "fire_cast",     "frost_cast",      "shadow_cast",        "holy_cast",      "poly_sheep",
        "fear",          "unstable_charge", "ice_lance",          "shadow_impact",  "holy_impact",
        "freeze_impact", "rejuvenation",    "teleport",           "roots",          "immolate",
        "invisibility"};
    // Adds numbered names with both ends included. With two digits, 1 to 5 on "fire_impact_" gives
    // fire_impact_01 to fire_impact_05; without them, "suffer_" gives suffer_0 to suffer_5.
    const auto range = [&](const std::string& prefix, int from, int to, bool bTwoDigits) {
        for (int n = from; n <= to; ++n)
            wanted.push_back(prefix + (bTwoDigits && n < 10 ? "0" : "") + std::to_string(n));
    };
    // The zero is part of the prefix here, so the names become battle01 to battle03 without
    // padding.
    range("battle0", 1, 3, false);
    range("fizzle_", 1, 2, true);
    range("suffer_", 0, 5, false);
    range("fire_impact_", 1, 5, true);
    range("frost_impact_", 1, 6, true);
    range("arcane_impact_", 1, 6, true);
    range("heal_impact_", 1, 3, true);
    range("shield_", 1, 3, true);
    range("silence_", 1, 2, true);
    range("thunder_impact_", 1, 2, true);
    range("haunt_", 1, 3, true);
    range("absorb_", 1, 3, true);
    range("laugh_", 1, 2, true);
    range("warlock_laugh_", 1, 3, true);
    // EXPECT carries on after a failure, so one run lists all the missing names.
    for (const std::string& name : wanted) EXPECT_NE(audio->clips().Find(name), nullptr) << name;
}

TEST_F(ShippedSounds, MusicLoopsLastAFewBars) {
    for (const char* name : {"music_menu", "music_matchmaking", "battle01", "battle02", "battle03"}) {
        const AudioClip* clip = audio->clips().Find(name);
        // ASSERT stops here, since the lines below read through the pointer.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 6.0f) << name;
        EXPECT_LT(clip->length(), 20.0f) << name;
    }
}

}  // namespace
