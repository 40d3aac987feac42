#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "ui/ScreenManager.h"

namespace vornith {

// Every registered screen, every built popup and the message popup, shown one at a time the way a player meets
// them: menus on their own, panels and popups over the menu that was current when the tour began. Dialogs that
// show what a caller hands them get a sample that fills them. For the screen check and the screen pictures; a
// screen or popup an area adds is on the tour without it being told.
class ScreenTour {
public:
    explicit ScreenTour(ScreenManager& kScreens);

    std::size_t Count() const { return m_kStops.size(); }
    // The screen's or popup's object name.
    const std::string& Name(std::size_t iStop) const { return m_kStops[iStop].name; }
    // Shows the stop and returns its object; nothing when it went away since the tour began.
    engine::GameObject* Show(std::size_t iStop);

private:
    enum class Kind { Screen, Popup, Message };
    struct Stop {
        Kind kind;
        std::string name;
        engine::Handle<engine::GameObject> object;
        ScreenPopups::Slot slot = nullptr;
    };

    void ShowHome();

    ScreenManager& m_kScreens;
    engine::Handle<engine::GameObject> m_pHome;
    std::vector<Stop> m_kStops;
};

}  // namespace vornith
