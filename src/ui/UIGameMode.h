#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "ui/UIContext.h"
#include "ui/UIGameRoomButton.h"

namespace vornith {

// The game-mode panel: one button per mode, in the order practice, duel, deathmatch, capture the flag, brawl.
class UIGameMode : public engine::Component {
public:
    static constexpr GameplayTypes MODES[] = {GameplayTypes::PRACTICE, GameplayTypes::DUEL, GameplayTypes::DEATHMATCH,
                                              GameplayTypes::WARSONG, GameplayTypes::BRAWL};

    explicit UIGameMode(UIContext& kContext) : m_kContext(kContext) {}

    engine::Handle<engine::GameObject> ModesContainer;

    void OnShow();
    void OnCloseClick();
    void OnBackButton();
    // The mode buttons under ModesContainer, switched-off ones included, in hierarchy order.
    std::vector<UIGameRoomButton*> RoomButtons() const;

    static UIGameMode& Build(engine::GameObject& kUIRoot, UIContext& kContext);

private:
    UIContext& m_kContext;
};

}  // namespace vornith
