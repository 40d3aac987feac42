#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "ui/UIContext.h"

namespace vornith {

// The options panel: who and where the player is, the sound and music switches, and the feedback mail.
class UIOptions : public engine::Component {
public:
    // Product setting: where feedback mails go.
    static constexpr std::string_view FEEDBACK_MAIL = "feedback@vornith.example";
    static constexpr std::string_view FEEDBACK_SUBJECT = "Feedback for Vornith";
    static constexpr std::string_view FEEDBACK_BODY = "Tell us how we can improve the game, thank you!";

    explicit UIOptions(UIContext& kContext) : m_kContext(kContext) {}

    engine::Handle<engine::ui::Text> UserIDText;
    engine::Handle<engine::ui::Text> ConnectionInfoText;
    engine::Handle<engine::ui::Text> ClientVersionText;
    engine::Handle<engine::GameObject> SoundEnabledIcon;
    engine::Handle<engine::GameObject> SoundDisabledIcon;
    engine::Handle<engine::GameObject> MusicEnabledIcon;
    engine::Handle<engine::GameObject> MusicDisabledIcon;

    void OnShow();
    void RefreshIcons();
    void OnSoundToggleClick();
    void OnMusicToggleClick();
    void OnSendFeedbackClick();
    void OnCloseClick();
    void OnBackButton();

    // The feedback mail link, its subject and body percent-encoded.
    static std::string FeedbackMailURL();

    static UIOptions& Build(engine::GameObject& kUIRoot, UIContext& kContext);

private:
    UIContext& m_kContext;
};

}  // namespace vornith
