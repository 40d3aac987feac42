#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/scene/ComponentFields.h"

namespace vornith::engine {

class Component;
class GameObject;

// The component types a scene file may name, each a factory that adds the component to the object and sets it
// up from the fields. The engine's own types (colliders, renderers, lights, text, cameras, animators) are there
// from the start; the game registers its types before it loads a scene that uses them.
class ComponentTypes : public Service {
public:
    using Factory = std::function<Component&(GameObject&, const ComponentFields&)>;

    ComponentTypes();

    // A name registered twice is a mistake in the set-up: std::logic_error.
    void Register(std::string strName, Factory fnFactory);
    // nullptr for a name nobody registered. The factory stays where it is for the service's life.
    const Factory* Find(std::string_view strName) const;

private:
    std::map<std::string, Factory, std::less<>> m_kFactories;
};

}  // namespace vornith::engine
