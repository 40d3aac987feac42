#pragma once

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace vornith::engine {

class Camera;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Text3D;
namespace ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace ui
}  // namespace vornith::engine

namespace vornith::app {

// What the reference scene is made of, for the code that shows or checks it.
struct DemoScene {
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::MeshRenderer> ground;
    engine::Handle<engine::MeshRenderer> outlined;
    engine::Handle<engine::ParticleSystem> burst;
    engine::Handle<engine::Text3D> label;
    engine::Handle<engine::ui::Canvas> canvas;
    engine::Handle<engine::ui::Image> panel;
    engine::Handle<engine::ui::Button> button;
    engine::Handle<engine::ui::Image> barFill;
    engine::Handle<engine::ui::Image> sweep;
    engine::Handle<engine::ui::Text> paragraph;
};

// The renderer's reference picture: a tiled ground, lit primitives (one outlined), a looping spark
// burst, a billboard label, and a UI panel with a button, a filled bar, a cooldown sweep over an icon
// and wrapped text. Works headless too; the backend only draws what it finds.
DemoScene BuildDemoScene(engine::World& world);

}  // namespace vornith::app
