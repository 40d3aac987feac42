#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vornith::engine::ui {

// What a track of a clip moves. Offsets are added to the position the object had when the clip first played, so a
// layout can still place it; scale multiplies the original scale.
enum class AnimatedProperty {
    Scale,  // uniform, x and y of the transform's scale
    ScaleX,
    ScaleY,
    OffsetX,  // canvas units added to anchoredPosition
    OffsetY,
    RotationZ,  // degrees, counter-clockwise on screen
    GroupAlpha  // the object's CanvasGroup (added when missing)
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

// Piecewise-linear keys, sorted by time; before the first and after the last key the end values hold; 0 without keys.
float EvaluateKeys(const std::vector<Keyframe>& kKeys, float fTime);

struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::Scale;
    std::vector<Keyframe> keys;

    float Evaluate(float fTime) const;
};

// A notification by name (GameObject::SendMessage) sent when the play time passes fTime.
struct AnimationEvent {
    float time = 0;
    std::string function;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks{};
    std::vector<AnimationEvent> events{};
};

// Keyframed clips on one interface object: a panel's opening, a counter's bump, a level section's reveal with the
// event that writes the new level. The first clip added is the default clip; it plays whenever the object is
// switched on (unless playAutomatically is off), which restarts it. Runs on real time unless told otherwise, so menus
// animate while the match's time is slowed.
class Animation final : public Component {
public:
    AnimationClip& AddClip(AnimationClip kClip);
    const AnimationClip* clip(std::string_view name) const;
    const AnimationClip* defaultClip() const { return m_kClips.empty() ? nullptr : &m_kClips.front(); }

    // Starts a clip (the default clip when empty) from its beginning; an unknown name logs and changes nothing.
    void Play(std::string_view name = {});
    // Back to time 0 of the current (or default) clip, posed there, without playing.
    void Rewind();
    // Holds the current pose and stops advancing.
    void Stop();
    // Poses the object at fTime of a clip without playing it.
    void Sample(std::string_view name, float fTime);

    bool isPlaying() const { return m_bPlaying; }
    std::string_view currentClip() const;
    float time() const { return m_fTime; }

    bool playAutomatically = true;
    bool useUnscaledTime = true;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    int Find(std::string_view name) const;
    void Apply(const AnimationClip& kClip, float fTime);
    void CaptureBase();

    std::vector<AnimationClip> m_kClips;
    int m_iCurrent = -1;
    float m_fTime = 0;
    bool m_bPlaying = false;
    // Counts Play calls, so an event whose receiver restarts the animation ends the old clip's step.
    int m_iGeneration = 0;
    bool m_bBaseCaptured = false;
    Vector2 m_kBasePosition;
    Vector3 m_kBaseScale{1, 1, 1};
    Quaternion m_kBaseRotation{};
};

// The opening of a panel or popup: it grows from 85 % to full size and fades in over fLength seconds.
AnimationClip PopInClip(float fLength = 0.25f);
// A short bump to 115 % and back, for a number that just changed.
AnimationClip BumpClip(float fLength = 0.3f);

}  // namespace vornith::engine::ui
