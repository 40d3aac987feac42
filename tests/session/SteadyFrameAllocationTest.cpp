#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "AllocationCount.h"
#include "HeadlessBrawl.h"
#include "effects/EffectsManager.h"
#include "engine/platform/NetworkInterfaces.h"

namespace vornith::sessiontest {
namespace {

constexpr int PROJECTILES = 60;
// Projectiles fly for well under a second: they are topped up, uncounted, after this many frames.
constexpr int FRAMES_PER_BATCH = 6;
// Long enough for the effect caches to fill and the scripted server's kept texts to go round once.
constexpr int WARM_UP_BATCHES = 200;
constexpr int COUNTED_BATCHES = 50;
// A batch in which a cache grew is left out; a cache still growing in most batches by then is no steady state.
constexpr int MOST_BATCHES = 4 * COUNTED_BATCHES;

std::filesystem::path Profile(const std::string& strName) {
    return std::filesystem::temp_directory_path() / (strName + "-" + std::to_string(::getpid()));
}

// The headless brawl's frames with nothing arriving, bolts landing and the client reporting hits, positions and bot
// ranges: once the match has run a while, none of them allocates. Left out are the frames that take the casts in,
// and the few in which more impacts show at once than ever before, so that an effect cache makes one more instance.
TEST(SteadyFrameAllocationTest, ABrawlFrameWithoutNewPacketsAllocatesNothing) {
    HeadlessBrawl brawl(Profile("vornith-steady-frame"));
    for (int i = 0; i < WARM_UP_BATCHES; ++i) {
        ASSERT_TRUE(brawl.TopUpProjectiles(PROJECTILES)) << "the casts did not arrive";
        for (int f = 0; f < FRAMES_PER_BATCH; ++f) brawl.Frame();
    }
    const EffectsManager& effects = *EffectsManager::Of(brawl.World());
    uint64_t iAllocations = 0;
    int iLanded = 0;
    int iCounted = 0;
    for (int i = 0; i < MOST_BATCHES && iCounted < COUNTED_BATCHES; ++i) {
        ASSERT_TRUE(brawl.TopUpProjectiles(PROJECTILES)) << "the casts did not arrive";
        const int iBefore = brawl.LiveProjectiles();
        const int iCached = effects.GetTotalCachedEffectsCount();
        const uint64_t iStart = testsupport::AllocationCount();
        for (int f = 0; f < FRAMES_PER_BATCH; ++f) brawl.Frame();
        const uint64_t iMade = testsupport::AllocationCount() - iStart;
        if (effects.GetTotalCachedEffectsCount() > iCached) continue;
        iLanded += iBefore - brawl.LiveProjectiles();
        iAllocations += iMade;
        ++iCounted;
    }
    // Frames where nothing lands would prove little.
    ASSERT_EQ(iCounted, COUNTED_BATCHES) << "the effect caches still grow";
    EXPECT_GT(iLanded, COUNTED_BATCHES);
    EXPECT_EQ(iAllocations, 0u) << "over " << COUNTED_BATCHES * FRAMES_PER_BATCH << " frames";
}

// The connection's watchdog asks for the network every two seconds of a frame's real time.
TEST(SteadyFrameAllocationTest, TheNetworkCheckAllocatesNothing) {
    engine::HasReachableInterface();
    const uint64_t iStart = testsupport::AllocationCount();
    engine::HasReachableInterface();
    EXPECT_EQ(testsupport::AllocationCount() - iStart, 0u);
}

}  // namespace
}  // namespace vornith::sessiontest
