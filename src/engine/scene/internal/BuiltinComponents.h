#pragma once

namespace vornith::engine {

class ComponentTypes;

// The engine's own component types, under the names scene files use.
void RegisterBuiltinComponents(ComponentTypes& kTypes);

}  // namespace vornith::engine
