/*
 * Keeps the name being edited in m_strCurrent: showing the popup fills it from the hero, ending an
 * edit replaces it with the cleaned text, and both buttons hand it to the session. What the input
 * displays is not read on closing, so an edit counts only once OnNicknameEndEdit has run.
 */
#include "session/UIChangeNickname.h"

#include <cctype>
#include <utility>

#include "engine/core/GameObject.h"
#include "hero/Hero.h"
#include "session/GameUtils.h"
#include "session/Session.h"

namespace vornith {

UIChangeNickname::UIChangeNickname(engine::Component& kOwner, Session& kSession)
    : m_pOwner(&kOwner), m_pSession(&kSession) {}

std::string UIChangeNickname::HeroNickname() const {
    const Session* session = SessionIfAlive();
    const Hero* hero = session ? session->ThePlayerHero() : nullptr;
    return hero ? hero->Nickname : std::string();
}

void UIChangeNickname::OnEnable() {
    m_strCurrent = HeroNickname();
    if (engine::ui::InputField* input = NicknameInput.Get()) input->SetTextWithoutNotify(m_strCurrent);
    m_bFocusPending = true;
}

void UIChangeNickname::Update() {
    // The exchange clears the flag as it reads it, so the focus is taken once for each time the
    // popup is shown.
    if (!std::exchange(m_bFocusPending, false)) return;
    if (engine::ui::InputField* input = NicknameInput.Get()) input->ActivateInputField();
}

void UIChangeNickname::OnNicknameInputClick() {
    engine::ui::InputField* input = NicknameInput.Get();
    if (!input) return;
    if (input->text().find("Guest-") != std::string::npos) input->SetTextWithoutNotify("");
    input->ActivateInputField();
}

void UIChangeNickname::OnNicknameEndEdit(const std::string& strText) {
    std::string cleaned = GameUtils::RemoveInvalidChars(strText, false, HeroNickname());
    // toupper is undefined for negative char values, hence the unsigned cast; "merlin" becomes
    // "Merlin".
    if (!cleaned.empty()) cleaned[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cleaned[0])));
    m_strCurrent = cleaned;
    if (engine::ui::InputField* input = NicknameInput.Get()) input->SetTextWithoutNotify(cleaned);
}

void UIChangeNickname::OnConfirmClick() {
    if (m_strCurrent.empty()) return;
    ApplyAndClose();
}

void UIChangeNickname::OnCloseClick() { ApplyAndClose(); }

void UIChangeNickname::ApplyAndClose() {
    Session* session = SessionIfAlive();
    // With the session gone nothing is sent and the popup stays open.
    if (!session) return;
    session->SetNickname(m_strCurrent);
    session->SendNicknameChanged();
    gameObject().SetActive(false);
}

}  // namespace vornith
