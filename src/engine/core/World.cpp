/*
 * Runs the frame and owns the scene and the services. Step starts the clock, then goes through the
 * phases in enum order, doing the scene's part of each before that phase's hooks. Services are
 * looked up by type key, while a separate list remembers their creation order for teardown.
 */
#include "engine/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace vornith::engine {

namespace {

// Falls back to the raw type name when demangling fails. The demangled buffer comes from malloc,
// hence free, which accepts null.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace

World::World() : m_pScene(std::make_unique<Scene>(*this)) {}

World::~World() {
    // Scene objects go first: their hooks may still talk to services.
    m_pScene.reset();
    // Newest first, so a service can still use those created before it. The map has no order of
    // its own, so each is found by pointer; its entry stays, holding null.
    for (auto it = m_kServiceOrder.rbegin(); it != m_kServiceOrder.rend(); ++it) {
        for (auto& [type, service] : m_kServices)
            if (service.get() == *it) service.reset();
    }
}

Service* World::FindService(const void* pKey) const {
    const auto it = m_kServices.find(pKey);
    // Null while the world tears its services down.
    return it == m_kServices.end() ? nullptr : it->second.get();
}

void World::ServiceSetupFailed(const char* szWhat, const std::type_info& type) {
    const std::string message = std::string("World: ") + szWhat + " " + TypeName(type) +
                                " service; every service is created once, when the app starts";
    LogError(message);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

int World::AddPhaseHook(FramePhase ePhase, PhaseHook hook) {
    const int id = m_iNextHookId++;
    m_kHooks[static_cast<size_t>(ePhase)].push_back({id, std::move(hook)});
    return id;
}

void World::RemovePhaseHook(int iHookId) {
    // Ids are unique across phases, so searching every list removes at most one hook, and an
    // unknown id does nothing.
    for (auto& hooks : m_kHooks) std::erase_if(hooks, [&](const Hook& h) { return h.id == iHookId; });
}

void World::Step() {
    m_kTime.BeginFrame();
    for (size_t phase = 0; phase < static_cast<size_t>(FramePhase::Count); ++phase) {
        switch (static_cast<FramePhase>(phase)) {
            case FramePhase::Update: m_pScene->RunUpdate(); break;
            case FramePhase::LateUpdate: m_pScene->RunLateUpdate(); break;
            case FramePhase::Destroy: m_pScene->FlushDestroys(); break;
            // The other phases have no scene work and consist of their hooks alone.
            default: break;
        }
        const auto& hooks = m_kHooks[phase];
        for (size_t i = 0; i < hooks.size(); ++i) hooks[i].fn();
    }
}

}  // namespace vornith::engine
