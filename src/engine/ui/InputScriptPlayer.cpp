/*
 * Feeds a list of input steps into Input from a hook that runs each frame. Frame first watches for
 * screen changes, then runs steps in order until one has to wait. A step starts only once queued
 * input is used up and no changed screen is waiting for its picture. The state leaves Running
 * once, for Finished or Failed, and both request quit.
 */
#include "engine/ui/InputScriptPlayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ShownText.h"

namespace vornith::engine::ui {

InputScriptPlayer::InputScriptPlayer(World& world, std::vector<InputStep> kSteps, PictureWriter fnWriter,
                                     std::filesystem::path kFolder)
    : m_kWorld(world), m_kSteps(std::move(kSteps)), m_fnWriter(std::move(fnWriter)), m_kFolder(std::move(kFolder)) {
    // Without a folder the writer is dropped, so testing m_fnWriter alone tells whether pictures
    // are kept.
    if (m_kFolder.empty()) m_fnWriter = nullptr;
    if (m_fnWriter) {
        std::error_code error;
        std::filesystem::create_directories(m_kFolder, error);
        // A folder that cannot be made is only logged; the script still plays.
        if (error)
            LogError("Input script: cannot make the picture folder " + m_kFolder.string() + ": " + error.message());
    }
    m_iHookId = world.AddPhaseHook(FramePhase::BackendEvents, [this] { Frame(); });
}

// The hook captures this, so it must be gone before the player is.
InputScriptPlayer::~InputScriptPlayer() { m_kWorld.RemovePhaseHook(m_iHookId); }

void InputScriptPlayer::Frame() {
    if (m_eState != State::Running) return;
    const float now = m_kWorld.time().realtimeSinceStartup();
    // Runs before the steps, so a screen change seen in this frame already holds back the next
    // step.
    if (m_fnWriter) WatchScreens(now);
    while (m_iStep < m_kSteps.size()) {
        const InputStep& step = m_kSteps[m_iStep];
        const bool first = !m_bStepStarted;
        // A step looks at the screen its predecessor's input made, and a new screen is pictured before the script
        // presses anything on it.
        if (first && (m_kWorld.GetService<Input>().HasQueued() || m_bChangePending)) return;
        // The clock starts here, after the wait for input and pictures, so that wait does not use
        // up the step's own seconds.
        if (first) {
            m_bStepStarted = true;
            m_fStepStart = now;
            Log("Input script: " + step.source);
        }
        const bool done = Run(step, now - m_fStepStart, first);
        // Run also returns true after a failure, so the state is checked before moving on. A
        // finished step lets the next one begin in the same frame if nothing is queued or pending.
        if (m_eState != State::Running) return;
        if (!done) return;
        ++m_iStep;
        m_bStepStarted = false;
    }
    // The screen the last step opened is pictured too.
    if (m_bChangePending || m_kWorld.GetService<Input>().HasQueued()) return;
    m_eState = State::Finished;
    Log("Input script: done");
    m_kWorld.RequestQuit();
}

// Called once per frame for the current step until it returns true. fElapsed counts from the
// step's start, and bFirst is true only on the first call, for actions that must happen once.
bool InputScriptPlayer::Run(const InputStep& kStep, float fElapsed, bool bFirst) {
    Input& input = m_kWorld.GetService<Input>();
    switch (kStep.kind) {
        case InputStep::Kind::Wait: return fElapsed >= kStep.seconds;
        case InputStep::Kind::Click:
            if (!ClickAt(kStep.point, kStep.button)) Fail(kStep, "there is no canvas to place the point on");
            return true;
        case InputStep::Kind::ClickText:
        case InputStep::Kind::WaitText: {
            const ShownText shown = FindShownText(m_kWorld, kStep.text, m_kDrawList);
            const bool click = kStep.kind == InputStep::Kind::ClickText;
            // WaitText is content with a visible label, while ClickText also needs something
            // pressable there. Until then the step tries again each frame, with kStep.seconds as
            // its time limit.
            if (shown.label && (!click || shown.pressable)) {
                if (click) {
                    input.InjectPointerMove(shown.centre);
                    input.InjectTap(shown.centre);
                }
                return true;
            }
            if (fElapsed < kStep.seconds) return false;
            std::string why = "no label reading \"" + kStep.text + "\" was shown";
            if (shown.label)
                why = "the label reading \"" + kStep.text + "\" is shown but nothing pressable is under it";
            char seconds[32];
            std::snprintf(seconds, sizeof(seconds), " within %.1f s", static_cast<double>(kStep.seconds));
            Fail(kStep, why + seconds);
            return true;
        }
        case InputStep::Kind::Key:
            // The key goes down once and is held until the step's seconds have passed. With 0
            // seconds both events are queued in the same call.
            if (bFirst) input.InjectKeyDown(kStep.key);
            if (fElapsed < kStep.seconds) return false;
            input.InjectKeyUp(kStep.key);
            return true;
        case InputStep::Kind::Tap:
            for (int i = 0; i < kStep.count; ++i) input.InjectKeyPress(kStep.key);
            return true;
        case InputStep::Kind::Type: input.InjectText(kStep.text); return true;
        case InputStep::Kind::Shot:
            if (m_fnWriter) Picture(kStep.text);
            return true;
    }
    return true;
}

// Scales by the first canvas only: at a scale factor of 1.5 the point (100, 50) becomes (150, 75).
// Returns false, injecting nothing, when there are no canvases.
bool InputScriptPlayer::ClickAt(Vector2 kReferencePoint, int iButton) {
    const auto& canvases = m_kWorld.GetService<EventSystem>().canvases();
    if (canvases.empty()) return false;
    // Reference units with y down, as a person reads a picture at the reference resolution.
    const Vector2 point = kReferencePoint * canvases.front()->scaleFactor();
    Input& input = m_kWorld.GetService<Input>();
    input.InjectPointerMove(point);
    input.InjectTap(point, iButton);
    return true;
}

// Leaving Running makes Frame stop at its next state check, so no later step is played.
void InputScriptPlayer::Fail(const InputStep& kStep, const std::string& strWhy) {
    m_eState = State::Failed;
    m_strFailure = kStep.source + ": " + strWhy;
    LogError("Input script failed at " + m_strFailure);
    m_kWorld.RequestQuit();
}

void InputScriptPlayer::WatchScreens(float fNow) {
    // The children of canvases that draw something, in draw order.
    std::vector<std::string> shown;
    BuildDrawList(m_kWorld, m_kDrawList);
    const GameObject* last = nullptr;
    for (const UIDrawItem& item : m_kDrawList.items) {
        // Climbs to the direct child of the root object: an item on Canvas/UIMain/Button counts as
        // UIMain. Items of the root itself have no parent and are skipped.
        const GameObject* screen = item.source;
        while (screen && screen->parent() && screen->parent()->parent()) screen = screen->parent();
        if (!screen || !screen->parent() || screen == last) continue;
        last = screen;
        // Screens are told apart by name, so two with the same name count as one.
        if (std::find(shown.begin(), shown.end(), screen->name()) == shown.end()) shown.push_back(screen->name());
    }
    if (shown != m_kShown) {
        m_kShown = std::move(shown);
        // m_fPendingSince keeps the time of the first change, while m_fChangedAt moves with each
        // one. Changes at 10.0 s and 10.5 s are settled at 11.3 s; the hold limit counts from 10.0
        // s and takes effect on a frame without a change.
        if (!m_bChangePending) m_fPendingSince = fNow;
        m_bChangePending = true;
        m_fChangedAt = fNow;
        return;
    }
    // A screen that keeps changing is pictured all the same, so that it cannot hold the script up.
    if (!m_bChangePending || (fNow - m_fChangedAt < SETTLE_SECONDS && fNow - m_fPendingSince < MAX_HOLD_SECONDS))
        return;
    m_bChangePending = false;
    // A popup that opened and closed before settling leaves the set as last pictured, so no
    // picture is taken.
    if (m_kShown == m_kPictured) return;
    // Named after the screen that came last, the one a player looks at.
    std::string name = "Screen";
    // Takes the last name that was not in the previous picture. Going from {UIMain} to {UIMain,
    // UIShop} gives "UIShop"; going back only removes a name, so "Screen" stays.
    for (auto it = m_kShown.rbegin(); it != m_kShown.rend(); ++it) {
        if (std::find(m_kPictured.begin(), m_kPictured.end(), *it) != m_kPictured.end()) continue;
        name = *it;
        break;
    }
    // Object names may hold anything; a file name holds only these.
    if (name.size() > InputScript::MAX_NAME) name.resize(InputScript::MAX_NAME);
    // Works byte by byte, so a two-byte UTF-8 character becomes two dashes.
    for (char& c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) c = '-';
    }
    m_kPictured = m_kShown;
    Picture(name);
}

void InputScriptPlayer::Picture(const std::string& strName) {
    char number[16];
    // The count goes up only after a successful write, so a failed picture's number is used again
    // and the sequence has no gaps. A count of 0 gives "01-", and 99 gives "100-".
    std::snprintf(number, sizeof(number), "%02d-", m_iPictures + 1);
    const std::filesystem::path path = m_kFolder / (number + strName + ".png");
    if (!m_fnWriter(path.string())) {
        LogError("Input script: cannot write the picture " + path.string());
        return;
    }
    ++m_iPictures;
    Log("Input script: picture " + path.string());
}

}  // namespace vornith::engine::ui
