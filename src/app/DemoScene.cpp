/*
 * Fills a world with a fixed showcase scene, built in code from primitives, lights, particles,
 * text and UI widgets. BuildDemoScene creates the 3D objects under one root, then passes the
 * DemoScene it is filling to BuildPanel, which adds the canvas and its widgets. AddShape does the
 * repeated work of making a primitive with a place, scale and colour. The parts a caller may want
 * to change or check are kept as handles in the returned struct; the others stay in the scene
 * without one. Positions and sizes depend on one another, so moving one object often means moving
 * its neighbours.
 */
#include "app/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text3D.h"
#include "engine/ui/UIBuilder.h"

namespace vornith::app {

using namespace engine;

namespace {

// Position, scale and rotation (Euler angles in degrees) are local to the parent, so a part of the
// hero moves with the hero. The new renderer is returned so that the caller can go on to set
// material values or switch off its shadow.
MeshRenderer* AddShape(Scene& scene, GameObject* parent, const char* name, PrimitiveMesh mesh, const char* color,
                       Vector3 position, Vector3 scale, Vector3 euler = {}) {
    GameObject* object = scene.CreateGameObject(name, parent);
    object->transform().localPosition = position;
    object->transform().localScale = scale;
    object->transform().localRotation = Quaternion::Euler(euler);
    return object->AddComponent<MeshRenderer>(mesh, Color::FromHex(color));
}

// Canvas units on the 1920x1080 reference, y up from the bottom.
void BuildPanel(World& world, DemoScene& demo) {
    using namespace ui;
    const Theme& theme = Theme::Default();
    // The canvas is given the scene rather than the demo's root, so code that removes the demo has
    // to deal with both demo.root and demo.canvas.
    Canvas* canvas = MakeCanvas(world.scene(), "DemoCanvas");
    demo.canvas = canvas;
    Image* panel = MakePanel(canvas->gameObject(), "Panel");
    // Anchored to the top left, 48 units in and 48 down. The rows below hang from the panel's top
    // edge by negative y; the lowest, the paragraph, starts at 410 and is 200 high, so it ends at
    // 610 of the panel's 640.
    RectTransform::Of(panel->gameObject())->Place({0, 1}, {48, -48}, {680, 640});
    demo.panel = panel;
    GameObject& p = panel->gameObject();

    Text* title = MakeText(p, "Title", "Reference scene", TextRole::Title);
    // Rows 600 wide, centred in the 680 of the panel, leave 40 on either side, the same margin the
    // button, icon and coin use.
    RectTransform::Of(title->gameObject())->Place({0.5f, 1}, {0, -24}, {600, 72});

    Button* button = MakeButton(p, "CastButton", "Cast", ButtonStyle::Primary);
    RectTransform::Of(button->gameObject())->Place({0, 1}, {40, -120}, {360, theme.buttonHeight});
    demo.button = button;

    // A cooldown sweep over a skill icon, a third of the way round.
    Image* icon = MakeImage(p, "SkillIcon", Color::white(), "icon/fire/firebolt");
    RectTransform::Of(icon->gameObject())->Place({1, 1}, {-40, -112}, {112, 112});
    // Parented to the icon, so stretching it covers the icon wherever that is placed. The alpha of
    // 0.72 lets the icon show through the dark sweep.
    Image* sweep = MakeImage(icon->gameObject(), "Cooldown", Color(0.05f, 0.06f, 0.09f, 0.72f), "white");
    RectTransform::Of(sweep->gameObject())->Stretch();
    sweep->type = ImageType::Filled;
    sweep->fillMethod = FillMethod::Radial360;
    sweep->fillOrigin = FillOrigin::Top;
    // 0.35 of a full turn is 126 degrees, starting from the top.
    sweep->SetFillAmount(0.35f);
    demo.sweep = sweep;

    Image* barBack = MakeImage(p, "HealthBar", Color::FromHex("#0d1118"));
    RectTransform::Of(barBack->gameObject())->Place({0.5f, 1}, {0, -268}, {600, 36});
    barBack->cornerRadius = 18;
    Image* barFill = MakeImage(barBack->gameObject(), "Fill", Color::FromHex("#5fd35f"));
    // An inset of 3 on each side of the 600 by 36 bar leaves a fill area of 594 by 30. Both corner
    // radii are half the height, 18 and 15, so the ends stay round and the border even.
    RectTransform::Of(barFill->gameObject())->Stretch(3, 3, 3, 3);
    barFill->cornerRadius = 15;
    barFill->type = ImageType::Filled;
    barFill->fillMethod = FillMethod::Horizontal;
    barFill->SetFillAmount(0.65f);
    demo.barFill = barFill;

    Image* coin = MakeImage(p, "GoldIcon", Color::white(), "currency/gold");
    RectTransform::Of(coin->gameObject())->Place({0, 1}, {40, -330}, {56, 56});
    Text* gold = MakeText(p, "GoldText", "12,450", TextRole::Title);
    // The coin spans 40 to 96, so text from 112 leaves a gap of 16; equal y and height keep the
    // two on one line.
    RectTransform::Of(gold->gameObject())->Place({0, 1}, {112, -330}, {300, 56});
    gold->alignment = TextAnchor::MiddleLeft;
    gold->color = theme.gold;
    gold->SetFontSize(40);

    Text* paragraph =
        MakeText(p, "Body",
                 "Light falls warm from the upper left; the robe carries a <color=#3cff6a>green outline</color>, "
                 "and sparks burst where a <b>firebolt</b> hit. Long lines wrap inside the panel.");
    RectTransform::Of(paragraph->gameObject())->Place({0.5f, 1}, {0, -410}, {600, 200});
    paragraph->alignment = TextAnchor::UpperLeft;
    paragraph->wrap = true;
    demo.paragraph = paragraph;
}

}  // namespace

// It only adds objects and looks for none already there, so a second call on the same world would
// build a second copy.
DemoScene BuildDemoScene(World& world) {
    Scene& scene = world.scene();
    DemoScene demo;
    GameObject* root = scene.CreateGameObject("DemoScene");
    demo.root = root;

    GameObject* cameraObject = scene.CreateGameObject("Main Camera", root);
    cameraObject->tag = "MainCamera";
    // Off to the left of the arena's centre, so the panel on the left of the screen hides little of it.
    cameraObject->transform().localPosition = {-2.6f, 10.5f, -8.5f};
    // Looking 52 degrees down from a height of 10.5, the middle of the view meets the ground about
    // 8.2 ahead (10.5 / tan 52), near z -0.3.
    cameraObject->transform().localRotation = Quaternion::Euler(52, 0, 0);
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = Color::FromHex("#141a26");
    demo.camera = camera;

    GameObject* sun = scene.CreateGameObject("Sun", root);
    // A directional light shines the same way everywhere, so only its rotation is set.
    sun->transform().localRotation = Quaternion::Euler(50, 35, 0);
    sun->AddComponent<Light>(LightType::Directional, Color::FromHex("#fff0d8"), 1.0f);
    scene.CreateGameObject("Ambient", root)->AddComponent<Light>(LightType::Ambient, Color::FromHex("#56627e"), 1.0f);

    MeshRenderer* ground = AddShape(scene, root, "Ground", PrimitiveMesh::Disc, "#7a7d84", {0, 0, 0}, {26, 1, 26});
    ground->SetFloat("_Tile", 1.6f);
    ground->castShadows = false;
    demo.ground = ground;
    // Raised by 0.005 because two flat surfaces at the same height would flicker through each
    // other; its scale of 26.5 against 26 lets it show past the ground's edge.
    MeshRenderer* rim = AddShape(scene, root, "Rim", PrimitiveMesh::Ring, "#3c3f46", {0, 0.005f, 0}, {26.5f, 1, 26.5f});
    rim->castShadows = false;

    // A small wizard: robe, head, pointed hat, staff, team ring; the robe carries the outline.
    GameObject* hero = scene.CreateGameObject("Hero", root);
    // The parts below are placed relative to this point: the staff at local x 0.55 and z 0.05
    // stands at 0.75 and 0.65 in the scene.
    hero->transform().localPosition = {0.2f, 0, 0.6f};
    MeshRenderer* robe =
        AddShape(scene, hero, "Robe", PrimitiveMesh::Capsule, "#2a3f9f", {0, 0.95f, 0}, {0.9f, 0.48f, 0.9f});
    robe->SetFloat("_Outline", 0.07f);
    robe->SetColor("_GlowColor", Color::FromHex("#3cff6a"));
    demo.outlined = robe;
    AddShape(scene, hero, "Head", PrimitiveMesh::Sphere, "#f1c9a5", {0, 1.72f, 0}, {0.5f, 0.5f, 0.5f})->castShadows =
        false;
    AddShape(scene, hero, "Hat", PrimitiveMesh::Cone, "#22347f", {0, 2.25f, 0}, {0.62f, 0.8f, 0.62f})->castShadows =
        false;
    AddShape(scene, hero, "Staff", PrimitiveMesh::Cylinder, "#8a5a2b", {0.55f, 1.0f, 0.05f}, {0.08f, 0.85f, 0.08f})
        ->castShadows = false;
    AddShape(scene, hero, "StaffGem", PrimitiveMesh::Sphere, "#5ec8ff", {0.55f, 1.95f, 0.05f}, {0.2f, 0.2f, 0.2f})
        ->castShadows = false;
    // At 0.02 it lies above both the ground (0) and the rim (0.005). Being unlit, it keeps its
    // plain colour whatever the lights do.
    MeshRenderer* teamRing =
        AddShape(scene, hero, "TeamRing", PrimitiveMesh::Ring, "#3cff6a", {0, 0.02f, 0}, {1.5f, 1, 1.5f});
    teamRing->lit = false;
    teamRing->castShadows = false;

    // Obstacles: pillars, a broken wall, a crystal cluster.
    AddShape(scene, root, "Pillar", PrimitiveMesh::Cylinder, "#9a968c", {-4.2f, 1.4f, 2.6f}, {1.0f, 1.4f, 1.0f});
    // Shares the pillar's x and z; 0.25 thick around y 2.9, it spans 2.775 to 3.025.
    AddShape(scene, root, "PillarCap", PrimitiveMesh::Box, "#b0aca2", {-4.2f, 2.9f, 2.6f}, {1.3f, 0.25f, 1.3f})
        ->castShadows = false;
    AddShape(scene, root, "Wall", PrimitiveMesh::Box, "#8c8a84", {3.9f, 0.7f, 3.4f}, {2.6f, 1.4f, 0.6f}, {0, -20, 0});
    AddShape(scene, root, "Boulder", PrimitiveMesh::Sphere, "#85807a", {-2.4f, 0.45f, -1.6f}, {0.9f, 0.9f, 0.9f});
    // Each y is half the matching entry in heights (1.4 gives 0.7, 0.9 gives 0.45, 0.8 gives 0.4),
    // so change the two arrays together.
    const Vector3 crystals[] = {{4.6f, 0.7f, -0.8f}, {5.2f, 0.45f, -0.2f}, {4.0f, 0.4f, -1.4f}};
    const float heights[] = {1.4f, 0.9f, 0.8f};
    for (int i = 0; i < 3; ++i) {
        // The index varies the tilt so the three don't look alike: x goes -9, 0, 9 degrees and z
        // goes -8, 4, 16.
        MeshRenderer* crystal =
            AddShape(scene, root, "Crystal", PrimitiveMesh::Cone, "#5ec8ff", crystals[i], {0.6f, heights[i], 0.6f},
                     {static_cast<float>(i) * 9 - 9, 0, static_cast<float>(i) * 12 - 8});
        crystal->SetColor("_GlowColor", Color::FromHex("#e8f8ff").WithAlpha(0.6f));
    }

    // A fire impact that keeps bursting, so any frame shows sparks.
    GameObject* impact = scene.CreateGameObject("Impact", root);
    impact->transform().localPosition = {-1.6f, 0.6f, 2.4f};
    ParticleSystem* burst = impact->AddComponent<ParticleSystem>();
    // A fixed seed, so that the random sizes, speeds and lifetimes don't differ from run to run in
    // a picture meant for comparison.
    burst->SetRandomSeed(7);
    burst->duration = 1.2f;
    // The 32 sparks of a burst live at most 1.1 seconds of the 1.2 second cycle; this steady
    // trickle covers the gap before the next burst.
    burst->rateOverTime = 12;
    burst->bursts = {{0.0f, 32}};
    burst->shape = ParticleShape::Sphere;
    burst->shapeRadius = 0.2f;
    burst->startLifetime = {0.6f, 1.1f};
    burst->startSpeed = {1.5f, 3.5f};
    burst->startSize = {0.18f, 0.4f};
    burst->startColor = Color::FromHex("#ff6a1a");
    burst->startColor2 = Color::FromHex("#ffd23f");
    burst->gravityModifier = 0.35f;
    burst->drag = 1.2f;
    burst->endSizeFactor = 0.3f;
    burst->blend = ParticleBlend::Additive;
    demo.burst = burst;
    AddShape(scene, impact, "Ember", PrimitiveMesh::Sphere, "#ff8a3a", {0, 0, 0}, {0.35f, 0.35f, 0.35f});

    GameObject* label = scene.CreateGameObject("Label", hero);
    label->transform().localPosition = {0, 3.1f, 0};
    Text3D* text = label->AddComponent<Text3D>("Wizard", Color::FromHex("#f2efe6"));
    text->size = 0.5f;
    text->bold = true;
    demo.label = text;

    GameObject* marker = scene.CreateGameObject("Marker", root);
    // Over the pillar: the same x and z, with y above the cap's top at 3.025.
    marker->transform().localPosition = {-4.2f, 3.6f, 2.6f};
    SpriteRenderer* star = marker->AddComponent<SpriteRenderer>("fx/star", Color::FromHex("#ffe27a"));
    star->size = {0.8f, 0.8f};

    BuildPanel(world, demo);
    return demo;
}

}  // namespace vornith::app
