#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace vornith::engine {
class Scene;
}

namespace vornith {

// One piece of the start-up work; false when the game cannot start (the reason logged).
struct PreloadStep {
    std::string Name;
    std::function<bool()> Run;
};

// The loading screen the application opens with. It runs the start-up work one step a frame, so every frame in
// between draws the bar, and goes away once the last step is done.
class UIPreloader : public engine::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    engine::Handle<engine::GameObject> LoadingBarTrans;
    engine::Handle<engine::ui::Text> LoadingText;

    // fnDone hears true once every step has run, false when one failed (the rest are not run).
    UIPreloader(std::vector<PreloadStep> kSteps, std::function<void(bool bLoaded)> fnDone)
        : m_kSteps(std::move(kSteps)), m_fnDone(std::move(fnDone)) {}

    void Start() override;
    void Update() override;

    // How far the work is, 0 to 0.9: with the bar's 0.1 head start it ends full.
    static float Progress(int iDone, int iTotal);
    static float BarScale(float fProgress) { return fProgress + 0.1f; }
    // The bar's label: the whole percentage the bar shows, and "%".
    static std::string LabelText(float fProgress);

    // The screen on a canvas of its own over everything else; it destroys that canvas when it is done.
    static UIPreloader& Build(engine::Scene& kScene, std::vector<PreloadStep> kSteps,
                              std::function<void(bool bLoaded)> fnDone);

private:
    void ShowProgress(float fProgress);
    void Finish(bool bLoaded);

    std::vector<PreloadStep> m_kSteps;
    std::function<void(bool)> m_fnDone;
    size_t m_iNextStep = 0;
    bool m_bShown = false;
    bool m_bFinished = false;
};

}  // namespace vornith
