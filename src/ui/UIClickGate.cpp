/*
 * Compares each click with the last accepted one; a refused click does not restart the gap.
 */
#include "ui/UIClickGate.h"

namespace vornith {

bool UIClickGate::Accept(float fNow) {
    if (m_bClicked && fNow - m_fLastClickTime <= DELTA_BETWEEN_CLICKS) return false;
    m_bClicked = true;
    m_fLastClickTime = fNow;
    return true;
}

}  // namespace vornith
