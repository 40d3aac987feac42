#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/UIDrawList.h"

namespace vornith::engine::ui {

// Plays an input script into the engine's Input, the way the backends feed it, so the game cannot tell it from a
// person at the keyboard and mouse. Install it after the backend: its BackendEvents hook runs after the backend's.
// Each step starts with a log line naming it; the script ends the run when its last step is done, or when a step
// fails (the reason logged as an error).
//
// With a picture writer and a folder it keeps pictures there: every shot step, and every screen change, i.e. a
// change in which children of the canvases (the screens and popups) draw something, once it has held for
// SETTLE_SECONDS (or MAX_HOLD_SECONDS after the first change); the script's next step waits for it. Pictures are
// numbered in order: 01-UIMain.png, 02-name-of-shot.png.
class InputScriptPlayer final : public Service {
public:
    static constexpr float SETTLE_SECONDS = 0.8f;
    static constexpr float MAX_HOLD_SECONDS = 3;

    // Writes the last frame as PNG; false on failure.
    using PictureWriter = std::function<bool(const std::string& strPath)>;
    enum class State { Running, Finished, Failed };

    InputScriptPlayer(World& world, std::vector<InputStep> kSteps, PictureWriter fnWriter = {},
                      std::filesystem::path kFolder = {});
    ~InputScriptPlayer() override;
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    State state() const { return m_eState; }
    // The failed step and why, as logged.
    const std::string& failure() const { return m_strFailure; }
    int picturesWritten() const { return m_iPictures; }

private:
    void Frame();
    // True when the current step is done.
    bool Run(const InputStep& kStep, float fElapsed, bool bFirst);
    void Fail(const InputStep& kStep, const std::string& strWhy);
    void WatchScreens(float fNow);
    void Picture(const std::string& strName);
    bool ClickAt(Vector2 kReferencePoint, int iButton);

    World& m_kWorld;
    int m_iHookId = 0;
    std::vector<InputStep> m_kSteps;
    PictureWriter m_fnWriter;
    std::filesystem::path m_kFolder;
    size_t m_iStep = 0;
    bool m_bStepStarted = false;
    float m_fStepStart = 0;
    State m_eState = State::Running;
    std::string m_strFailure;
    UIDrawList m_kDrawList;

    std::vector<std::string> m_kShown;
    std::vector<std::string> m_kPictured;
    bool m_bChangePending = false;
    float m_fChangedAt = 0;
    float m_fPendingSince = 0;
    int m_iPictures = 0;
};

}  // namespace vornith::engine::ui
