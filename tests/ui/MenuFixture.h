#pragma once

#include <string>

#include "SessionFixture.h"
#include "ui/ScreenManager.h"
#include "ui/UIMain.h"

namespace vornith::uitest {

// A whole headless client on the game's scene and sounds, talking to a scripted peer: the screens are built as the
// app builds them, and pressed through the event system as a player presses them.
class MenuTest : public sessiontest::SessionTest {
protected:
    void SetUp() override;

    // Starts the client and runs its first frame: every screen is built.
    void Begin();
    ScreenManager& Screens() { return m_pManager->Screens(); }
    UIMain& Menu() { return *Screens().GetUI<UIMain>(); }
    engine::GameObject* Node(const std::string& strPath) const;
    bool Active(const std::string& strPath) const;
    std::string TextOf(const std::string& strPath) const;
    // Presses the widget at the path below the interface root and runs the frame that follows.
    void Press(const std::string& strPath);
    // A press on nothing in particular.
    void TapNowhere();
    // The back key as the screen manager delivers it: to every active screen whose name begins with "UI", in order.
    void Back();
    std::string WaitingPopupText() const;
};

}  // namespace vornith::uitest
