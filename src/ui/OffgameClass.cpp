/*
 * Puts the class's texture on a model each time it is enabled, and spins the turntable by unscaled
 * time.
 */
#include "ui/OffgameClass.h"

#include "data/GameData.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace vornith {

void OffgameClass::OnEnable() {
    engine::MeshRenderer* body = BodyMesh.Get();
    if (!m_pData || !body) return;
    engine::MaterialPropertyBlock block;
    // Loading the renderer's current block first keeps its other overrides when it is written
    // back.
    body->GetPropertyBlock(block);
    block.SetTexture("_MainTex", m_pData->GetClassData(Class).BodyTexture);
    body->SetPropertyBlock(block);
}

void CharsTurntable::Update() { transform().Rotate({0, Speed * world().time().unscaledDeltaTime, 0}); }

}  // namespace vornith
