/*
 * Drives the start-up work from Update, as a small state machine. The first frame only draws the
 * bar, each later one runs a single step, and Finish reports the result through the callback. The
 * frame after that destroys the whole canvas, whether the work succeeded or failed. Because a step
 * runs inside Update, the screen stands still until it returns.
 */
#include "session/UIPreloader.h"

#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UIBuilder.h"

namespace vornith {

namespace ui = engine::ui;

namespace {

// Over every other canvas: the scene built behind it stays hidden until the work is done.
constexpr int PRELOADER_SORT_ORDER = 1000;
constexpr float BAR_WIDTH = 1000;
constexpr float BAR_HEIGHT = 36;

}  // namespace

// No steps counts as all done, which also avoids dividing by zero. One of three steps gives 0.3,
// which the bar shows as 0.4.
float UIPreloader::Progress(int iDone, int iTotal) {
    if (iTotal <= 0) return 0.9f;
    return 0.9f * static_cast<float>(iDone) / static_cast<float>(iTotal);
}

// Goes through BarScale so that label and bar agree: progress 0 reads "10%" and 0.9 reads "100%".
std::string UIPreloader::LabelText(float fProgress) {
    return std::to_string(std::lround(BarScale(fProgress) * 100.0f)) + "%";
}

void UIPreloader::Start() {
    // The screen service is optional; without it the loading runs with the settings as they are.
    if (!world().HasService<engine::Screen>()) return;
    engine::Screen& screen = world().GetService<engine::Screen>();
    screen.neverSleep = true;
    screen.targetFrameRate = TARGET_FRAME_RATE;
}

void UIPreloader::ShowProgress(float fProgress) {
    if (LoadingBarTrans) LoadingBarTrans->transform().localScale.x = BarScale(fProgress);
    if (LoadingText) LoadingText->SetText(LabelText(fProgress));
}

// The flag is set before the callback runs, and the canvas is still there during it. The next
// Update sees the flag and removes the screen instead of running another step.
void UIPreloader::Finish(bool bLoaded) {
    m_bFinished = true;
    if (bLoaded) engine::Log("FINISHED LOADING THE GAME");
    if (m_fnDone) m_fnDone(bLoaded);
}

void UIPreloader::Update() {
    if (m_bFinished) {
        // The full bar has had its frame; the game takes the screen.
        engine::GameObject* canvas = &gameObject();
        while (canvas->parent()) canvas = canvas->parent();
        // This component sits on the backdrop, so the loop climbs to the topmost parent;
        // destroying just its own object would leave the canvas behind.
        gameObject().scene().Destroy(canvas);
        return;
    }
    const int iTotal = static_cast<int>(m_kSteps.size());
    if (!m_bShown) {
        // The first frame shows the screen before any work holds it up.
        m_bShown = true;
        ShowProgress(Progress(0, iTotal));
        // An empty list has to end here, or the next frame would index past its end.
        if (iTotal == 0) Finish(true);
        return;
    }
    // The index is in range: reaching the end calls Finish, and a finished preloader returns
    // above.
    const PreloadStep& step = m_kSteps[m_iNextStep];
    // The steady clock is not moved by changes to the system time, so the logged duration holds.
    const auto started = std::chrono::steady_clock::now();
    const bool bDone = step.Run();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    engine::Log("Loading " + step.Name + " took " + std::to_string(took.count()) + " ms");
    if (!bDone) {
        // The index and the bar stay at the failed step.
        Finish(false);
        return;
    }
    ++m_iNextStep;
    // Drawn before Finish, so the full bar is set when the callback runs.
    ShowProgress(Progress(static_cast<int>(m_iNextStep), iTotal));
    if (m_iNextStep == m_kSteps.size()) Finish(true);
}

UIPreloader& UIPreloader::Build(engine::Scene& kScene, std::vector<PreloadStep> kSteps,
                                std::function<void(bool bLoaded)> fnDone) {
    const ui::Theme& theme = ui::Theme::Default();
    engine::GameObject& canvas = ui::MakeCanvas(kScene, "PreloaderCanvas", PRELOADER_SORT_ORDER)->gameObject();
    ui::Image* backdrop = ui::MakeImage(canvas, "UIPreloader", engine::Color::FromHex("#141922"));
    engine::GameObject& root = backdrop->gameObject();
    ui::RectTransform::Require(root).Stretch();
    auto* preloader = root.AddComponent<UIPreloader>(std::move(kSteps), std::move(fnDone));

    ui::Text* title = ui::MakeText(root, "Title", "VORNITH", ui::TextRole::Title);
    ui::RectTransform::Require(title->gameObject()).Place({0.5f, 0.5f}, {0, 160}, {1200, 180});
    title->SetFontSize(128);
    title->SetBold(true);
    title->alignment = ui::TextAnchor::MiddleCenter;

    ui::Image* frame = ui::MakeImage(root, "LoadingBar", theme.panel);
    // The extra 12 leaves a rim of 6 on each side: the frame is 1012 by 48, and the 1000 by 36
    // fill starts at x = 6.
    ui::RectTransform::Require(frame->gameObject()).Place({0.5f, 0.5f}, {0, -40}, {BAR_WIDTH + 12, BAR_HEIGHT + 12});
    frame->borderColor = theme.panelBorder;
    frame->borderWidth = theme.panelBorderWidth;
    frame->cornerRadius = (BAR_HEIGHT + 12) / 2;
    // Sized to the whole bar: scale one is full, and the scale grows from the left edge.
    ui::Image* fill = ui::MakeImage(frame->gameObject(), "LoadingBarTrans", theme.primaryButton);
    ui::RectTransform& fillRect = ui::RectTransform::Require(fill->gameObject());
    fillRect.Place({0.0f, 0.5f}, {6, 0}, {BAR_WIDTH, BAR_HEIGHT});
    fill->cornerRadius = BAR_HEIGHT / 2;

    ui::Text* label = ui::MakeText(root, "LoadingText", "");
    ui::RectTransform::Require(label->gameObject()).Place({0.5f, 0.5f}, {0, -120}, {400, 70});
    label->alignment = ui::TextAnchor::MiddleCenter;
    label->SetFontSize(40);
    label->SetBold(true);

    preloader->LoadingBarTrans = engine::Handle<engine::GameObject>(&fill->gameObject());
    preloader->LoadingText = engine::Handle<ui::Text>(label);
    // Needs both handles, so it comes last; the bar then stands at 10% before the first Update.
    preloader->ShowProgress(0.0f);
    return *preloader;
}

}  // namespace vornith
