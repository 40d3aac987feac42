#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "ui/UIContext.h"

namespace vornith {

// The main menu: the home screen between matches.
class UIMain : public engine::Component {
public:
    explicit UIMain(UIContext& kContext) : m_kContext(kContext) {}

    // Shows the gold balance; without the animation it also becomes the stored balance.
    void UpdateSoftCurrency(int iAmount, bool bPlayAnimation);
    void UpdateHardCurrency(int iAmount, bool bPlayAnimation);
    void UpdateExpCurrency(int iAmount, bool bPlayAnimation);

    static UIMain& Build(engine::GameObject& kUIRoot, UIContext& kContext);

private:
    UIContext& m_kContext;
};

}  // namespace vornith
