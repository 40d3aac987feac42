#include "session/UIChangeNickname.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "hero/Hero.h"
#include "session/GameManager.h"
#include "session/GameUtils.h"

namespace vornith {

std::string UIChangeNickname::HeroNickname() {
    const Hero* hero = GameManager::Instance ? GameManager::Instance->ThePlayerHero() : nullptr;
    return hero ? hero->Nickname : std::string();
}

void UIChangeNickname::OnEnable() {
    m_strCurrent = HeroNickname();
    if (engine::ui::InputField* input = NicknameInput.Get()) {
        input->SetTextWithoutNotify(m_strCurrent);
        input->ActivateInputField();
    }
}

void UIChangeNickname::OnNicknameInputClick() {
    engine::ui::InputField* input = NicknameInput.Get();
    if (!input) return;
    if (input->text().find("Guest-") != std::string::npos) input->SetTextWithoutNotify("");
    input->ActivateInputField();
}

void UIChangeNickname::OnNicknameEndEdit(const std::string& strText) {
    std::string cleaned = GameUtils::RemoveInvalidChars(strText, false, HeroNickname());
    if (!cleaned.empty()) cleaned[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cleaned[0])));
    m_strCurrent = cleaned;
    if (engine::ui::InputField* input = NicknameInput.Get()) input->SetTextWithoutNotify(cleaned);
}

void UIChangeNickname::OnConfirmClick() {
    if (m_strCurrent.empty() || !GameManager::Instance) return;
    GameManager::Instance->SetNickname(m_strCurrent);
    GameManager::Instance->SendNicknameChanged();
    gameObject().SetActive(false);
}

void UIChangeNickname::OnCloseClick() {
    if (!GameManager::Instance) return;
    GameManager::Instance->SetNickname(m_strCurrent);
    GameManager::Instance->SendNicknameChanged();
    gameObject().SetActive(false);
}

}  // namespace vornith
