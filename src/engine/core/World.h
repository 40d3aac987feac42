#pragma once

#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeKey.h"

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
//  4. Update         components by UpdateOrder (see UpdateOrders), then creation order
//  5. Routines       timed sequences resumed
//  6. LateUpdate     components, same order
//  7. Destroy        deferred destroys carried out
//  8. Render         the backend draws the scene's render data and UI
// Services hook into phases as they are created, and hooks of one phase run in creation order, so the app
// creates its services in one place, in the order of these phases.
enum class FramePhase { BackendEvents, Input, Physics, Update, Routines, LateUpdate, Destroy, Render, Count };

// Component::UpdateOrder values: a controller that owns the frame's decisions runs first, then the connection
// it drives, then everything else. The game picks which of its parts take which.
namespace UpdateOrders {
enum : int { Controller = -200, Connection = -100, Default = 0 };
}

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Scene& scene() { return *m_pScene; }
    Time& time() { return m_kTime; }

    // One service of each type. Adding a second one, or asking for one the world does not have, is a mistake
    // in the set-up and ends the process with the service's name.
    template <class T, class... Args>
    T& AddService(Args&&... args) {
        if (FindService(TypeKey<T>())) ServiceSetupFailed("a second", typeid(T));
        auto service = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *service;
        m_kServiceOrder.push_back(service.get());
        m_kServices[TypeKey<T>()] = std::move(service);
        return ref;
    }
    template <class T>
    T& GetService() const {
        Service* service = FindService(TypeKey<T>());
        if (!service) ServiceSetupFailed("no", typeid(T));
        return static_cast<T&>(*service);
    }
    // For test fixtures, which build a world piece by piece.
    template <class T>
    bool HasService() const {
        return FindService(TypeKey<T>()) != nullptr;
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
    Service* FindService(const void* pKey) const;
    [[noreturn]] static void ServiceSetupFailed(const char* szWhat, const std::type_info& type);

    struct Hook {
        int id;
        PhaseHook fn;
    };
    Time m_kTime;
    std::unique_ptr<Scene> m_pScene;
    std::unordered_map<const void*, std::unique_ptr<Service>> m_kServices;  // by TypeKey
    std::vector<Service*> m_kServiceOrder;
    std::vector<Hook> m_kHooks[static_cast<size_t>(FramePhase::Count)];
    int m_iNextHookId = 1;
    bool m_bQuitRequested = false;
};

}  // namespace vornith::engine
