// Walks a hero model from the middle of ArenaRuins past the corner of its camera box, with the game's follow and
// its hit shakes on the in-game camera, and saves the frame:
//   vornith-camedge out.png [width height]
#include <cstdio>

#include "ArenaView.h"
#include "app/AppOptions.h"
#include "camera/CameraManager.h"
#include "camera/CameraSubject.h"
#include "camera/GameCamera.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace vornith;

namespace {

constexpr engine::Vector3 START{0, 0, -8};
// In the ground's corner, past the camera box's right side and its front, so both clamps hold.
constexpr engine::Vector3 CORNER{12.5f, 0, 12.5f};
constexpr int WALK_FRAMES = 180;
constexpr int SETTLE_FRAMES = 60;

class Subject : public CameraSubject {
public:
    const engine::Transform* FollowedHero() const override { return m_pHero; }
    const engine::Transform* ArenaBox() const override { return m_pBox; }

    const engine::Transform* m_pHero = nullptr;
    const engine::Transform* m_pBox = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    if (!tools::ParsePictureArgs(argc, argv, 1, "", options)) return 2;
    engine::World world;
    if (!tools::OpenArenaView(world, options)) return 1;
    engine::Scene& scene = world.scene();
    engine::GameObject* hero = scene.Instantiate("model/wizard");
    engine::GameObject* box = scene.Find("Enviroment/ArenaRuins/MaxDistance");
    engine::GameObject* camera = scene.Find("IngameCamera");
    if (!hero || !box || !camera) {
        std::fprintf(stderr, "the arena, its camera box or the hero model is missing\n");
        return 1;
    }
    Subject subject;
    subject.m_pHero = &hero->transform();
    subject.m_pBox = &box->transform();
    GameCamera* follow = camera->AddComponent<GameCamera>(subject);
    follow->Offset_X = tools::CAMERA_OFFSET.x;
    follow->Offset_Y = tools::CAMERA_OFFSET.y;
    follow->Offset_Z = tools::CAMERA_OFFSET.z;
    CameraManager* shakes = camera->AddComponent<CameraManager>();
    hero->transform().SetPosition(START);
    follow->SnapInstant();
    for (int i = 1; i <= WALK_FRAMES + SETTLE_FRAMES; ++i) {
        const float t = std::min(1.0f, static_cast<float>(i) / WALK_FRAMES);
        hero->transform().SetPosition(engine::Vector3::Lerp(START, CORNER, t));
        // A hit on the way in, as a fight near the wall would give.
        if (i == WALK_FRAMES / 2)
            shakes->StartShake(CameraManager::ShakeTypes::Random, 0.09f, 0.1f, 0.1f, 0.1f, true, true);
        world.Step();
    }
    const engine::Vector3 at = camera->transform().position();
    std::printf("hero at (%.1f, %.1f), camera at (%.2f, %.2f, %.2f)\n", CORNER.x, CORNER.z, at.x, at.y, at.z);
    const bool saved = world.GetService<engine::SdlBackend>().SaveScreenshot(argv[1]);
    world.GetService<engine::SdlBackend>().Shutdown();
    return saved ? 0 : 1;
}
