/*
 * Switches screens and popups on and off. Showing a screen hides what it replaces, reopens its
 * object, sends it "OnShow" and records it as current. When a panel opens, the current menu's
 * heavy part stays visible for the length of the panel's opening clip; UpdatePanels, called every
 * frame, then switches it off, and ClosePanel brings it back. That hand-over rests on
 * m_pLastHiddenMenu and hideMenuTimer, where -1 means that no countdown runs.
 */
#include "ui/ScreenManager.h"

#include <stdexcept>
#include <string>

#include "audio/AudioManager.h"
#include "effects/DeactivateAfter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Animation.h"
#include "engine/ui/RectTransform.h"
#include "ui/UINoticePopup.h"

namespace vornith {

namespace {

constexpr std::string_view ON_BACK_BUTTON = "OnBackButton";
constexpr std::string_view HIDE_BALOONS = "HideBaloons";
constexpr std::string_view NOTICE_SOUND = "fizzle_02";
constexpr float NOTICE_VOLUME = 0.8f;

// Off and on again: the screen's opening animation restarts.
void Reopen(engine::GameObject& kObject) {
    kObject.SetActive(false);
    kObject.SetActive(true);
}

}  // namespace

void ScreenManager::RegisterObject(std::type_index type, engine::Component& kScreen, bool bIsPanel,
                                   engine::GameObject* pHeavyPart) {
    engine::GameObject& object = kScreen.gameObject();
    // An object that already carries a mark keeps it and only has its fields rewritten. The entry
    // is still appended, and lookups return the first entry of a type.
    UIObject* mark = object.GetComponent<UIObject>();
    if (!mark) mark = object.AddComponent<UIObject>();
    mark->IsPanel = bIsPanel;
    mark->PartToBeDisabledOnPanelShown = engine::Handle<engine::GameObject>(pHeavyPart);
    m_kInterfaces.push_back({type, engine::Handle<UIObject>(mark), engine::Handle<engine::Component>(&kScreen)});
}

UIObject* ScreenManager::Find(std::type_index type) const {
    for (const Entry& entry : m_kInterfaces)
        if (entry.type == type) return entry.object.Get();
    return nullptr;
}

UIObject& ScreenManager::Require(std::type_index type) const {
    UIObject* found = Find(type);
    // Also thrown when the class has an entry but its handle yields null.
    if (!found) throw std::logic_error(std::string("screen not registered: ") + type.name());
    return *found;
}

// The key is the type Register was called with, which is what lets GetUI cast the result back down
// with static_cast.
engine::Component* ScreenManager::FindComponent(std::type_index type) const {
    for (const Entry& entry : m_kInterfaces)
        if (entry.type == type) return entry.component.Get();
    return nullptr;
}

// The countdown runs on game time, not on real time.
float ScreenManager::Now() const { return m_kOwner.world().time().time; }

void ScreenManager::ShowMenuObject(UIObject& kMenu) {
    HideAll();
    // The mismatch is only logged: the object is still shown and recorded as the current menu.
    if (kMenu.IsPanel) engine::LogError("is not a MENU!");
    engine::GameObject& object = kMenu.gameObject();
    Reopen(object);
    object.SendMessage("OnShow");
    m_pCurrentMenu = engine::Handle<engine::GameObject>(&object);
    // An earlier panel over this menu may have left the part switched off.
    if (engine::GameObject* part = kMenu.PartToBeDisabledOnPanelShown.Get()) part->SetActive(true);
}

void ScreenManager::ShowPanelObject(UIObject& kPanel) {
    if (!kPanel.IsPanel) engine::LogError("is not a panel!");
    // Every panel goes off first, which keeps at most one open.
    HideAllPanels();
    engine::GameObject& object = kPanel.gameObject();
    m_pCurrentActivePanel = engine::Handle<engine::GameObject>(&object);
    Reopen(object);
    object.SendMessage("OnShow");
    m_kParticlePauses.OnPanelOpen();
    const engine::ui::Animation* animation = object.GetComponentInChildren<engine::ui::Animation>(true);
    const engine::ui::AnimationClip* clip = animation ? animation->defaultClip() : nullptr;
    // A clip of 0.3 s on a panel opened at 10.0 lets UpdatePanels hide the part once the time
    // passes 10.3. Without a clip the duration is -1, so any elapsed time exceeds it and the part
    // goes at the next UpdatePanels.
    panelAnimDuration = clip ? clip->length : -1.0f;
    // One panel may follow another without a close between them. The part hidden for the first is
    // shown again and its countdown dropped, so the test below can start afresh for the new panel.
    if (engine::GameObject* hidden = m_pLastHiddenMenu.Get()) {
        hidden->SetActive(true);
        hideMenuTimer = -1.0f;
    }
    engine::GameObject* part = nullptr;
    if (engine::GameObject* menu = m_pCurrentMenu.Get())
        if (const UIObject* mark = menu->GetComponent<UIObject>()) part = mark->PartToBeDisabledOnPanelShown.Get();
    // A part that is already off is not recorded here, so it is not taken for one the panel has
    // hidden.
    if (hideMenuTimer == -1.0f && part && part->activeSelf()) {
        // Despite its name, the handle holds the menu's heavy part and not the menu object.
        m_pLastHiddenMenu = engine::Handle<engine::GameObject>(part);
        hideMenuTimer = Now();
    }
}

void ScreenManager::UpdatePanels() {
    engine::GameObject* hidden = m_pLastHiddenMenu.Get();
    if (!hidden || hideMenuTimer <= 0.0f) return;
    if (Now() - hideMenuTimer > panelAnimDuration) {
        if (hidden->activeSelf()) hidden->SetActive(false);
        // Only the timer is reset. The handle stays, because ClosePanel needs it to switch the
        // part on again.
        hideMenuTimer = -1.0f;
    }
}

void ScreenManager::ClosePanel(engine::GameObject& kPanel) {
    const UIObject* mark = kPanel.GetComponent<UIObject>();
    if (!mark) {
        engine::LogError("close called in a non UIObject!");
        return;
    }
    if (!mark->IsPanel) {
        engine::LogError("close called on a NON panel!");
        return;
    }
    // The panel is closing before its countdown ended. The part is hidden at once, and the block
    // below shows it again. The timer must return to -1 here: ShowPanelObject starts a countdown
    // only from exactly that value, so otherwise the next panel would leave the heavy part on.
    if (hideMenuTimer > 0.0f) {
        engine::LogWarning("trick in progress , canceling operation");
        if (engine::GameObject* hidden = m_pLastHiddenMenu.Get()) hidden->SetActive(false);
        hideMenuTimer = -1.0f;
    }
    if (engine::GameObject* hidden = m_pLastHiddenMenu.Get()) {
        hidden->SetActive(true);
        // Forgotten once restored, so the next panel does not take this part for one that is still
        // hidden.
        m_pLastHiddenMenu = {};
    }
    kPanel.SetActive(false);
    m_kParticlePauses.OnPanelClose();
}

void ScreenManager::CloseCurrentPanel() {
    // IsPanelOpen has just found the handle non-null, so it can be dereferenced.
    if (IsPanelOpen()) ClosePanel(*m_pCurrentActivePanel);
}

bool ScreenManager::IsPanelOpen() const {
    const engine::GameObject* panel = m_pCurrentActivePanel.Get();
    // The handle outlives the panel's closing, as neither ClosePanel nor HideAll clears it; only
    // the active flag tells whether the panel is open.
    return panel && panel->activeSelf();
}

// Works on the objects alone: m_pCurrentMenu and m_pCurrentActivePanel keep their values until the
// next show.
void ScreenManager::HideAll() {
    for (const Entry& entry : m_kInterfaces)
        if (UIObject* mark = entry.object.Get()) mark->gameObject().SetActive(false);
    if (UIWaitingPopup* popup = WaitingPopup.Get()) popup->gameObject().SetActive(false);
    // A slot is a pointer to a member of ScreenPopups, so Popups.*slot picks one handle; empty
    // slots are skipped.
    for (ScreenPopups::Slot slot : ScreenPopups::HideOrder())
        if (engine::GameObject* popup = (Popups.*slot).Get()) popup->SetActive(false);
    // The balloons are hidden by message, and their object is not switched off here.
    if (engine::GameObject* balloons = Popups.InfoBaloons.Get()) balloons->SendMessage(HIDE_BALOONS);
}

bool ScreenManager::IsAnyOverlayOpen() const {
    for (ScreenPopups::Slot slot : ScreenPopups::Overlays())
        if (const engine::GameObject* popup = (Popups.*slot).Get(); popup && popup->activeSelf()) return true;
    return false;
}

void ScreenManager::OnBackButtonManager() {
    engine::GameObject* root = UIRoot.Get();
    // Until SetUIRoot has been called, the key reaches nobody.
    if (!root) return;
    // A handler may reorder or switch the children; the walk keeps the order the key found, and each child is
    // asked as it is when its turn comes.
    std::vector<engine::Handle<engine::GameObject>> children(root->children().begin(), root->children().end());
    for (const auto& handle : children) {
        engine::GameObject* child = handle.Get();
        if (child && child->activeSelf() && child->name().starts_with("UI")) child->SendMessage(ON_BACK_BUTTON);
    }
}

std::vector<UIObject*> ScreenManager::RegisteredScreens() const {
    std::vector<UIObject*> screens;
    for (const Entry& entry : m_kInterfaces)
        if (UIObject* mark = entry.object.Get()) screens.push_back(mark);
    return screens;
}

void ScreenManager::ShowScreen(UIObject& kScreen) {
    if (kScreen.IsPanel)
        ShowPanelObject(kScreen);
    else
        ShowMenuObject(kScreen);
}

void ScreenManager::ShowPopup(ScreenPopups::Slot kSlot) {
    if (engine::GameObject* popup = (Popups.*kSlot).Get()) Reopen(*popup);
}

void ScreenManager::ShowNoticePopup(const std::string& strTitle, const std::string& strDescription,
                                    engine::Color kTitleColor) {
    engine::GameObject* object = Popups.NoticePopup.Get();
    if (!object) return;
    Reopen(*object);
    if (AudioManager* audio = AudioManager::Of(m_kOwner.world())) audio->PlaySound(NOTICE_SOUND, NOTICE_VOLUME);
    // Setup comes after Reopen, so its texts and colour are written last, over anything the popup
    // does when it is switched on.
    if (UINoticePopup* popup = object->GetComponent<UINoticePopup>())
        popup->Setup(strTitle, strDescription, kTitleColor);
}

// The popup sets itself up from the hero's name whenever it is switched on.
void ScreenManager::ShowChangeNicknamePopup() { ShowPopup(&ScreenPopups::ChangeNicknamePopup); }

void ScreenManager::ShowWaitingPopup(const std::string& strText, bool bClosesOnClick, bool bShowWheel, bool bShowText) {
    UIWaitingPopup* popup = WaitingPopup.Get();
    if (!popup) return;
    engine::GameObject& object = popup->gameObject();
    Reopen(object);
    // The popup may still be up from an earlier message; starting the delay again gives the new
    // one its full time.
    if (DeactivateAfter* hide = object.GetComponent<DeactivateAfter>()) hide->Init(UIWaitingPopup::AUTO_HIDE_SECONDS);
    if (engine::GameObject* wheel = popup->Wheel.Get()) wheel->SetActive(bShowWheel);
    // Belongs to the latest message: each show overwrites it, and OnWaitingPopupClick reads it.
    waitingPopupClosesOnClick = bClosesOnClick;
    if (engine::ui::Text* text = popup->Text.Get()) {
        text->SetText(strText);
        // Without the wheel the line centres in the whole popup.
        text->alignment = bShowWheel ? engine::ui::TextAnchor::MiddleLeft : engine::ui::TextAnchor::MiddleCenter;
        // With the wheel the box is 820 wide and centred at 50, so it spans -360 to 460; without
        // it, 920 wide at 0 spans -460 to 460. The right edge stays, and the left gives up 100
        // units.
        engine::ui::RectTransform::Require(text->gameObject())
            .Place({0.5f, 0.5f}, {bShowWheel ? 50.0f : 0.0f, 0}, {bShowWheel ? 820.0f : 920.0f, 180});
        // Switched off first so that a shown text is enabled anew; with bShowText false it stays
        // off, although its string is already set.
        text->gameObject().SetActive(false);
        if (bShowText) text->gameObject().SetActive(true);
    }
}

void ScreenManager::OnWaitingPopupClick() {
    if (!waitingPopupClosesOnClick) return;
    if (UIWaitingPopup* popup = WaitingPopup.Get()) popup->gameObject().SetActive(false);
}

// Leaves m_pCurrentActivePanel alone; ShowPanelObject overwrites it right after this call.
void ScreenManager::HideAllPanels() {
    for (const Entry& entry : m_kInterfaces)
        if (UIObject* mark = entry.object.Get(); mark && mark->IsPanel) mark->gameObject().SetActive(false);
}

// The current menu stays recorded, so a panel opened later still finds that menu's heavy part.
void ScreenManager::HideAllMenus() {
    for (const Entry& entry : m_kInterfaces)
        if (UIObject* mark = entry.object.Get(); mark && !mark->IsPanel) mark->gameObject().SetActive(false);
}

}  // namespace vornith
