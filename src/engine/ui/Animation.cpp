/*
 * Plays keyframed clips on one object and poses it relative to a captured base. Play picks a clip,
 * poses time 0 and sends its starting events; LateUpdate then advances the time, sends the events
 * it passed and poses again through Apply. Every pose goes through Apply, which needs CaptureBase
 * to have run first. m_iGeneration lets Play and LateUpdate notice that an event receiver has
 * started another clip.
 */
#include "engine/ui/Animation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine::ui {

// Two keys at one time make a step: with values 1 then 3 at 0.5, time 0.5 gives 1 and anything
// just after starts from 3.
float EvaluateKeys(const std::vector<Keyframe>& kKeys, float fTime) {
    if (kKeys.empty()) return 0;
    if (fTime <= kKeys.front().time) return kKeys.front().value;
    for (size_t i = 1; i < kKeys.size(); ++i) {
        const Keyframe& b = kKeys[i];
        if (fTime > b.time) continue;
        const Keyframe& a = kKeys[i - 1];
        const float span = b.time - a.time;
        return span <= 0 ? b.value : a.value + (b.value - a.value) * ((fTime - a.time) / span);
    }
    return kKeys.back().value;
}

float AnimationTrack::Evaluate(float fTime) const { return EvaluateKeys(keys, fTime); }

// The returned reference lasts only until the next AddClip, which may move the vector's storage.
AnimationClip& Animation::AddClip(AnimationClip kClip) {
    m_kClips.push_back(std::move(kClip));
    return m_kClips.back();
}

