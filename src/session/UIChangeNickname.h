#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/InputField.h"

namespace vornith {

class Session;

// The popup that asks a player still called "Guest-..." for a name. Closing it applies the edit too.
class UIChangeNickname : public engine::Component {
public:
    // kOwner is the controller's component that holds kSession; the popup does nothing once it is gone.
    UIChangeNickname(engine::Component& kOwner, Session& kSession);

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
    void OnCloseClick();

private:
    std::string HeroNickname() const;
    void ApplyAndClose();

    Session* SessionIfAlive() const { return m_pOwner ? m_pSession : nullptr; }

    engine::Handle<engine::Component> m_pOwner;
    Session* m_pSession;
    bool m_bFocusPending = false;
};

}  // namespace vornith
