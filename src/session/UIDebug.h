#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace vornith {

class Session;

// The developer's on-screen overlay: the log as it is written, frames per second with the connection's round trip
// and PANG age, a cheat line for the server, and a button that wipes the device's data and starts again. It exists
// only in developer builds and never against the live server.
class UIDebug : public engine::Component {
public:
    static constexpr float SPACING = 50.0f;
    // The view keeps this many lines; older ones make room for new ones.
    static constexpr int MAX_LINES = 200;

    engine::Handle<engine::GameObject> DebugView;
    engine::Handle<engine::GameObject> ShowButton;
    engine::Handle<engine::GameObject> HideButton;
    // The line template, hidden; each shown line is made after it.
    engine::Handle<engine::ui::Text> DebugText;
    engine::Handle<engine::ui::RectTransform> Content;
    engine::Handle<engine::ui::ScrollRect> Scroll;
    engine::Handle<engine::ui::Text> FPSText;
    engine::Handle<engine::ui::InputField> CheatInput;
    int m_iLines = 1;
    int frameCount = 0;
    float totalTime = 0.0f;
    int fps = 0;

    // kOwner is the controller's component that holds kSession; the overlay does nothing once it is gone.
    UIDebug(engine::Component& kOwner, Session& kSession) : m_pOwner(&kOwner), m_kSession(kSession) {}

    void Update() override;
    void OnDestroy() override;

    void OnShowClick();
    void OnHideClick();
    void OnCheatClick();
    void OnClearDataClick();

    // Nearest whole number, halves to the even neighbour (2.5 is 2, 3.5 is 4).
    static int64_t RoundHalfToEven(double dValue);
    static std::string FpsLine(int iFps, float fRtt, float fPangSeconds);
    // What a typed cheat may carry: the characters that end or split a packet are left out.
    static std::string CleanCheat(std::string_view strText);

    // The overlay on kUIRoot, or none: without the developer switch, or against the live server (which also turns
    // the switch off).
    static UIDebug* Build(engine::GameObject& kUIRoot, engine::Component& kOwner, Session& kSession);

private:
    void AddLine(const std::string& strLine);
    void CountFrame();

    engine::Handle<engine::Component> m_pOwner;
    Session& m_kSession;
    std::deque<engine::Handle<engine::GameObject>> m_kLines;
};

}  // namespace vornith
