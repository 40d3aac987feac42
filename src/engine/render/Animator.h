#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace vornith::engine {

// Animation state of a model: named states played on a few layers, cross-fades between them, bool
// parameters and a speed. It keeps the state only; the renderer poses the model from it.
class Animator : public Component {
public:
    static constexpr int MAX_LAYERS = 4;

    // Declares a state. Its length (seconds at speed 1) turns play time into normalized time; a looping
    // state keeps counting past 1, one per cycle, the others stop at 1 and hold their last pose.
    void AddState(std::string name, float fLength = 1.0f, bool bLoop = true);
    bool HasState(std::string_view name) const { return Find(name) >= 0; }

    // Switches the layer to the state at once. Without a time, a state that is already current goes on
    // where it is; with one, it (re)starts at that normalized time. An unknown state logs and changes nothing.
    void Play(std::string_view state, int iLayer = 0, std::optional<float> normalizedTime = std::nullopt);
    // Blends from the layer's current state into this one over fDuration seconds of animator time; the new
    // state is current from now on. Fading into the state that is already current and not fading does nothing.
    void CrossFade(std::string_view state, float fDuration, int iLayer = 0);

    void SetBool(std::string_view name, bool bValue);
    // False for a parameter never set.
    bool GetBool(std::string_view name) const;

    // Multiplies the advance of every layer; 0 freezes the model.
    float speed = 1.0f;
    // Advance on real time, so menus animate while the game's time is slowed or stopped.
    bool useUnscaledTime = false;

    // Empty when nothing plays on the layer.
    std::string_view currentState(int iLayer = 0) const;
    bool IsInState(std::string_view state, int iLayer = 0) const;
    float normalizedTime(int iLayer = 0) const;
    bool IsInTransition(int iLayer = 0) const;
    // The state fading out during a cross-fade, and how far the fade is (0 just begun, 1 done).
    std::string_view previousState(int iLayer = 0) const;
    float transitionProgress(int iLayer = 0) const;

    // Advances every layer by the frame's time.
    void LateUpdate() override;

private:
    struct State {
        std::string name;
        float length;
        bool loop;
    };
    struct Layer {
        int state = -1;
        float time = 0;  // seconds into the current state
        int previous = -1;
        float previousTime = 0;
        float fadeDuration = 0;
        float fadeElapsed = 0;
    };

    int Find(std::string_view name) const;
    int Require(std::string_view name, int iLayer);
    const Layer* LayerAt(int iLayer) const;
    float Normalized(int iState, float fTime) const;
    void Advance(Layer& layer, float fDelta) const;

    std::vector<State> m_kStates;
    std::array<Layer, MAX_LAYERS> m_kLayers{};
    std::vector<std::pair<std::string, bool>> m_kBools;
};

}  // namespace vornith::engine
