/*
 * Builds the headless client that the menu tests run on and gives them the means to reach its
 * widgets by path. SetUp registers the services and loads the scene; Begin then starts the client
 * and runs a frame. Press, TapNowhere and Back step the world after their input, so the checks
 * that follow see its effect.
 */
#include "MenuFixture.h"

#include "audio/AudioManager.h"
#include "effects/EffectsManager.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/ui/PointerSimulation.h"
#include "engine/ui/Text.h"
#include "match/GameScene.h"

namespace vornith::uitest {

void MenuTest::SetUp() {
    // Has to come first, as the world used below belongs to the base fixture.
    SessionTest::SetUp();
    m_pWorld->AddService<engine::RenderRegistry>();
    m_pWorld->AddService<engine::ComponentTypes>();
    m_pWorld->AddService<engine::Physics>(*m_pWorld);
    m_pWorld->AddService<engine::Input>(*m_pWorld);
    Prefs();
    m_pWorld->AddService<engine::Audio>(*m_pWorld).LoadClips(VORNITH_CONTENT_DIR);
    m_pWorld->AddService<AudioManager>(*m_pWorld);
    m_pWorld->AddService<EffectsManager>(*m_pWorld);
    // Loaded last, when the services are in the world for the scene's components to find.
    GameScene::Load(*m_pWorld, VORNITH_CONTENT_DIR);
}

void MenuTest::Begin() {
    StartClient();
    m_pWorld->Step();
}

engine::GameObject* MenuTest::Node(const std::string& strPath) const {
    return m_pWorld->scene().Find("UIRoot/" + strPath);
}

bool MenuTest::Active(const std::string& strPath) const {
    const engine::GameObject* node = Node(strPath);
    // A path without a node counts as inactive, and so does a node below a parent that is switched
    // off.
    return node && node->activeInHierarchy();
}

std::string MenuTest::TextOf(const std::string& strPath) const {
    const engine::GameObject* node = Node(strPath);
    const auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
    // The marker carries the path, so a failed comparison names the place that had no text.
    return text ? text->text() : "<no text at " + strPath + ">";
}

void MenuTest::Press(const std::string& strPath) {
    // Gives changes the test has just made a frame to take effect before the widget's centre is
    // worked out.
    m_pWorld->Step();
    // The pointer itself goes down too, for what watches the pointer rather than the widgets.
    engine::Vector2 point;
    if (Node(strPath) && engine::ui::VisibleCentre(*Node(strPath), point))
        m_pWorld->GetService<engine::Input>().InjectTap(point);
    const engine::ui::PressResult result = engine::ui::Press(Node(strPath));
    EXPECT_EQ(result, engine::ui::PressResult::Clicked) << strPath << ": " << engine::ui::ToString(result);
    m_pWorld->Step();
}

void MenuTest::TapNowhere() {
    m_pWorld->GetService<engine::Input>().InjectTap({5, 5});
    m_pWorld->Step();
    m_pWorld->Step();
}

void MenuTest::Back() {
    const engine::GameObject* root = m_pWorld->scene().Find("UIRoot");
    ASSERT_NE(root, nullptr);
    // The flag is read as each child's turn comes, so a screen closed by an earlier one in the
    // same pass no longer gets the message.
    for (engine::GameObject* child : root->children())
        if (child->activeSelf() && child->name().starts_with("UI")) child->SendMessage("OnBackButton");
    m_pWorld->Step();
}

std::string MenuTest::WaitingPopupText() const {
    const UIWaitingPopup* popup = m_pManager->Screens().WaitingPopup.Get();
    // Keeps the text of an earlier message from being taken for one now on show.
    if (!popup || !popup->gameObject().activeSelf()) return "<popup hidden>";
    return popup->Text->text();
}

}  // namespace vornith::uitest
