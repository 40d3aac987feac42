/*
 * Keeps a table of named states and a small set of layers that refer to those states by index,
 * with -1 meaning none. Play and CrossFade resolve a name to an index through Require and rewrite
 * the layer; LateUpdate then moves the layers' clocks on, and the query methods derive names,
 * normalized time and fade progress from them on demand. A layer is in a fade exactly while its
 * previous index is set.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vornith::engine {

// Redeclaring a name overwrites its entry in place, so the indices held by layers stay valid.
// Views from currentState and previousState point into these strings, so don't keep them across a
// call.
void Animator::AddState(std::string name, float fLength, bool bLoop) {
    // Normalized divides by the length, so zero or less becomes one second.
    const float length = fLength > 0 ? fLength : 1.0f;
    if (const int existing = Find(name); existing >= 0) {
        m_kStates[static_cast<size_t>(existing)] = State{std::move(name), length, bLoop};
        return;
    }
    m_kStates.push_back(State{std::move(name), length, bLoop});
}

int Animator::Find(std::string_view name) const {
    for (size_t i = 0; i < m_kStates.size(); ++i)
        if (m_kStates[i].name == name) return static_cast<int>(i);
    return -1;
}

// A result of zero or more vouches for both the state and the layer, which lets Play and CrossFade
// index the arrays without further checks.
int Animator::Require(std::string_view name, int iLayer) {
    if (iLayer < 0 || iLayer >= MAX_LAYERS) {
        LogWarning("Animator on " + gameObject().name() + ": no layer " + std::to_string(iLayer));
        return -1;
    }
    const int state = Find(name);
    if (state < 0) LogWarning("Animator on " + gameObject().name() + ": no state named " + std::string(name));
    return state;
}

const Animator::Layer* Animator::LayerAt(int iLayer) const {
    return iLayer >= 0 && iLayer < MAX_LAYERS ? &m_kLayers[static_cast<size_t>(iLayer)] : nullptr;
}

void Animator::Play(std::string_view state, int iLayer, std::optional<float> normalizedTime) {
    const int index = Require(state, iLayer);
    if (index < 0) return;
    Layer& layer = m_kLayers[static_cast<size_t>(iLayer)];
    const float length = m_kStates[static_cast<size_t>(index)].length;
    // Leaving here also lets a fade into this state run on.
    if (layer.state == index && !normalizedTime) return;
    layer.state = index;
    // Layer time is in seconds: 0.5 into a state of length 2 starts at 1 second.
    layer.time = normalizedTime ? std::max(0.0f, *normalizedTime) * length : 0.0f;
    layer.previous = -1;
    layer.fadeDuration = layer.fadeElapsed = 0;
}

void Animator::CrossFade(std::string_view state, float fDuration, int iLayer) {
    const int index = Require(state, iLayer);
    if (index < 0) return;
    Layer& layer = m_kLayers[static_cast<size_t>(iLayer)];
    // A request made while a fade is running gets past this check and starts a new fade.
    if (layer.state == index && layer.previous < 0) return;
    if (fDuration <= 0 || layer.state < 0) {
        // The explicit zero makes Play restart a state that is already current and end its fade.
        Play(state, iLayer, 0.0f);
        return;
    }
    // Only one outgoing state is kept: when a fade from A to B is interrupted by C, A is dropped
    // and the blend runs from B to C.
    layer.previous = layer.state;
    layer.previousTime = layer.time;
    layer.state = index;
    layer.time = 0;
    layer.fadeDuration = fDuration;
    layer.fadeElapsed = 0;
}

void Animator::SetBool(std::string_view name, bool bValue) {
    for (auto& [key, value] : m_kBools) {
        if (key == name) {
            value = bValue;
            return;
        }
    }
    m_kBools.emplace_back(std::string(name), bValue);
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& [key, value] : m_kBools)
        if (key == name) return value;
    return false;
}

std::string_view Animator::currentState(int iLayer) const {
    const Layer* layer = LayerAt(iLayer);
    return layer && layer->state >= 0 ? std::string_view(m_kStates[static_cast<size_t>(layer->state)].name)
                                      : std::string_view();
}

bool Animator::IsInState(std::string_view state, int iLayer) const {
    const Layer* layer = LayerAt(iLayer);
    return layer && layer->state >= 0 && m_kStates[static_cast<size_t>(layer->state)].name == state;
}

float Animator::Normalized(int iState, float fTime) const {
    if (iState < 0) return 0;
    const State& state = m_kStates[static_cast<size_t>(iState)];
    // At 3 seconds into a state of length 2, a looping state gives 1.5 and a non-looping one gives
    // 1.
    const float normalized = fTime / state.length;
    return state.loop ? normalized : std::min(normalized, 1.0f);
}

float Animator::normalizedTime(int iLayer) const {
    const Layer* layer = LayerAt(iLayer);
    return layer ? Normalized(layer->state, layer->time) : 0.0f;
}

bool Animator::IsInTransition(int iLayer) const {
    const Layer* layer = LayerAt(iLayer);
    return layer && layer->previous >= 0;
}

std::string_view Animator::previousState(int iLayer) const {
    const Layer* layer = LayerAt(iLayer);
    return layer && layer->previous >= 0 ? std::string_view(m_kStates[static_cast<size_t>(layer->previous)].name)
                                         : std::string_view();
}

float Animator::transitionProgress(int iLayer) const {
    const Layer* layer = LayerAt(iLayer);
    if (!layer || layer->previous < 0) return 1.0f;
    // A layer with a previous state has a duration above zero, because CrossFade hands other
    // durations to Play.
    return std::clamp(layer->fadeElapsed / layer->fadeDuration, 0.0f, 1.0f);
}

void Animator::Advance(Layer& layer, float fDelta) const {
    if (layer.state < 0) return;
    layer.time += fDelta;
    if (layer.previous < 0) return;
    // The outgoing state keeps moving during the fade instead of freezing on its last pose.
    layer.previousTime += fDelta;
    layer.fadeElapsed += fDelta;
    if (layer.fadeElapsed >= layer.fadeDuration) {
        layer.previous = -1;
        layer.fadeDuration = layer.fadeElapsed = 0;
    }
}

void Animator::LateUpdate() {
    const Time& time = world().time();
    // Speed scales fades too: at speed 2 a fade of 0.5 seconds takes 0.25.
    const float delta = (useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime) * speed;
    // A negative speed holds the layers still; it does not play them backwards.
    if (delta <= 0) return;
    for (Layer& layer : m_kLayers) Advance(layer, delta);
}

}  // namespace vornith::engine
