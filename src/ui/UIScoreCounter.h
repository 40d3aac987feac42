#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace vornith {

// One side's score as up to four pips: the match shows as many frames as points win it and lights one pip per point.
class UIScoreCounter : public engine::Component {
public:
    static constexpr int PIP_COUNT = 4;

    // One, Two, Three, Four and their frames OneParent ... FourParent.
    std::array<engine::Handle<engine::GameObject>, PIP_COUNT> Pips;
    std::array<engine::Handle<engine::GameObject>, PIP_COUNT> Frames;

    // The first min(points, 4) frames show, the others hide.
    void Init(int iPointsToWin);
    // The first min(value, 4) pips light.
    void Setup(int iValue);
    // Every pip dark.
    void Reset();

    bool IsFrameShown(int iIndex) const;
    bool IsPipLit(int iIndex) const;
};

}  // namespace vornith
