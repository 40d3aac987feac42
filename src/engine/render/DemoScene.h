#pragma once

#include "engine/Handle.h"
#include "engine/World.h"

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

// What the reference scene is made of, for the code that shows or checks it.
struct DemoScene {
    Handle<GameObject> root;
    Handle<Camera> camera;
    Handle<MeshRenderer> ground;
    Handle<MeshRenderer> outlined;
    Handle<ParticleSystem> burst;
    Handle<Text3D> label;
    Handle<ui::Canvas> canvas;
    Handle<ui::Image> panel;
    Handle<ui::Button> button;
    Handle<ui::Image> barFill;
    Handle<ui::Image> sweep;
    Handle<ui::Text> paragraph;
};

// The renderer's reference picture: a tiled ground, lit primitives (one outlined), a looping spark
// burst, a billboard label, and a UI panel with a button, a filled bar, a cooldown sweep over an icon
// and wrapped text. Works headless too; the backend only draws what it finds.
DemoScene BuildDemoScene(World& world);

}  // namespace vornith::engine
