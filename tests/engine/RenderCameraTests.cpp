/*
 * Checks how a camera converts between world points, screen points and rays, and which camera
 * counts as the main one. Each test runs for a landscape and a portrait screen, whose size the
 * fixture writes into the Screen service before it adds a tagged, tilted camera. A screen point
 * carries pixels in x and y, counted from the top left, and depth in front of the camera in z.
 * Most checks go one way and back again, so the two directions must agree with each other.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

using namespace vornith::engine;

namespace {

struct ScreenSize {
    int width;
    int height;
};

class CameraTest : public ::testing::TestWithParam<ScreenSize> {
protected:
    CameraTest() {
        Screen& screen = world.AddService<Screen>();
        screen.width = GetParam().width;
        screen.height = GetParam().height;
        world.AddService<RenderRegistry>();
        GameObject* object = world.scene().CreateGameObject("Main Camera");
        object->tag = "MainCamera";
        camera = object->AddComponent<Camera>();
        // Above and behind, looking down at the arena as the game camera does.
        object->transform().localPosition = {2, 12, -9};
        object->transform().SetRotation(Quaternion::Euler(55, 10, 0));
    }
    float Width() const { return static_cast<float>(GetParam().width); }
    float Height() const { return static_cast<float>(GetParam().height); }

    World world;
    Camera* camera;
};

TEST_P(CameraTest, ScreenCentreLiesOnTheForwardAxis) {
    // A point straight ahead must land in the middle of the screen, with its distance of 7 as the
    // depth.
    const Vector3 ahead = camera->transform().position() + camera->transform().forward() * 7.0f;
    const Vector3 screen = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(screen.x, Width() / 2, 1e-2f);
    EXPECT_NEAR(screen.y, Height() / 2, 1e-2f);
    EXPECT_NEAR(screen.z, 7.0f, 1e-3f);
}

TEST_P(CameraTest, ScreenYGrowsDownwardsAndXToTheRight) {
    const Vector3 ahead = camera->transform().position() + camera->transform().forward() * 5.0f;
    // One unit up from the centre must give a smaller y, since y is 0 at the top edge.
    const Vector3 up = camera->WorldToScreenPoint(ahead + camera->transform().up());
    const Vector3 right = camera->WorldToScreenPoint(ahead + camera->transform().right());
    EXPECT_LT(up.y, Height() / 2);
    EXPECT_GT(right.x, Width() / 2);
}

TEST_P(CameraTest, WorldToScreenAndBackRoundTrips) {
    const Vector3 points[] = {{0, 0, 0}, {3, 0, 4}, {-6, 1.5f, 2}, {1, 0.2f, -3}};
    for (const Vector3& p : points) {
        const Vector3 screen = camera->WorldToScreenPoint(p);
        ASSERT_GT(screen.z, 0) << "in front of the camera";
        // The whole vector is passed back, because a pixel alone fixes a ray and it takes the
        // depth in z to pick a point on it.
        const Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
    }
}

TEST_P(CameraTest, RayThroughAProjectedPointHitsThatPoint) {
    const Vector3 points[] = {{0, 0, 0}, {4, 0, 6}, {-5, 0, -2}};
    const Vector2 corners[] = {{0, 0}, {Width(), Height()}, {Width() * 0.25f, Height() * 0.8f}};
    for (const Vector3& p : points) {
        const Vector3 screen = camera->WorldToScreenPoint(p);
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-4f);
        // As the direction has length 1, this dot product is the distance along the ray to the
        // spot nearest p; if the ray misses p, the gap shows in the next check.
        const float along = Vector3::Dot(p - ray.origin, ray.direction);
        EXPECT_NEAR(Vector3::Distance(ray.GetPoint(along), p), 0.0f, 1e-3f);
    }
    // And the other way: where a ray meets the ground, the point projects back onto the pixel.
    for (const Vector2& pixel : corners) {
        const Ray ray = camera->ScreenPointToRay(pixel);
        ASSERT_LT(ray.direction.y, 0) << "looking down, every pixel's ray reaches the ground";
        // Solves origin.y + t * direction.y = 0 for t: from height 12 with direction.y at -0.8, t
        // is 15. The check above also rules out dividing by zero.
        const Vector3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
        const Vector3 screen = camera->WorldToScreenPoint(ground);
        EXPECT_NEAR(screen.x, pixel.x, 0.05f);
        EXPECT_NEAR(screen.y, pixel.y, 0.05f);
    }
}

TEST_P(CameraTest, OrthographicCameraMapsItsSizeToTheScreenEdges) {
    camera->orthographic = true;
    // The size is half the visible height, so the world height 4 falls on the top edge.
    camera->orthographicSize = 4;
    camera->transform().localPosition = {0, 0, -10};
    camera->transform().localRotation = Quaternion::identity();
    const Vector3 top = camera->WorldToScreenPoint({0, 4, 0});
    EXPECT_NEAR(top.y, 0.0f, 1e-2f);
    // Depth 10 from z = -10 lands on the plane z = 0. The bottom right corner there is x = 4 *
    // 1280 / 720, about 7.11, or 2.5 on the 800 by 1280 screen.
    const Vector3 back = camera->ScreenToWorldPoint({Width(), Height(), 10});
    EXPECT_NEAR(back.x, 4 * Width() / Height(), 1e-3f);
    EXPECT_NEAR(back.y, -4, 1e-3f);
    // Even a corner pixel looks straight forward, as orthographic rays are parallel.
    const Ray ray = camera->ScreenPointToRay({0, 0});
    EXPECT_NEAR(Vector3::Dot(ray.direction, Vector3::forward()), 1.0f, 1e-5f);
}

TEST_P(CameraTest, MainIsTheTaggedCamera) {
    world.scene().CreateGameObject("Interface Camera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(world), camera);
    camera->SetEnabled(false);
    // Needed before the next line, which a null result would pass as well. With the tagged camera
    // disabled, the untagged one takes over.
    ASSERT_NE(Camera::main(world), nullptr);
    EXPECT_NE(Camera::main(world), camera);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, CameraTest, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{800, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
