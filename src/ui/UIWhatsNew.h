#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "ui/UIMain.h"

namespace vornith {

class ProfileSync;

// The gift after an update: while it shows, the menu's gem count is 100 short, so the gift can be seen arriving.
// Its close button brings the gems in with the counter's bump; switched off any other way, they come back at once.
class UIWhatsNew : public engine::Component {
public:
    static constexpr int GIFT_GEMS = 100;

    UIWhatsNew(ProfileSync& kProfile, UIMain& kMenu) : m_kProfile(kProfile), m_pMenu(&kMenu) {}

    // Where the gift's gems start from.
    engine::Handle<engine::GameObject> GemsPos;
    bool clickedClose = false;

    // Off and on again, then told it is shown.
    void Show();
    void OnCloseClick();
    void OnDisable() override;

    static UIWhatsNew& Build(engine::GameObject& kUIRoot, ProfileSync& kProfile, UIMain& kMenu);

private:
    ProfileSync& m_kProfile;
    engine::Handle<UIMain> m_pMenu;
    // The 100 gems are held back: set when shown, cleared when they come back.
    bool m_bHeld = false;
};

}  // namespace vornith
