#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace vornith::cameratest {

constexpr float FRAME = 0.02f;

// A world on the manual clock with one camera object, as the in-match camera rig is.
struct CameraWorld {
    CameraWorld() {
        m_kWorld.AddService<engine::Screen>();
        m_kWorld.AddService<engine::RenderRegistry>();
        m_kWorld.time().UseManualClock(FRAME);
        m_pCamera = m_kWorld.scene().CreateGameObject("IngameCamera");
        m_pCamera->AddComponent<engine::Camera>()->fieldOfView = 50.0f;
    }
    void Frames(int iCount) {
        for (int i = 0; i < iCount; ++i) m_kWorld.Step();
    }

    engine::World m_kWorld;
    engine::GameObject* m_pCamera = nullptr;
};

}  // namespace vornith::cameratest
