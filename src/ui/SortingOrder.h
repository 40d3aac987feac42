#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vornith {

// Places its object's mesh among the see-through meshes when it is created: a sorting layer and an order within it.
class SortingOrder : public engine::Component {
public:
    std::string SortingLayerName = "Default";
    int SortingOrderNum = 0;

    void Awake() override;
};

}  // namespace vornith
