#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "ui/UIContext.h"

namespace vornith {

// A notice with a coloured title ("CANCELED" in the error colour when a friend match falls through) and a line
// or two of explanation. The close button and the back key dismiss it.
class UINoticePopup : public engine::Component {
public:
    // The title colours callers choose from.
    engine::Color ErrorColor = engine::Color::FromHex("#ff5a4e");
    engine::Color WarningColor = engine::Color::FromHex("#ffb02e");
    engine::Color GreenColor = engine::Color::FromHex("#5fd068");
    engine::Color BlueColor = engine::Color::FromHex("#3d8bff");

    engine::Handle<engine::ui::Text> TitleText;
    engine::Handle<engine::ui::Text> DescText;

    void Setup(const std::string& strTitle, const std::string& strDescription, engine::Color kTitleColor);
    void OnCloseClick();

    // Registers itself as the screen manager's notice popup.
    static UINoticePopup& Build(engine::GameObject& kUIRoot, UIContext& kContext);
};

}  // namespace vornith
