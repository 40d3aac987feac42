/*
 * Supplies the factories behind the engine's own component types and registers them by name. A
 * factory reads its fields with defaults for those left out, checks the ranges the reader does not
 * know about, then adds the component and copies the values in. Faults leave through Fail, which
 * throws and does not return. Each field a type accepts has to be read on every path that
 * succeeds, since an unread one is reported as an error once the factory is done.
 */
#include "engine/scene/internal/BuiltinComponents.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Text3D.h"
#include "engine/scene/ComponentTypes.h"

namespace vornith::engine {

namespace {

// The file's name for a box; the engine's own names are taken as well.
constexpr std::string_view CUBE = "Cube";

// Zero passes; only values below it are refused.
float NonNegative(const ComponentFields& kFields, std::string_view strName, float fDefault) {
    const float value = kFields.GetFloat(strName, fDefault);
    if (value < 0) kFields.Fail(strName, "must not be negative");
    return value;
}

// One negative axis refuses the whole vector: [1, -2, 1] fails and [1, 0, 1] passes.
Vector3 NonNegative(const ComponentFields& kFields, std::string_view strName, Vector3 kDefault) {
    const Vector3 value = kFields.GetVector3(strName, kDefault);
    if (value.x < 0 || value.y < 0 || value.z < 0) kFields.Fail(strName, "must not be negative");
    return value;
}

// The fields are read and checked before AddComponent, so a fault is thrown while the object has
// no collider yet. The other collider factories keep the same order.
Component& MakeBoxCollider(GameObject& kObject, const ComponentFields& kFields) {
    const Vector3 center = kFields.GetVector3("center");
    const Vector3 size = NonNegative(kFields, "size", Vector3::one());
    const bool trigger = kFields.GetBool("isTrigger");
    auto& collider = *kObject.AddComponent<BoxCollider>();
    collider.center = center;
    collider.size = size;
    collider.isTrigger = trigger;
    return collider;
}

Component& MakeSphereCollider(GameObject& kObject, const ComponentFields& kFields) {
    const Vector3 center = kFields.GetVector3("center");
    const float radius = NonNegative(kFields, "radius", 0.5f);
    const bool trigger = kFields.GetBool("isTrigger");
    auto& collider = *kObject.AddComponent<SphereCollider>();
    collider.center = center;
    collider.radius = radius;
    collider.isTrigger = trigger;
    return collider;
}

Component& MakeCapsuleCollider(GameObject& kObject, const ComponentFields& kFields) {
    const Vector3 center = kFields.GetVector3("center");
    const float radius = NonNegative(kFields, "radius", 0.5f);
    const float height = NonNegative(kFields, "height", 2.0f);
    const int direction = kFields.GetInt("direction", 1);
    const bool trigger = kFields.GetBool("isTrigger");
    // Checked before the cast below, which would turn any int into a Direction without complaint.
    // A field left out gives 1, the y axis.
    if (direction < 0 || direction > 2) kFields.Fail("direction", "expected 0 (x), 1 (y) or 2 (z)");
    auto& collider = *kObject.AddComponent<CapsuleCollider>();
    collider.center = center;
    collider.radius = radius;
    collider.height = height;
    collider.direction = static_cast<CapsuleCollider::Direction>(direction);
    collider.isTrigger = trigger;
    return collider;
}

// Tries the file's name for a box first, then the engine's names in enum order, collecting them on
// the way for the error text. The loop needs the enum values to run from 0 to Count without gaps.
// No return follows the loop because Fail never comes back.
PrimitiveMesh MeshNamed(const ComponentFields& kFields, const std::string& strName) {
    if (strName == CUBE) return PrimitiveMesh::Box;
    std::string known(CUBE);
    for (int kind = 0; kind < static_cast<int>(PrimitiveMesh::Count); ++kind) {
        const auto mesh = static_cast<PrimitiveMesh>(kind);
        if (strName == PrimitiveMeshName(mesh)) return mesh;
        known += std::string(", ") + PrimitiveMeshName(mesh);
    }
    kFields.Fail("mesh", "no primitive mesh named \"" + strName + "\" (" + known + ")");
}

Component& MakeMeshRenderer(GameObject& kObject, const ComponentFields& kFields) {
    const PrimitiveMesh mesh = MeshNamed(kFields, kFields.GetString("mesh", CUBE));
    const Color color = kFields.GetColor("color");
    const bool castShadows = kFields.GetBool("castShadows", true);
    const bool lit = kFields.GetBool("lit", true);
    const ComponentFields material = kFields.GetObject("material");
    MaterialPropertyBlock properties;
    // The parameter names are the file's own, so they are listed instead of asked for, and the
    // kind of value picks the setter: 0.5 is stored as a float, "#ff0000" as a colour. Each
    // parameter is either read here or stops the load, so none is left over as unread.
    for (const std::string& name : material.Names()) {
        switch (material.KindOf(name)) {
            case ComponentFields::Kind::Number: properties.SetFloat(name, material.GetFloat(name)); break;
            case ComponentFields::Kind::Text: properties.SetColor(name, material.GetColor(name)); break;
            default: material.Fail(name, "expected a number or a colour");
        }
    }
    auto& renderer = *kObject.AddComponent<MeshRenderer>(mesh, color);
    renderer.castShadows = castShadows;
    renderer.lit = lit;
    renderer.SetPropertyBlock(properties);
    return renderer;
}

Component& MakeLight(GameObject& kObject, const ComponentFields& kFields) {
    const std::string kind = kFields.GetString("kind", "Directional");
    const Color color = kFields.GetColor("color");
    const float intensity = NonNegative(kFields, "intensity", 1.0f);
    const float range = NonNegative(kFields, "range", 10.0f);
    // Holds the default and changes only for the two other names; the last branch refuses the
    // rest. Case counts, so "point" fails.
    LightType type = LightType::Directional;
    if (kind == "Point")
        type = LightType::Point;
    else if (kind == "Ambient")
        type = LightType::Ambient;
    else if (kind != "Directional")
        kFields.Fail("kind", "expected \"Directional\", \"Point\" or \"Ambient\"");
    auto& light = *kObject.AddComponent<Light>(type, color, intensity);
    light.range = range;
    return light;
}

Component& MakeText3D(GameObject& kObject, const ComponentFields& kFields) {
    std::string text = kFields.GetString("text");
    const Color color = kFields.GetColor("color");
    const float size = NonNegative(kFields, "size", 0.5f);
    // The text is moved into the component and must not be used after this.
    auto& label = *kObject.AddComponent<Text3D>(std::move(text), color);
    label.size = size;
    return label;
}

Component& MakeCamera(GameObject& kObject, const ComponentFields& kFields) {
    const float fieldOfView = kFields.GetFloat("fieldOfView", 60.0f);
    const float nearPlane = kFields.GetFloat("near", 0.3f);
    const float farPlane = kFields.GetFloat("far", 1000.0f);
    // Both ends are excluded, because a perspective view of 0 or 180 degrees has no usable
    // projection: the tangent of half the angle is zero or unbounded.
    if (fieldOfView <= 0 || fieldOfView >= 180) kFields.Fail("fieldOfView", "expected degrees between 0 and 180");
    if (nearPlane <= 0) kFields.Fail("near", "must be more than 0");
    // Compared with near as read, its default included: a file that gives only a far of 0.2 fails,
    // since near is then 0.3.
    if (farPlane <= nearPlane) kFields.Fail("far", "must be more than near");
    auto& camera = *kObject.AddComponent<Camera>();
    camera.fieldOfView = fieldOfView;
    camera.nearClipPlane = nearPlane;
    camera.farClipPlane = farPlane;
    return camera;
}

// A voice with its clip by name. Worlds without sounds (or without loaded clips) keep the voice without a clip.
Component& MakeAudioSource(GameObject& kObject, const ComponentFields& kFields) {
    // The name is only looked up once the component stands, so a clip that cannot be found does
    // not stop the load, unlike a number out of range.
    const std::string clipName = kFields.GetString("clip");
    const float volume = kFields.GetFloat("volume", 1.0f);
    if (volume < 0 || volume > 1) kFields.Fail("volume", "must be between 0 and 1");
    const float pitch = kFields.GetFloat("pitch", 1.0f);
    if (pitch <= 0) kFields.Fail("pitch", "must be more than 0");
    const float spatialBlend = kFields.GetFloat("spatialBlend", 0.0f);
    if (spatialBlend < 0 || spatialBlend > 1) kFields.Fail("spatialBlend", "must be between 0 and 1");
    const float minDistance = NonNegative(kFields, "minDistance", 1.0f);
    const float maxDistance = NonNegative(kFields, "maxDistance", 500.0f);
    // The defaults take part too: a minDistance of 600 on its own fails against the default
    // maxDistance of 500.
    if (maxDistance < minDistance) kFields.Fail("maxDistance", "must not be less than minDistance");

    auto& source = *kObject.AddComponent<AudioSource>();
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.SetLoop(kFields.GetBool("loop"));
    source.spatialBlend = spatialBlend;
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
    World& world = kObject.scene().world();
    // An empty name means that no clip was asked for. HasService is asked first so that a world
    // without Audio never reaches GetService.
    if (!clipName.empty() && world.HasService<Audio>()) {
        const AudioClips& clips = world.GetService<Audio>().clips();
        const AudioClip* clip = clips.Find(clipName);
        // An unknown name warns only when some clips are loaded; with an empty list every name
        // would miss and the log would fill with warnings about nothing.
        if (clip)
            source.SetClip(clip);
        else if (clips.size() > 0)
            LogWarning("AudioSource on " + kObject.name() + ": no clip named " + clipName);
    }
    // Read whether or not a clip was found, like "loop" above, so the same file also loads in a
    // world without sounds.
    source.playOnAwake = kFields.GetBool("playOnAwake");
    if (source.playOnAwake && source.clip() && kObject.activeInHierarchy()) source.Play();
    return source;
}

// One animator state as read from the file, held back until the whole list has passed its checks.
struct StateSpec {
    std::string Name;
    float Length;
    bool Loop;
};

// Works in two passes: the states are read and checked into a list, and only then is the Animator
// added and filled, so a bad state leaves no half-filled Animator behind. Without "defaultState"
// the first state in the file plays.
Component& MakeAnimator(GameObject& kObject, const ComponentFields& kFields) {
    const std::vector<ComponentFields> stateFields = kFields.GetObjects("states");
    // Asked apart from the value, because a field left out and an empty text both read as "". An
    // empty text that is written out counts as a name and fails below, since no state may have an
    // empty name.
    const bool namesDefault = kFields.Has("defaultState");
    const std::string defaultState = kFields.GetString("defaultState");
    std::vector<StateSpec> states;
    for (const ComponentFields& state : stateFields) {
        StateSpec spec{state.GetString("name"), state.GetFloat("length", 1.0f), state.GetBool("loop", true)};
        if (spec.Name.empty()) state.Fail("name", "a state needs a name");
        // Looks only at the states before this one, so the error points at the second of two equal
        // names.
        for (const StateSpec& earlier : states)
            if (earlier.Name == spec.Name) state.Fail("name", "a second state named \"" + spec.Name + "\"");
        if (spec.Length <= 0) state.Fail("length", "must be more than 0 seconds");
        states.push_back(std::move(spec));
    }
    // Starts out true when no default is named, so only a named one has to match: with states
    // "idle" and "run", a default of "walk" leaves it false and fails.
    bool found = !namesDefault;
    for (const StateSpec& state : states) found = found || state.Name == defaultState;
    if (!found) kFields.Fail("defaultState", "no state named \"" + defaultState + "\"");

    auto& animator = *kObject.AddComponent<Animator>();
    for (StateSpec& state : states) animator.AddState(state.Name, state.Length, state.Loop);
    // Has to follow the AddState calls, since Play picks a state by its name. With no states and
    // no default, nothing is played.
    if (namesDefault)
        animator.Play(defaultState);
    else if (!states.empty())
        animator.Play(states.front().Name);
    return animator;
}

}  // namespace

// These names are part of the file format, so changing one breaks the files that use it. Register
// throws on a name it already holds, so this may run only once for each table.
void RegisterBuiltinComponents(ComponentTypes& kTypes) {
    kTypes.Register("BoxCollider", MakeBoxCollider);
    kTypes.Register("SphereCollider", MakeSphereCollider);
    kTypes.Register("CapsuleCollider", MakeCapsuleCollider);
    kTypes.Register("MeshRenderer", MakeMeshRenderer);
    kTypes.Register("Light", MakeLight);
    kTypes.Register("Text3D", MakeText3D);
    kTypes.Register("Camera", MakeCamera);
    kTypes.Register("Animator", MakeAnimator);
    kTypes.Register("AudioSource", MakeAudioSource);
}

}  // namespace vornith::engine
