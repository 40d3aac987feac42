#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace vornith::engine {

// Base of the engine's subsystems (physics, routines, input, audio, UI, ...), owned by World.
class Service {
public:
    virtual ~Service() = default;
};

// The phases of one frame, in the order World runs them. Nobody else calls Update by hand.
//  1. BackendEvents  window/OS events from the backend (quit, resize, pause)
//  2. Input          pointer, keys and text for this frame
//  3. Physics        collision world synced and stepped; trigger enter/stay/exit callbacks
//  4. Update         components by UpdateOrder (session controller, connection, then creation order)
//  5. Routines       timed sequences resumed
//  6. LateUpdate     components, same order
//  7. Destroy        deferred destroys carried out
//  8. Render         the backend draws the scene's render data and UI
enum class FramePhase { BackendEvents, Input, Physics, Update, Routines, LateUpdate, Destroy, Render, Count };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Scene& scene() { return *m_pScene; }
    Time& time() { return m_kTime; }

    template <class T, class... Args>
    T& AddService(Args&&... args) {
        auto service = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *service;
        m_kServiceOrder.push_back(service.get());
        m_kServices[std::type_index(typeid(T))] = std::move(service);
        return ref;
    }
    template <class T>
    T* GetService() const {
        const auto it = m_kServices.find(std::type_index(typeid(T)));
        return it == m_kServices.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    using PhaseHook = std::function<void()>;
    // Hooks of one phase run in registration order. Returns an id for RemovePhaseHook.
    int AddPhaseHook(FramePhase ePhase, PhaseHook hook);
    void RemovePhaseHook(int iHookId);

    // Runs one frame.
    void Step();

    void RequestQuit() { m_bQuitRequested = true; }
    bool quitRequested() const { return m_bQuitRequested; }

private:
    struct Hook {
        int id;
        PhaseHook fn;
    };
    Time m_kTime;
    std::unique_ptr<Scene> m_pScene;
    std::unordered_map<std::type_index, std::unique_ptr<Service>> m_kServices;
    std::vector<Service*> m_kServiceOrder;
    std::vector<Hook> m_kHooks[static_cast<size_t>(FramePhase::Count)];
    int m_iNextHookId = 1;
    bool m_bQuitRequested = false;
};

}  // namespace vornith::engine