// An empty name means the first clip added; among clips sharing a name the earliest wins.
int Animation::Find(std::string_view name) const {
    if (name.empty()) return m_kClips.empty() ? -1 : 0;
    for (size_t i = 0; i < m_kClips.size(); ++i)
        if (m_kClips[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationClip* Animation::clip(std::string_view name) const {
    const int index = Find(name);
    return index < 0 ? nullptr : &m_kClips[static_cast<size_t>(index)];
}

std::string_view Animation::currentClip() const {
    return m_iCurrent < 0 ? std::string_view{} : std::string_view(m_kClips[static_cast<size_t>(m_iCurrent)].name);
}

void Animation::Awake() { CaptureBase(); }

// Captures once, before the first pose. Capturing again later would take an animated pose as the
// base, and scales and offsets would pile up. Play, Rewind and Sample call it too, in case they
// run before Awake.
void Animation::CaptureBase() {
    if (m_bBaseCaptured) return;
    m_bBaseCaptured = true;
    if (const RectTransform* rt = RectTransform::Of(gameObject())) m_kBasePosition = rt->anchoredPosition;
    m_kBaseScale = transform().localScale;
    m_kBaseRotation = transform().localRotation;
}

// The empty check keeps an object without clips from logging Play's error.
void Animation::OnEnable() {
    if (playAutomatically && !m_kClips.empty()) Play();
}

void Animation::Play(std::string_view name) {
    const int index = Find(name);
    if (index < 0) {
        LogError("Animation: no clip \"" + std::string(name) + "\" on " + gameObject().name());
        return;
    }
    CaptureBase();
    m_iCurrent = index;
    m_fTime = 0;
    m_bPlaying = true;
    ++m_iGeneration;
    const AnimationClip& kClip = m_kClips[static_cast<size_t>(index)];
    Apply(kClip, 0);
    // Taken after the increment and the first pose, so receivers see the object at time 0. If one
    // calls Play, the numbers differ and the old clip's remaining events are dropped.
    const int generation = m_iGeneration;
    for (const AnimationEvent& event : kClip.events)
        if (event.time <= 0 && generation == m_iGeneration) gameObject().SendMessage(event.function);
}

void Animation::Rewind() {
    if (m_iCurrent < 0) m_iCurrent = Find({});
    if (m_iCurrent < 0) return;
    CaptureBase();
    m_fTime = 0;
    m_bPlaying = false;
    Apply(m_kClips[static_cast<size_t>(m_iCurrent)], 0);
}

void Animation::Stop() { m_bPlaying = false; }

// Leaves m_fTime and m_bPlaying alone, so a clip that is playing replaces this pose at its next
// LateUpdate.
void Animation::Sample(std::string_view name, float fTime) {
    const int index = Find(name);
    if (index < 0) return;
    CaptureBase();
    Apply(m_kClips[static_cast<size_t>(index)], fTime);
}

void Animation::LateUpdate() {
    if (!m_bPlaying || m_iCurrent < 0) return;
    const AnimationClip& kClip = m_kClips[static_cast<size_t>(m_iCurrent)];
    const Time& clock = world().time();
    const float before = m_fTime;
    float after = before + (useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
    // Clamping makes the last step land exactly on the end: at length 0.25, a step from 0.24 to
    // 0.256 becomes 0.25, so the final keys are posed and an event at 0.25 is still sent.
    if (!kClip.loop && after >= kClip.length) {
        after = kClip.length;
        m_bPlaying = false;
    }
    // Events first: a receiver may switch the object off or start another clip, which then wins.
    const int generation = m_iGeneration;
    for (const AnimationEvent& event : kClip.events) {
        // The start is exclusive and the end inclusive, so neighbouring steps don't send an event
        // twice, nor repeat those Play sent at time 0. The second part covers a wrap: in a loop of
        // length 1, a step from 0.9 to 1.1 sends events at 0.95 and at 0.05.
        const bool passed = (event.time > before && event.time <= after) ||
                            (kClip.loop && after >= kClip.length && event.time <= after - kClip.length);
        if (passed && generation == m_iGeneration) gameObject().SendMessage(event.function);
    }
    // Play has already set the time and pose of the new clip; going on would overwrite both.
    if (generation != m_iGeneration) return;
    if (kClip.loop && kClip.length > 0 && after >= kClip.length) after -= kClip.length;
    m_fTime = after;
    Apply(kClip, after);
}

// Writes base combined with value, never the current pose combined with value, so repeated calls
// don't drift. If two tracks drive the same property, the later one wins.
void Animation::Apply(const AnimationClip& kClip, float fTime) {
    Transform& t = transform();
    for (const AnimationTrack& track : kClip.tracks) {
        const float value = track.Evaluate(fTime);
        switch (track.property) {
            case AnimatedProperty::Scale:
                t.localScale = {m_kBaseScale.x * value, m_kBaseScale.y * value, m_kBaseScale.z};
                break;
            case AnimatedProperty::ScaleX: t.localScale.x = m_kBaseScale.x * value; break;
            case AnimatedProperty::ScaleY: t.localScale.y = m_kBaseScale.y * value; break;
            case AnimatedProperty::OffsetX:
                RectTransform::Require(gameObject()).anchoredPosition.x = m_kBasePosition.x + value;
                break;
            case AnimatedProperty::OffsetY:
                RectTransform::Require(gameObject()).anchoredPosition.y = m_kBasePosition.y + value;
                break;
            case AnimatedProperty::RotationZ: t.localRotation = m_kBaseRotation * Quaternion::Euler(0, 0, value); break;
            case AnimatedProperty::GroupAlpha: {
                CanvasGroup* group = gameObject().GetComponent<CanvasGroup>();
                if (!group) group = gameObject().AddComponent<CanvasGroup>();
                group->alpha = std::clamp(value, 0.0f, 1.0f);
                break;
            }
        }
    }
}

// At 0.25 seconds the scale peaks at 0.175 and the alpha is full at 0.15, before the overshoot
// settles.
AnimationClip PopInClip(float fLength) {
    AnimationClip clip{.name = "Open", .length = fLength};
    clip.tracks.push_back({AnimatedProperty::Scale, {{0, 0.85f}, {fLength * 0.7f, 1.03f}, {fLength, 1.0f}}});
    clip.tracks.push_back({AnimatedProperty::GroupAlpha, {{0, 0}, {fLength * 0.6f, 1}}});
    return clip;
}

AnimationClip BumpClip(float fLength) {
    AnimationClip clip{.name = "Bump", .length = fLength};
    clip.tracks.push_back({AnimatedProperty::Scale, {{0, 1}, {fLength * 0.35f, 1.15f}, {fLength, 1}}});
    return clip;
}

}  // namespace vornith::engine::ui
