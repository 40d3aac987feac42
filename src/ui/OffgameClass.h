#pragma once

#include "data/HeroClasses.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"

namespace vornith {

class GameData;

// A class's model on the main menu's stage: whenever it is switched on it wears the class's body texture.
class OffgameClass : public engine::Component {
public:
    // pData is the static data of the session controller; without it the model keeps its own look.
    explicit OffgameClass(const GameData* pData) : m_pData(pData) {}

    HeroClasses Class = HeroClasses::WIZARD;
    engine::Handle<engine::MeshRenderer> BodyMesh;

    void OnEnable() override;

private:
    const GameData* m_pData;
};

// The stage's turntable: turns the hero models slowly about the vertical axis, on real time.
class CharsTurntable : public engine::Component {
public:
    // Degrees per second.
    float Speed = 12.0f;

    void Update() override;
};

}  // namespace vornith
