#include "ui/UIMain.h"

#include "data/ProfileSync.h"
#include "engine/ui/UIBuilder.h"
#include "ui/ScreenManager.h"

namespace vornith {

void UIMain::UpdateSoftCurrency(int iAmount, bool bPlayAnimation) {
    if (!bPlayAnimation) m_kContext.Profile.Player().SoftCurrency = iAmount;
}

void UIMain::UpdateHardCurrency(int iAmount, bool bPlayAnimation) {
    if (!bPlayAnimation) m_kContext.Profile.Player().HardCurrency = iAmount;
}

void UIMain::UpdateExpCurrency(int iAmount, bool bPlayAnimation) {
    if (!bPlayAnimation) m_kContext.Profile.Player().PlayerExp = iAmount;
}

UIMain& UIMain::Build(engine::GameObject& kUIRoot, UIContext& kContext) {
    engine::GameObject& root = engine::ui::MakeRect(kUIRoot, "UIMain")->gameObject();
    auto* menu = root.AddComponent<UIMain>(kContext);
    kContext.Screens.Register(*menu, false);
    return *menu;
}

}  // namespace vornith
