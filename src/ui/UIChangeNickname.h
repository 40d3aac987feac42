#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/InputField.h"
#include "ui/UIContext.h"

namespace vornith {

// The popup that asks a player still called "Guest-..." for a name. Closing it applies the edit too.
class UIChangeNickname : public engine::Component {
public:
    explicit UIChangeNickname(UIContext& kContext) : m_kContext(kContext) {}

    engine::Handle<engine::ui::InputField> NicknameInput;
    std::string m_strCurrent;

    // Shown: the input holds the hero's name, focused.
    void OnEnable() override;
    // The input switches on after the popup itself, so it takes the focus on the popup's first frame.
    void Update() override;
    // A tap on the input clears a guest name so the player can type at once.
    void OnNicknameInputClick();
    void OnNicknameEndEdit(const std::string& strText);
    void OnConfirmClick();
    // The close button and the back key.
    void OnCloseClick();

    // Registers itself as the screen manager's nickname popup.
    static UIChangeNickname& Build(engine::GameObject& kUIRoot, UIContext& kContext);

private:
    std::string HeroNickname() const;
    void ApplyAndClose();

    UIContext& m_kContext;
    bool m_bFocusPending = false;
};

}  // namespace vornith
