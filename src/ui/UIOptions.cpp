/*
 * Builds and drives the options panel. Build creates the widgets once, wires them to the
 * component, registers the panel with the screen manager and leaves it hidden; the "OnShow"
 * message later fills in the identity texts and sets the switch icons. The audio manager alone
 * holds the sound and music state, and the panel only mirrors it through RefreshIcons. Closing
 * goes through the screen manager, whether it starts from the close button or the back key.
 */
#include "ui/UIOptions.h"

#include "audio/AudioManager.h"
#include "data/ProfileSync.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "net/GameClient.h"
#include "session/Session.h"
#include "ui/ScreenManager.h"
#include "ui/ScreenParts.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;
using namespace screenparts;

namespace {

// Letters, digits and "-._~" stay; every other byte becomes %XX.
std::string PercentEncode(std::string_view strText) {
    constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : strText) {
        // Plain char may be signed, so a byte such as 0xC3 would be negative and its shifted value
        // would index HEX out of bounds. The cast keeps it within 0 to 255.
        const auto byte = static_cast<unsigned char>(c);
        const bool bPlain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (bPlain) {
            out += c;
            continue;
        }
        // The high four bits come first: a comma is 0x2C, so 2 and 12 pick '2' and 'C' and give
        // "%2C". A space, 0x20, becomes "%20".
        out += '%';
        out += HEX[byte >> 4];
        out += HEX[byte & 0x0f];
    }
    return out;
}

// A switch: its button shows the on icon or the off icon.
ui::Button& Switch(engine::GameObject& kParent, std::string strName, std::string strLabel, float fY,
                   std::string strOnSprite, std::string strOffSprite) {
    ui::Button& button =
        Button(kParent, std::move(strName), "", {0.5f, 1.0f}, {0, fY}, {560, 110}, ui::ButtonStyle::Secondary);
    engine::GameObject& box = button.gameObject();
    // The row uses its own left-aligned label, so the button's built-in caption, created empty, is
    // switched off.
    if (engine::GameObject* label = box.Find("Text")) label->SetActive(false);
    Label(box, "Label", std::move(strLabel), {0.0f, 0.5f}, {40, 0}, {340, 70}, 36, ui::TextAnchor::MiddleLeft);
    const ui::Theme& theme = ui::Theme::Default();
    // Both icons share one spot, and both exist from the start. RefreshIcons must run before the
    // row is seen, so that exactly one of them is active.
    Icon(box, "EnabledIcon", std::move(strOnSprite), {1.0f, 0.5f}, {-40, 0}, {76, 76}, theme.title);
    Icon(box, "DisabledIcon", std::move(strOffSprite), {1.0f, 0.5f}, {-40, 0}, {76, 76}, theme.body.WithAlpha(0.5f));
    return button;
}

}  // namespace

// The address goes in as it stands, since encoding would turn its '@' into "%40". The subject
// "Feedback for Vornith" becomes "Feedback%20for%20Vornith", so its spaces cannot break the link.
std::string UIOptions::FeedbackMailURL() {
    return "mailto:" + std::string(FEEDBACK_MAIL) + "?subject=" + PercentEncode(FEEDBACK_SUBJECT) +
           "&body=" + PercentEncode(FEEDBACK_BODY);
}

// Build leaves these three texts empty. They are read afresh for each "OnShow" message, so the
// panel shows the user id and host current at that moment.
void UIOptions::OnShow() {
    if (ui::Text* text = UserIDText.Get()) text->SetText("user id : " + m_kContext.TheSession.UDID);
    if (ui::Text* text = ConnectionInfoText.Get()) text->SetText("connected to " + m_kContext.Profile.CurrentHost);
    if (ui::Text* text = ClientVersionText.Get())
        text->SetText("client v." + std::string(GameClient::CLIENT_VERSION_NAME));
    RefreshIcons();
}

void UIOptions::RefreshIcons() {
    // Without an audio manager both flags are false, and the panel shows the two off icons.
    const AudioManager* audio = AudioManager::Of(world());
    const bool bSounds = audio && audio->SoundsEnabled;
    const bool bMusics = audio && audio->MusicsEnabled;
    if (engine::GameObject* icon = SoundEnabledIcon.Get()) icon->SetActive(bSounds);
    if (engine::GameObject* icon = SoundDisabledIcon.Get()) icon->SetActive(!bSounds);
    if (engine::GameObject* icon = MusicEnabledIcon.Get()) icon->SetActive(bMusics);
    if (engine::GameObject* icon = MusicDisabledIcon.Get()) icon->SetActive(!bMusics);
}

void UIOptions::OnSoundToggleClick() {
    if (AudioManager* audio = AudioManager::Of(world())) {
        if (audio->SoundsEnabled)
            audio->DisableSounds();
        else
            audio->EnableSounds();
    }
    // The icons are read back from the audio manager instead of being flipped here, so they match
    // the state it really ended up in.
    RefreshIcons();
}

