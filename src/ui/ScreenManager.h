#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "ui/ScreenPopups.h"
#include "ui/UIDisableParticlesOnPanelOpen.h"
#include "ui/UIObject.h"
#include "ui/UIWaitingPopup.h"

namespace vornith {

// Which screens show: one current full-screen menu, at most one panel over it, and popups over anything. Every
// screen is built once and switched on and off; nothing is made or destroyed when the player moves between them.
// Screens are registered by class, in the order HideAll walks them; popups sit in their own slots.
class ScreenManager {
public:
    // kOwner is the session controller's component: its world gives the game time the panel trick counts in.
    explicit ScreenManager(engine::Component& kOwner) : m_kOwner(kOwner) {}

    // Registers kScreen's object as a menu or a panel (adding its UIObject); pHeavyPart is the part of a menu that a
    // panel hides once it has opened.
    template <class T>
    void Register(T& kScreen, bool bIsPanel, engine::GameObject* pHeavyPart = nullptr) {
        RegisterObject(std::type_index(typeid(T)), kScreen, bIsPanel, pHeavyPart);
    }
    template <class T>
    UIObject* GetUIObject() const {
        return Find(std::type_index(typeid(T)));
    }
    // The screen's component; none when the class was never registered.
    template <class T>
    T* GetUI() const {
        return static_cast<T*>(FindComponent(std::type_index(typeid(T))));
    }
    // Hides everything and makes T the current menu.
    template <class T>
    T* ShowMenu() {
        ShowMenuObject(Require(std::type_index(typeid(T))));
        return GetUI<T>();
    }
    // Opens panel T over the current menu.
    template <class T>
    T* ShowPanel() {
        ShowPanelObject(Require(std::type_index(typeid(T))));
        return GetUI<T>();
    }

    void ClosePanel(engine::GameObject& kPanel);
    void CloseCurrentPanel();
    bool IsPanelOpen() const;
    // Any dialog of the overlay list is switched on.
    bool IsAnyOverlayOpen() const;
    engine::GameObject* CurrentMenu() const { return m_pCurrentMenu.Get(); }
    engine::GameObject* CurrentActivePanel() const { return m_pCurrentActivePanel.Get(); }

    void HideAll();
    void HideAllPanels();
    void HideAllMenus();
    // Every frame: finishes hiding a menu's heavy part once the panel over it has opened.
    void UpdatePanels();

    // The back key went down: every switched-on direct child of the interface root whose name begins with "UI"
    // hears "OnBackButton", in scene order, each deciding for itself what the key does.
    void OnBackButtonManager();
    void SetUIRoot(engine::GameObject& kRoot) { UIRoot = engine::Handle<engine::GameObject>(&kRoot); }
    engine::Handle<engine::GameObject> UIRoot;

    // The registered screens in registry order, for walks that show each in turn.
    std::vector<UIObject*> RegisteredScreens() const;
    // A registered screen shown as what it is marked: a menu with ShowMenu, a panel with ShowPanel.
    void ShowScreen(UIObject& kScreen);

    ScreenPopups Popups;
    // The notice popup, with its sound, in the title colour (one of the popup's colours).
    void ShowNoticePopup(const std::string& strTitle, const std::string& strDescription, engine::Color kTitleColor);
    void ShowChangeNicknamePopup();
    // Off and on again, restarting its opening; nothing when the slot is empty.
    void ShowPopup(ScreenPopups::Slot kSlot);

    PanelParticlePauses& ParticlePauses() { return m_kParticlePauses; }

    // The message popup: shown afresh (its 1.5 s start again) with the text, the wheel or not, the text or not.
    void ShowWaitingPopup(const std::string& strText, bool bClosesOnClick, bool bShowWheel, bool bShowText);
    void OnWaitingPopupClick();
    void SetWaitingPopup(UIWaitingPopup& kPopup) { WaitingPopup = engine::Handle<UIWaitingPopup>(&kPopup); }
    engine::Handle<UIWaitingPopup> WaitingPopup;

private:
    struct Entry {
        std::type_index type;
        engine::Handle<UIObject> object;
        engine::Handle<engine::Component> component;
    };

    void RegisterObject(std::type_index type, engine::Component& kScreen, bool bIsPanel,
                        engine::GameObject* pHeavyPart);
    UIObject* Find(std::type_index type) const;
    // A class that was never registered is a programming error.
    UIObject& Require(std::type_index type) const;
    engine::Component* FindComponent(std::type_index type) const;
    void ShowMenuObject(UIObject& kMenu);
    void ShowPanelObject(UIObject& kPanel);
    float Now() const;

    engine::Component& m_kOwner;
    std::vector<Entry> m_kInterfaces;
    engine::Handle<engine::GameObject> m_pCurrentMenu;
    engine::Handle<engine::GameObject> m_pCurrentActivePanel;
    engine::Handle<engine::GameObject> m_pLastHiddenMenu;
    float hideMenuTimer = -1.0f;
    float panelAnimDuration = -1.0f;
    bool waitingPopupClosesOnClick = false;
    PanelParticlePauses m_kParticlePauses;
};

}  // namespace vornith
