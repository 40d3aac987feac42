/*
 * Checks the camera as the running game drives it, from login through a started match to leaving
 * it. GameManager supplies the follow camera, the CameraManager that shakes and eases the field of
 * view, and the menus' camera. The tests start a match from a message, move the player or start an
 * effect, step frames and read the IngameCamera node.
 */
#include "MatchFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "session/GameManager.h"

namespace vornith::matchtest {
namespace {

using engine::Vector3;

// The match fixture's arena with the shipped camera placement and a 24 by 24 box.
class CameraInMatchTest : public MatchTest {
protected:
    // The base scene comes first, because the lines after it look up nodes that must already
    // exist.
    void BuildScene() override {
        MatchTest::BuildScene();
        Node("IngameCamera")->transform().SetPosition({0, 14, -10});
        Node("IngameCamera")->AddComponent<engine::Camera>()->fieldOfView = 50.0f;
        Node("Enviroment/ArenaRuins/MaxDistance")->transform().localScale = {24, 1, 24};
    }
    Vector3 CameraAt() { return Node("IngameCamera")->transform().position(); }
};

TEST_F(CameraInMatchTest, TheCameraStartsOnTheHeroAndStaysInsideTheArena) {
    LoginAsMerlin();
    ASSERT_NE(m_pManager->GameCam(), nullptr);
    ASSERT_NE(m_pManager->TheCameraManager(), nullptr);
    StartMatch("{l7_42_7_Impostor$7$2$44$0$5|Bob$23$2$44$1$7|_3_ArenaRuins_7_0}");

    // Blue/0 is at (1.25, 0, -3.5): the camera is there at once, not blending in from where it stood.
    const Vector3 start = Player().transform().position() + Vector3{0, 14, -10};
    EXPECT_NEAR(CameraAt().x, start.x, 1e-3f);
    EXPECT_NEAR(CameraAt().y, start.y, 1e-3f);
    EXPECT_NEAR(CameraAt().z, start.z, 1e-3f);

    Player().transform().SetPosition({40, 0, 0});
    // Following blends, so the camera gets 3 seconds to reach the side limit, half of the box's
    // 24, and the tolerance is wider than at the start.
    Frames(3.0f);
    EXPECT_NEAR(CameraAt().x, 12.0f, 1e-2f);
}

TEST_F(CameraInMatchTest, AHitShakeMovesTheCameraAndTheFollowSettlesIt) {
    LoginAsMerlin();
    StartMatch("{l7_42_7_Impostor$7$2$44$0$5|Bob$23$2$44$1$7|_3_ArenaRuins_7_0}");
    // The player does not move in this test, so the follow target stays here and the camera must
    // come back to it once the noise ends.
    const Vector3 rest = CameraAt();
    m_pManager->TheCameraManager()->StartShake(CameraManager::ShakeTypes::Random, 0.12f, 0.1f, 0.1f, 0.1f, true, true);
    Frame();
    Frame();
    EXPECT_GT(Vector3::Distance(CameraAt(), rest), 1e-4f);
    Frames(2.0f);
    EXPECT_FALSE(m_pManager->TheCameraManager()->noiseActive);
    EXPECT_LT(Vector3::Distance(CameraAt(), rest), 1e-3f);
}

TEST_F(CameraInMatchTest, LeavingTheMatchRestsTheCameraAndShowsTheMenusOne) {
    LoginAsMerlin();
    ASSERT_NE(m_pManager->OffgameCam(), nullptr);
    StartMatch("{l7_42_7_Impostor$7$2$44$0$5|Bob$23$2$44$1$7|_3_ArenaRuins_7_0}");
    CameraManager* camera = m_pManager->TheCameraManager();
    // Read before the easing starts, since this is the value that leaving must restore.
    const float fSceneFov = camera->Cam->fieldOfView;
    camera->StartShake(CameraManager::ShakeTypes::Random, 0.12f, 0.1f, 0.1f, 0.1f, true, true);
    camera->OnStartFovEasing(fSceneFov + 20.0f, CameraManager::EasingTypes::Lerp, 1.0f);
    Frame();
    Frame();
    // Both effects must really be under way, or the checks after leaving would pass without
    // anything having been reset.
    ASSERT_TRUE(camera->noiseActive);
    ASSERT_GT(camera->Cam->fieldOfView, fSceneFov);

    // No frame is stepped after this call, so the shake, the easing, the field of view and the
    // switch of cameras must all be settled inside LeaveMatch itself. The easing was given 1
    // second and is cut off partway.
    m_pManager->TheMatch().LeaveMatch();
    EXPECT_FALSE(camera->noiseActive);
    EXPECT_LT(camera->fovEasingStartTime, 0.0f);
    EXPECT_FLOAT_EQ(camera->Cam->fieldOfView, fSceneFov);
    EXPECT_TRUE(Node("OffgameCamera")->activeSelf());
    EXPECT_FALSE(Node("IngameCamera")->activeSelf());
}

}  // namespace
}  // namespace vornith::matchtest