void UIOptions::OnMusicToggleClick() {
    if (AudioManager* audio = AudioManager::Of(world())) {
        if (audio->MusicsEnabled)
            audio->DisableMusics();
        else
            audio->EnableMusics();
    }
    RefreshIcons();
}

void UIOptions::OnSendFeedbackClick() {
    Session& session = m_kContext.TheSession;
    session.SendClientAnalytics("send-feedbacks-clicks", 1);
    // The mail application covers the game: the silence that follows must not end the session.
    session.Away.WaitingForWhatsApp = true;
    // This too has to precede OpenURL, which may send the game to the background at once. The
    // client can be absent, and the mail still opens then.
    if (GameClient* client = session.Client()) client->AvoidDisconnection(true);
    if (world().HasService<engine::Platform>()) world().GetService<engine::Platform>().OpenURL(FeedbackMailURL());
}

void UIOptions::OnCloseClick() {
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayCloseMenu();
    // A registered panel is closed by the screen manager, unlike the popups that simply deactivate
    // themselves.
    m_kContext.Screens.ClosePanel(gameObject());
}

void UIOptions::OnBackButton() {
    // An open overlay owns the back key, so the panel underneath stays open.
    if (m_kContext.Screens.IsAnyOverlayOpen()) return;
    OnCloseClick();
}

UIOptions& UIOptions::Build(engine::GameObject& kUIRoot, UIContext& kContext) {
    engine::GameObject& root = ui::MakeRect(kUIRoot, "UIOptions")->gameObject();
    // The component keeps a reference to the context, not a copy, so the context must outlive the
    // panel.
    auto* panel = root.AddComponent<UIOptions>(kContext);
    Dimmer(root, "Dimmer");
    ui::Image* box = ui::MakePanel(root, "Panel");
    Place(box->gameObject(), {0.5f, 0.5f}, {0, 0}, {760, 900});
    engine::GameObject& frame = box->gameObject();
    const ui::Theme& theme = ui::Theme::Default();
    ui::Text& title = Label(frame, "Title", "Options", {0.5f, 1.0f}, {0, -30}, {500, 80}, theme.titleFontSize);
    title.color = theme.title;
    title.SetBold(true);
    IconButton(frame, "CloseButton", "ui/close", {1.0f, 1.0f}, {-24, -24}, 96).onClick.AddListener([panel] {
        panel->OnCloseClick();
    });
    ui::Button& sound = Switch(frame, "SoundButton", "Sounds", -150, "ui/sound_on", "ui/sound_off");
    sound.onClick.AddListener([panel] { panel->OnSoundToggleClick(); });
    // The names must match those given in Switch. Both rows use the same two, so the search starts
    // at the row's own button.
    panel->SoundEnabledIcon = sound.gameObject().Find("EnabledIcon");
    panel->SoundDisabledIcon = sound.gameObject().Find("DisabledIcon");
    ui::Button& music = Switch(frame, "MusicButton", "Music", -290, "ui/music_on", "ui/music_off");
    music.onClick.AddListener([panel] { panel->OnMusicToggleClick(); });
    panel->MusicEnabledIcon = music.gameObject().Find("EnabledIcon");
    panel->MusicDisabledIcon = music.gameObject().Find("DisabledIcon");
    Button(frame, "FeedbackButton", "Send feedback", {0.5f, 1.0f}, {0, -450}, {560, 110}).onClick.AddListener([panel] {
        panel->OnSendFeedbackClick();
    });
    // Offsets count from the bottom edge: 200, 140 and 80 stack the lines downwards 60 apart,
    // which leaves 12 between texts 48 high.
    const auto info = [&frame](std::string strName, float fY) {
        ui::Text& text = Label(frame, std::move(strName), "", {0.5f, 0.0f}, {0, fY}, {680, 48}, 28);
        text.color = ui::Theme::Default().body.WithAlpha(0.7f);
        return engine::Handle<ui::Text>(&text);
    };
    panel->UserIDText = info("UserIDText", 200);
    panel->ConnectionInfoText = info("ConnectionInfoText", 140);
    panel->ClientVersionText = info("ClientVersionText", 80);
    panel->RegisterMessage("OnShow", [panel] { panel->OnShow(); });
    panel->RegisterMessage("OnBackButton", [panel] { panel->OnBackButton(); });
    root.AddComponent<ui::Animation>()->AddClip(ui::PopInClip());
    // These paths repeat the object names used above, so renaming a widget means changing both
    // places.
    root.AddComponent<WidgetRefs>()->Paths = {"Panel/Title",
                                              "Panel/CloseButton",
                                              "Panel/SoundButton",
                                              "Panel/SoundButton/Label",
                                              "Panel/MusicButton",
                                              "Panel/MusicButton/Label",
                                              "Panel/FeedbackButton",
                                              "Panel/UserIDText",
                                              "Panel/ConnectionInfoText",
                                              "Panel/ClientVersionText"};
    kContext.Screens.Register(*panel, true);
    // The panel starts closed, with its texts still empty until the first "OnShow".
    root.SetActive(false);
    return *panel;
}

}  // namespace vornith
