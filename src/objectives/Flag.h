#pragma once

#include "engine/core/Component.h"
#include "objectives/ObjectiveField.h"

namespace vornith {

// The centre flag of capture the flag. A living hero this client controls that carries nothing takes it by
// touching it: the touch is reported and the flag hides at once, before the server answers.
class Flag : public engine::Component {
public:
    void SetField(ObjectiveFieldLink kField) { m_kField = kField; }

    void OnTriggerEnter(engine::Collider& kOther) override;

private:
    ObjectiveFieldLink m_kField;
};

}  // namespace vornith
