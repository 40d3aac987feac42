/*
 * Scene data names spell components by text, and the factories registered here turn those names
 * into components on a game object. The projectile's factory also reads its flight type from the
 * fields, while the area and the two bolts take none.
 */
#include "spells/SpellComponents.h"

#include <string>
#include <string_view>

#include "effects/EffectComponents.h"
#include "engine/core/GameObject.h"
#include "spells/SpellAOE.h"
#include "spells/SpellBolt.h"
#include "spells/SpellProjectile.h"

namespace vornith {

namespace {

using Projectile = SpellProjectile::ProjectileTypes;

// The texts are what the data files spell out, matched exactly and with case; renaming one breaks
// the prefabs that use it.
constexpr std::pair<std::string_view, Projectile> PROJECTILE_TYPES[] = {
    {"FollowTarget", Projectile::FollowTarget},
    {"FollowTargetAccelerate", Projectile::FollowTargetAccelerate},
    {"SkillshotDirectional", Projectile::SkillshotDirectional},
    {"StraightPath", Projectile::StraightPath},
};

// Looks a field's text up in a name table. A missing field gives the default, but an unknown text
// fails with the list of accepted names, so a typing error does not pass as the default. Nothing
// is returned after Fail, so it must not come back.
template <class T, size_t N>
T Pick(const engine::ComponentFields& kFields, std::string_view strField,
       const std::pair<std::string_view, T> (&kNames)[N], T eDefault) {
    if (!kFields.Has(strField)) return eDefault;
    const std::string name = kFields.GetString(strField);
    for (const auto& [text, value] : kNames)
        if (text == name) return value;
    std::string expected;
    for (const auto& [text, value] : kNames) expected += (expected.empty() ? "" : ", ") + std::string(text);
    kFields.Fail(strField, "expected one of " + expected);
}

}  // namespace

// The effect types go into the same registry, so a caller needs only this one call.
void RegisterSpellComponents(engine::ComponentTypes& kTypes) {
    // The looks of spells are made of the effects' own parts.
    RegisterEffectComponents(kTypes);
    kTypes.Register("SpellProjectile",
                    [](engine::GameObject& kObject, const engine::ComponentFields& kFields) -> engine::Component& {
                        return *kObject.AddComponent<SpellProjectile>(
                            Pick(kFields, "ProjectileType", PROJECTILE_TYPES, Projectile::FollowTarget));
                    });
    kTypes.Register("SpellAOE", [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
        return *kObject.AddComponent<SpellAOE>();
    });
    kTypes.Register("Incinerate",
                    [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
                        return *kObject.AddComponent<Incinerate>();
                    });
    kTypes.Register("Thunderbolt",
                    [](engine::GameObject& kObject, const engine::ComponentFields&) -> engine::Component& {
                        return *kObject.AddComponent<Thunderbolt>();
                    });
}

}  // namespace vornith
