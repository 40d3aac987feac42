#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace vornith {

// On a screen's root: the paths, below that root, of every widget that code, tests and the scripted playtest reach
// by path ("PlayButton", "Modes/DUEL"). The screen description check builds every screen headless and proves each
// exists, has a size and lies inside the canvas.
class WidgetRefs : public engine::Component {
public:
    std::vector<std::string> Paths;
};

}  // namespace vornith
