#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vornith {

// A combat number over a hero: each time its object is switched on it shows the Text3D beside it from the next
// late update on, rises and fades out. Callers set only the Text3D's text; the prefix and suffix that belong to the
// look ("+" of healing, "!" of a critical hit) are added once when missing, so a caller that writes them too gets
// them once.
class FloatingText : public engine::Component {
public:
    float Rise = 1.0f;       // world units over Duration
    float Duration = 1.0f;   // seconds
    float FadeStart = 0.5f;  // share of Duration after which the alpha falls to 0
    float Pop = 0.0f;        // extra scale at the start, shrinking back over the first fifth
    std::string Prefix;
    std::string Suffix;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    // The share of the run shown so far, 0..1.
    float Progress() const;

private:
    void Begin();

    engine::Color m_kColor;
    engine::Vector3 m_kOrigin;
    engine::Vector3 m_kScale;
    float m_fStartTime = 0.0f;
    bool m_bWaiting = true;
};

}  // namespace vornith
