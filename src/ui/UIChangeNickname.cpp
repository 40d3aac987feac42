/*
 * Edits the player's nickname in a popup and hands the result to the session. OnEnable loads the
 * hero's name into m_strCurrent and the input, and the end of an edit replaces both with the
 * cleaned text. The OK button, the close button and the back key all commit m_strCurrent, not the
 * raw text of the input, so typed text counts only once its edit has ended.
 */
#include "ui/UIChangeNickname.h"

#include <cctype>
#include <utility>

#include "audio/AudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "hero/Hero.h"
#include "session/GameUtils.h"
#include "session/Session.h"
#include "ui/PopupFrame.h"
#include "ui/ScreenManager.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;

namespace {

constexpr engine::Vector2 PANEL_SIZE{1000, 560};
constexpr int NICKNAME_LIMIT = 16;

}  // namespace

std::string UIChangeNickname::HeroNickname() const {
    const Hero* hero = m_kContext.TheSession.ThePlayerHero();
    return hero ? hero->Nickname : std::string();
}

void UIChangeNickname::OnEnable() {
    m_strCurrent = HeroNickname();
    if (ui::InputField* input = NicknameInput.Get()) input->SetTextWithoutNotify(m_strCurrent);
    m_bFocusPending = true;
}

void UIChangeNickname::Update() {
    // The exchange reads and clears the flag together, so the focus is taken once per showing and
    // not again on later frames.
    if (!std::exchange(m_bFocusPending, false)) return;
    if (ui::InputField* input = NicknameInput.Get()) input->ActivateInputField();
}

void UIChangeNickname::OnNicknameInputClick() {
    ui::InputField* input = NicknameInput.Get();
    if (!input) return;
    // The marker is looked for anywhere in the text: "Guest-123" is emptied, "Merlin" stays. Only
    // the input is cleared; m_strCurrent keeps the old name until the edit ends.
    if (input->text().find("Guest-") != std::string::npos) input->SetTextWithoutNotify("");
    input->ActivateInputField();
}

void UIChangeNickname::OnNicknameEndEdit(const std::string& strText) {
    std::string cleaned = GameUtils::RemoveInvalidChars(strText, false, HeroNickname());
    // Capitalises the first letter, "merlin" to "Merlin". An empty string has no first character
    // to change, and the cast is needed because toupper is undefined for negative char values.
    if (!cleaned.empty()) cleaned[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cleaned[0])));
    m_strCurrent = cleaned;
    if (ui::InputField* input = NicknameInput.Get()) input->SetTextWithoutNotify(cleaned);
}

void UIChangeNickname::OnConfirmClick() {
    // With no name the popup stays open and nothing is sent.
    if (m_strCurrent.empty()) return;
    ApplyAndClose();
}

void UIChangeNickname::OnCloseClick() {
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayCloseMenu();
    ApplyAndClose();
}

void UIChangeNickname::ApplyAndClose() {
    Session& session = m_kContext.TheSession;
    // The name is set first, because the send call takes no name and relies on what the session
    // holds.
    session.SetNickname(m_strCurrent);
    session.SendNicknameChanged();
    // The popup is switched off, not destroyed, so the next showing goes through OnEnable and
    // reloads the name.
    gameObject().SetActive(false);
}

UIChangeNickname& UIChangeNickname::Build(engine::GameObject& kUIRoot, UIContext& kContext) {
    ui::Image& panel = MakePopupFrame(kUIRoot, "UIChangeNickname", PANEL_SIZE);
    // The component sits on the panel's parent, so switching its object off hides the whole popup.
    // The callbacks below hold a plain pointer to it, which works because their widgets belong to
    // the same object tree.
    engine::GameObject& root = *panel.gameObject().parent();
    auto* popup = root.AddComponent<UIChangeNickname>(kContext);
    MakePopupTitle(panel, "Choose your name");
    ui::Text* body = ui::MakeText(panel.gameObject(), "Body", "Other wizards will see it over your head.");
    ui::RectTransform::Require(body->gameObject()).Place({0.5f, 0.5f}, {0, 100}, {880, 80});
    ui::InputField* input = ui::MakeInputField(panel.gameObject(), "NicknameInput", "Your name", NICKNAME_LIMIT);
    ui::RectTransform::Require(input->gameObject()).Place({0.5f, 0.5f}, {0, -10}, {600, 96});
    input->gameObject().AddComponent<ui::EventTrigger>()->onPointerDown.AddListener(
        [popup](const ui::PointerEventData&) { popup->OnNicknameInputClick(); });
    input->onEndEdit.AddListener([popup](const std::string& strText) { popup->OnNicknameEndEdit(strText); });
    popup->NicknameInput = input;
    ui::Button* confirm = ui::MakeButton(panel.gameObject(), "ConfirmButton", "OK");
    // Offsets of -220 and 220 with widths of 400 leave a gap of 40 between the two buttons.
    ui::RectTransform::Require(confirm->gameObject()).Place({0.5f, 0.0f}, {-220, 60}, {400, 96});
    confirm->onClick.AddListener([popup] { popup->OnConfirmClick(); });
    ui::Button* close = ui::MakeButton(panel.gameObject(), "CloseButton", "Close", ui::ButtonStyle::Secondary);
    ui::RectTransform::Require(close->gameObject()).Place({0.5f, 0.0f}, {220, 60}, {400, 96});
    close->onClick.AddListener([popup] { popup->OnCloseClick(); });
    popup->RegisterMessage("OnBackButton", [popup] { popup->OnCloseClick(); });
    // These paths repeat the names given to the widgets above; rename both together.
    root.AddComponent<WidgetRefs>()->Paths = {"Panel/Title", "Panel/Body", "Panel/NicknameInput", "Panel/ConfirmButton",
                                              "Panel/CloseButton"};
    kContext.Screens.Popups.ChangeNicknamePopup = &root;
    return *popup;
}

}  // namespace vornith
