#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBuilder.h"

namespace vornith::engine::ui::testing {

// A headless world with a 1920x1080 window, so canvas units equal pixels (y flipped), and one canvas.
class UIScene {
public:
    UIScene() {
        screen.width = 1920;
        screen.height = 1080;
        world.time().UseManualClock(1.0f / 60.0f);
        canvas = MakeCanvas(world.scene(), "Canvas");
    }

    GameObject& root() { return canvas->gameObject(); }

    // An image placed by its canvas-unit centre (y up from the bottom) and size.
    Image* Box(GameObject& parent, std::string name, Vector2 centre, Vector2 size) {
        Image* image = MakeImage(parent, std::move(name), Color::white());
        RectTransform::Of(image->gameObject())->Place({0, 0}, centre - size * 0.5f, size);
        return image;
    }

    // Screen point (y down) of a canvas point (y up), for a 1920x1080 window.
    static Vector2 Px(float x, float yUp) { return {x, 1080 - yUp}; }

    void Down(Vector2 p) {
        PointerState s;
        s.position = p;
        s.down = s.held = true;
        events.InjectPointer(s);
    }
    void Move(Vector2 p) {
        PointerState s;
        s.position = p;
        s.held = true;
        events.InjectPointer(s);
    }
    void Up(Vector2 p) {
        PointerState s;
        s.position = p;
        s.up = true;
        events.InjectPointer(s);
    }
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
    std::string HitName(Vector2 p) {
        GameObject* hit = events.Raycast(p);
        return hit ? hit->name() : "<none>";
    }

    World world;
    Screen& screen = world.AddService<Screen>();
    EventSystem& events = world.AddService<EventSystem>(world);
    Canvas* canvas = nullptr;
};

class UITest : public ::testing::Test, public UIScene {};

}  // namespace vornith::engine::ui::testing
