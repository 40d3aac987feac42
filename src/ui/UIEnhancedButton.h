#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "ui/UIClickGate.h"
#include "ui/UIEnhancedButtonConfig.h"

namespace vornith {

// A button whose content eases down while held and back when let go, by the curves of its shared configuration, and
// whose clicks keep the gap of the click gate it shares with the other enhanced buttons. Accepted clicks play the
// click sound, then call onClick.
class UIEnhancedButton : public engine::ui::Button {
public:
    // A button without a gate keeps no gap.
    explicit UIEnhancedButton(std::shared_ptr<UIClickGate> pClickGate = nullptr,
                              std::shared_ptr<const UIEnhancedButtonConfig> pConfig = nullptr);

    // The part that is scaled; the button's own object when not set.
    engine::Handle<engine::GameObject> ContentRT;
    std::shared_ptr<const UIEnhancedButtonConfig> Config;

    bool IsAnimating() const { return m_bIsAnimating; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnPointerDown(const engine::ui::PointerEventData& kEvent) override;
    void OnPointerUp(const engine::ui::PointerEventData& kEvent) override;
    void OnPointerExit(const engine::ui::PointerEventData& kEvent) override;
    void OnPointerClick(const engine::ui::PointerEventData& kEvent) override;

private:
    engine::GameObject& Content() const;
    void StopAnimating();

    std::shared_ptr<UIClickGate> m_pClickGate;
    engine::Vector3 m_kOriginalScale{1, 1, 1};
    bool m_bIsAnimating = false;
    float m_fPressCursor = 0.0f;
    float m_fReleaseCursor = 1.0f;
};

}  // namespace vornith
