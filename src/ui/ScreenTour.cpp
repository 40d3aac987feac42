/*
 * Takes a list of stops once, in the constructor, and then shows them by index through the screen
 * manager. Screens come first, then popups, then the message popup; whatever is registered later
 * is not on the list. Each stop keeps a handle and its own copy of the name, so Name still answers
 * for an object that has gone, while Show returns null.
 */
#include "ui/ScreenTour.h"

#include "ui/UINoticePopup.h"

namespace vornith {

namespace {

constexpr const char* SAMPLE_NOTICE_TITLE = "CANCELED";
constexpr const char* SAMPLE_NOTICE_TEXT = "match was canceled or user is not available to play";
// The longest line the message popup is given.
constexpr const char* SAMPLE_MESSAGE = "no video available :( \n sorry try again later!";

}  // namespace

// The menu current at this moment becomes the backdrop of the panels and popups, so build the tour
// while that menu is up.
ScreenTour::ScreenTour(ScreenManager& kScreens) : m_kScreens(kScreens), m_pHome(kScreens.CurrentMenu()) {
    for (UIObject* screen : kScreens.RegisteredScreens())
        m_kStops.push_back({Kind::Screen, screen->gameObject().name(), &screen->gameObject()});
    for (const ScreenPopups::Named& named : ScreenPopups::All()) {
        // The respawn screen stands only over the dead hero of a match, and goes with the hero's revival.
        if (named.slot == &ScreenPopups::RespawnUI) continue;
        if (engine::GameObject* popup = (kScreens.Popups.*named.slot).Get())
            m_kStops.push_back({Kind::Popup, popup->name(), popup, named.slot});
    }
    if (UIWaitingPopup* message = kScreens.WaitingPopup.Get())
        m_kStops.push_back({Kind::Message, message->gameObject().name(), &message->gameObject()});
}

void ScreenTour::ShowHome() {
    // Without a living home menu everything is hidden instead.
    engine::GameObject* home = m_pHome.Get();
    UIObject* mark = home ? home->GetComponent<UIObject>() : nullptr;
    if (mark)
        m_kScreens.ShowScreen(*mark);
    else
        m_kScreens.HideAll();
}

// The index is not checked: iStop must be below Count().
engine::GameObject* ScreenTour::Show(std::size_t iStop) {
    const Stop& stop = m_kStops[iStop];
    engine::GameObject* object = stop.object.Get();
    if (!object) return nullptr;
    if (stop.kind == Kind::Screen) {
        UIObject& mark = *object->GetComponent<UIObject>();
        // A panel needs its menu beneath it; other screens are shown directly.
        if (mark.IsPanel) ShowHome();
        m_kScreens.ShowScreen(mark);
        return object;
    }
    ShowHome();
    if (stop.kind == Kind::Message) {
        m_kScreens.ShowWaitingPopup(SAMPLE_MESSAGE, true, false, true);
    } else if (UINoticePopup* notice = object->GetComponent<UINoticePopup>()) {
        m_kScreens.ShowNoticePopup(SAMPLE_NOTICE_TITLE, SAMPLE_NOTICE_TEXT, notice->ErrorColor);
    } else {
        // Only Popup stops carry a slot, so the Message case has to be handled before this.
        m_kScreens.ShowPopup(stop.slot);
    }
    return object;
}

}  // namespace vornith
