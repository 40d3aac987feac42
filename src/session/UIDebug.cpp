/*
 * Shows the session's log lines in a scrolling view, measures the frame rate, and passes typed
 * cheats to the session. Each Update drains the log's queue, turns the lines into text objects
 * under Content, then counts the frame. Build registers the overlay with the log and OnDestroy
 * undoes that. The session is held by plain reference, so each use of it from an engine callback
 * or a button first checks that the owner is still alive.
 */
#include "session/UIDebug.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIBuilder.h"
#include "session/DebugLog.h"
#include "session/Session.h"

namespace vornith {

namespace ui = engine::ui;

namespace {

constexpr float VIEW_WIDTH = 1200;
constexpr float VIEW_HEIGHT = 1000;
constexpr float LINE_FONT_SIZE = 26;
constexpr float LINE_X = 20;
constexpr int CHEAT_LIMIT = 80;

// The height is fixed at 96, so buttons in one row line up; only the width varies.
ui::Button& MakeSmallButton(engine::GameObject& kParent, const char* szName, const char* szLabel,
                            ui::ButtonStyle eStyle, engine::Vector2 kAnchor, engine::Vector2 kPosition, float fWidth) {
    ui::Button* button = ui::MakeButton(kParent, szName, szLabel, eStyle);
    ui::RectTransform::Require(button->gameObject()).Place(kAnchor, kPosition, {fWidth, 96});
    return *button;
}

}  // namespace

// Works from the floor, so the fraction lies between 0 and 1 for negative values too: -2.5 has
// floor -3 and fraction 0.5, -3 is odd, and the result is -2. The value must fit an int64_t, or
// the cast is undefined.
int64_t UIDebug::RoundHalfToEven(double dValue) {
    const double dFloor = std::floor(dValue);
    const double dFraction = dValue - dFloor;
    auto iFloor = static_cast<int64_t>(dFloor);
    if (dFraction > 0.5) return iFloor + 1;
    if (dFraction < 0.5) return iFloor;
    return iFloor % 2 == 0 ? iFloor : iFloor + 1;
}

std::string UIDebug::FpsLine(int iFps, float fRtt, float fPangSeconds) {
    return "FPS " + std::to_string(iFps) + " RTT " + std::to_string(RoundHalfToEven(fRtt)) + " PANG " +
           std::to_string(RoundHalfToEven(fPangSeconds));
}

// The characters are dropped, not replaced by a space: "{gold_500}" becomes "gold500".
std::string UIDebug::CleanCheat(std::string_view strText) {
    std::string clean;
    clean.reserve(strText.size());
    for (char c : strText)
        if (c != '{' && c != '}' && c != '_') clean.push_back(c);
    return clean;
}

void UIDebug::Update() {
    if (!m_pOwner) return;
    const std::vector<std::string> lines = m_kSession.TheDebugLog().TakeQueued();
    // A burst longer than the view shows only its end.
    const size_t first = lines.size() > MAX_LINES ? lines.size() - MAX_LINES : 0;
    for (size_t i = first; i < lines.size(); ++i) AddLine(lines[i]);
    // Only new lines move the scroll position, and not during a drag, so someone reading older
    // lines is not pulled away from them.
    if (!lines.empty() && Scroll && !Scroll->isDragging()) Scroll->SetVerticalNormalizedPosition(0.0f);
    CountFrame();
}

// Places one line below the last and keeps three things in step: m_iLines is one more than the
// number of lines held, and the content's height is m_iLines times SPACING. A change to one of
// them must be made to the others, or lines overlap or leave the scrollable area. The caller has
// checked the owner.
void UIDebug::AddLine(const std::string& strLine) {
    // Comes before the checks, so a line reaches the platform log even when the view's parts are
    // gone.
    m_kSession.TheDebugLog().WriteToPlatformLog(strLine);
    ui::Text* pTemplate = DebugText.Get();
    ui::RectTransform* pContent = Content.Get();
    if (!pTemplate || !pContent) return;
    if (static_cast<int>(m_kLines.size()) >= MAX_LINES) {
        // The object may already be gone; its entry is popped all the same, so the count stays
        // right.
        if (engine::GameObject* oldest = m_kLines.front().Get()) gameObject().scene().Destroy(oldest);
        m_kLines.pop_front();
        // Removing the top line leaves a gap, so the remaining ones move up one row. With 200
        // lines held, m_iLines goes from 201 to 200 and the new line lands at -10000, where the
        // last one stood before the shift.
        for (auto& line : m_kLines)
            if (line) ui::RectTransform::Require(*line).anchoredPosition.y += SPACING;
        --m_iLines;
        pContent->sizeDelta.y -= SPACING;
    }
    const ui::RectTransform& kTemplateRect = ui::RectTransform::Require(pTemplate->gameObject());
    // A new text object that copies the template's look instead of cloning it, so the template's
    // inactive state is not carried over.
    ui::Text* line = ui::MakeText(pContent->gameObject(), "Line", strLine);
    line->SetFontSize(pTemplate->fontSize());
    line->color = pTemplate->color;
    line->alignment = pTemplate->alignment;
    line->wrap = false;
    ui::RectTransform& rect = ui::RectTransform::Require(line->gameObject());
    rect.anchorMin = kTemplateRect.anchorMin;
    rect.anchorMax = kTemplateRect.anchorMax;
    rect.pivot = kTemplateRect.pivot;
    rect.sizeDelta = kTemplateRect.sizeDelta;
    // y grows upwards, so rows go down in negative steps: the first line, with m_iLines at 1, sits
    // at -50 and the second at -100.
    rect.anchoredPosition = {kTemplateRect.anchoredPosition.x, -SPACING * static_cast<float>(m_iLines)};
    m_kLines.emplace_back(&line->gameObject());
    ++m_iLines;
    pContent->sizeDelta.y += SPACING;
}

// Averages over a window of just over a second, then starts a new one. The division uses the time
// that really passed: 61 frames in 1.02 seconds give 59.8, shown as 60. The caller must have
// checked the owner, since the session is read here.
void UIDebug::CountFrame() {
    ++frameCount;
    // Unscaled, so slowing or pausing the game's time does not distort the rate.
    totalTime += world().time().unscaledDeltaTime;
    if (totalTime <= 1.0f) return;
    fps = static_cast<int>(RoundHalfToEven(frameCount / static_cast<double>(totalTime)));
    frameCount = 0;
    totalTime = 0.0f;
    if (FPSText) FPSText->SetText(FpsLine(fps, m_kSession.GetRTT(), m_kSession.GetPangTime()));
}

void UIDebug::OnDestroy() {
    // When the owner goes first, the session reference must not be touched any more.
    if (m_pOwner) m_kSession.TheDebugLog().Unregister();
}

void UIDebug::OnShowClick() {
    if (DebugView) DebugView->SetActive(true);
    if (HideButton) HideButton->SetActive(true);
    if (ShowButton) ShowButton->SetActive(false);
}

void UIDebug::OnHideClick() {
    if (DebugView) DebugView->SetActive(false);
    if (HideButton) HideButton->SetActive(false);
    if (ShowButton) ShowButton->SetActive(true);
}

void UIDebug::OnCheatClick() {
    if (CheatInput && m_pOwner) m_kSession.SendCheat(CleanCheat(CheatInput->text()));
}

void UIDebug::OnClearDataClick() {
    if (!m_pOwner) return;
    m_kSession.Disconnect(false);
    auto& prefs = world().GetService<engine::Preferences>();
    prefs.DeleteAll();
    // The wipe is saved before the restart, so that the new run does not depend on an unsaved
    // deletion.
    prefs.Save();
    world().GetService<engine::Platform>().Restart();
}

UIDebug* UIDebug::Build(engine::GameObject& kUIRoot, engine::Component& kOwner, Session& kSession) {
    // Turning the switch off first lets the single check below cover both reasons for having no
    // overlay.
    if (kSession.SelectedServer() == GameClient::Servers::Live) kSession.DEBUG_ENABLED = false;
    if (!kSession.DEBUG_ENABLED) return nullptr;
    const ui::Theme& theme = ui::Theme::Default();

    // The root catches nothing: only its buttons and the view take the pointer.
    engine::GameObject& root = ui::MakeRect(kUIRoot, "UIDebug")->gameObject();
    auto* overlay = root.AddComponent<UIDebug>(kOwner, kSession);

    // On the right edge below the middle: the corners hold the currencies and the enemy frames.
    ui::Button& show =
        MakeSmallButton(root, "ShowButton", "Debug", ui::ButtonStyle::Secondary, {1.0f, 0.5f}, {-20, -80}, 200);
    // The listeners hold a plain pointer to the overlay; their buttons are all below the object
    // that carries it.
    show.onClick.AddListener([overlay] { overlay->OnShowClick(); });

    ui::Image* view = ui::MakePanel(root, "DebugView");
    ui::RectTransform::Require(view->gameObject()).Place({0.0f, 1.0f}, {20, -20}, {VIEW_WIDTH, VIEW_HEIGHT});
    engine::GameObject& viewObject = view->gameObject();
    ui::Text* fpsText = ui::MakeText(viewObject, "FPSText", "FPS 0 RTT 0 PANG 0");
    ui::RectTransform::Require(fpsText->gameObject()).Place({0.0f, 1.0f}, {30, -30}, {700, 60});
    fpsText->alignment = ui::TextAnchor::MiddleLeft;
    fpsText->color = theme.title;
    fpsText->SetBold(true);

    ui::Button& hide =
        MakeSmallButton(viewObject, "HideButton", "Hide", ui::ButtonStyle::Secondary, {1.0f, 1.0f}, {-20, -20}, 200);
    hide.onClick.AddListener([overlay] { overlay->OnHideClick(); });

    ui::RectTransform* logs = ui::MakeRect(viewObject, "Logs");
    // The 140 margins clear the rows at the top and bottom: a 96-high button placed 20 from the
    // edge reaches to 116.
    logs->Stretch(20, 140, 20, 140);
    ui::ScrollRect* scroll = logs->gameObject().AddComponent<ui::ScrollRect>();
    ui::RectTransform* viewport = ui::MakeRect(logs->gameObject(), "Viewport");
    viewport->gameObject().AddComponent<ui::Image>()->color = engine::Color(0, 0, 0, 0.35f);
    viewport->gameObject().AddComponent<ui::RectMask2D>();
    ui::RectTransform* content = ui::MakeRect(viewport->gameObject(), "Content");
    // Stretched across the viewport's width and hung from its top edge, so sizeDelta.y is the
    // plain height and added rows extend the content downwards.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->anchoredPosition = {};
    // One row high from the start, to match m_iLines, which starts at 1.
    content->sizeDelta = {0, UIDebug::SPACING};
    scroll->content = engine::Handle<ui::RectTransform>(content);
    scroll->viewport = engine::Handle<ui::RectTransform>(viewport);

    ui::Text* lineTemplate = ui::MakeText(content->gameObject(), "DebugText", "");
    // The viewport is 1160 wide after its margins; starting at 20 with a width of 1120, a line
    // ends 20 short of the right edge.
    ui::RectTransform::Require(lineTemplate->gameObject()).Place({0.0f, 1.0f}, {LINE_X, 0}, {VIEW_WIDTH - 80, SPACING});
    lineTemplate->SetFontSize(LINE_FONT_SIZE);
    lineTemplate->alignment = ui::TextAnchor::MiddleLeft;
    lineTemplate->gameObject().SetActive(false);

    ui::InputField* cheat = ui::MakeInputField(viewObject, "CheatInput", "cheat, e.g. gold 500", CHEAT_LIMIT);
    ui::RectTransform::Require(cheat->gameObject()).Place({0.0f, 0.0f}, {20, 20}, {560, 96});
    ui::Button& send =
        MakeSmallButton(viewObject, "CheatButton", "Cheat", ui::ButtonStyle::Primary, {0.0f, 0.0f}, {600, 20}, 240);
    send.onClick.AddListener([overlay] { overlay->OnCheatClick(); });
    ui::Button& clear = MakeSmallButton(viewObject, "ClearDataButton", "Clear data", ui::ButtonStyle::Secondary,
                                        {1.0f, 0.0f}, {-20, 20}, 300);
    clear.onClick.AddListener([overlay] { overlay->OnClearDataClick(); });

    overlay->DebugView = engine::Handle<engine::GameObject>(&viewObject);
    overlay->ShowButton = engine::Handle<engine::GameObject>(&show.gameObject());
    overlay->HideButton = engine::Handle<engine::GameObject>(&hide.gameObject());
    overlay->DebugText = engine::Handle<ui::Text>(lineTemplate);
    overlay->Content = engine::Handle<ui::RectTransform>(content);
    overlay->Scroll = engine::Handle<ui::ScrollRect>(scroll);
    overlay->FPSText = engine::Handle<ui::Text>(fpsText);
    overlay->CheatInput = engine::Handle<ui::InputField>(cheat);
    // Starts collapsed to the "Debug" button. The handles must be set by now, because OnHideClick
    // skips parts it does not have.
    overlay->OnHideClick();
    kSession.TheDebugLog().Register();
    return overlay;
}

}  // namespace vornith
