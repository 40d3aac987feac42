/*
 * Builds the shared default theme once, on first use.
 */
#include "engine/ui/Theme.h"

namespace vornith::engine::ui {

const Theme& Theme::Default() {
    static const Theme theme;
    return theme;
}

}  // namespace vornith::engine::ui
