/*
 * Keeps the table from component type names to factories, filled with the built-in types on
 * construction, so the game can only add names the engine has not taken.
 */
#include "engine/scene/ComponentTypes.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/internal/BuiltinComponents.h"

namespace vornith::engine {

ComponentTypes::ComponentTypes() { RegisterBuiltinComponents(*this); }

void ComponentTypes::Register(std::string strName, Factory fnFactory) {
    if (strName.empty() || !fnFactory) throw std::logic_error("ComponentTypes: a type needs a name and a factory");
    // Asked first because emplace would silently keep the earlier factory and drop the new one.
    if (m_kFactories.contains(strName))
        throw std::logic_error("ComponentTypes: component type \"" + strName + "\" is registered twice");
    m_kFactories.emplace(std::move(strName), std::move(fnFactory));
}

const ComponentTypes::Factory* ComponentTypes::Find(std::string_view strName) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    const auto it = m_kFactories.find(strName);
    return it == m_kFactories.end() ? nullptr : &it->second;
}

}  // namespace vornith::engine
