#pragma once

#include "engine/core/Math.h"

namespace vornith::engine::ui {

// The one look every screen is built from. Sizes are canvas units on the 1920x1080 reference canvas.
struct Theme {
    // Panels: dark slate, rounded, thin gold border.
    Color panel = Color::FromHex("#1e2430").WithAlpha(0.94f);
    Color panelBorder = Color::FromHex("#d9a441");
    float panelCornerRadius = 24;
    float panelBorderWidth = 2;

    Color title = Color::FromHex("#d9a441");
    Color body = Color::FromHex("#f2efe6");
    float titleFontSize = 48;
    float bodyFontSize = 32;

    // Buttons: a fingertip tall at least; primary gold with dark text, secondary slate with light text.
    Color primaryButton = Color::FromHex("#d9a441");
    Color primaryButtonText = Color::FromHex("#1e2430");
    Color secondaryButton = Color::FromHex("#3a4456");
    Color secondaryButtonText = Color::FromHex("#f2efe6");
    float buttonHeight = 96;
    float buttonCornerRadius = 18;
    float buttonFontSize = 36;
    float pressedScale = 0.96f;
    Color pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    float disabledAlpha = 0.45f;

    Color inputBackground = Color::FromHex("#11151d");
    Color placeholderText = Color::FromHex("#f2efe6").WithAlpha(0.5f);
    float inputPadding = 20;

    Color gold = Color::FromHex("#ffcc33");
    Color gems = Color::FromHex("#33e0c8");
    Color experience = Color::FromHex("#a070ff");

    Color rarityCommon = Color::FromHex("#b0b0b0");
    Color rarityRare = Color::FromHex("#3d8bff");
    Color rarityEpic = Color::FromHex("#a646ff");
    Color rarityLegendary = Color::FromHex("#ff9a1a");

    // A stat's gain from an upgrade or a level, written after the stat.
    Color statUpgradableText = Color::FromHex("#5fd35f");

    static const Theme& Default();
};

}  // namespace vornith::engine::ui
