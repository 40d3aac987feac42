/*
 * Registers a group on its object's RectTransform and gives derived groups shared help with
 * alignment, child placement and choosing which children count.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"

namespace vornith::engine::ui {

void LayoutGroup::Awake() { AttachPart(RectTransform::Require(gameObject()).m_pLayoutGroup, this); }

void LayoutGroup::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) DetachPart(rt->m_pLayoutGroup, this);
}

float LayoutGroup::AlignX() const { return static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f; }

float LayoutGroup::AlignY() const { return static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f; }

void LayoutGroup::PlaceChild(RectTransform& child, float x, float yDown, float width, float height) {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = {width, height};
    // Moves from the corner to the pivot and flips y. At x 10, yDown 20, size 100 x 40 and a
    // centred pivot, the position is (60, -40).
    child.anchoredPosition = {x + width * child.pivot.x, -yDown - height * (1 - child.pivot.y)};
}

bool IsLayoutChild(const GameObject& child) {
    if (!child.activeSelf()) return false;
    const RectTransform* rt = RectTransform::Of(child);
    if (!rt) return false;
    const LayoutElement* element = rt->layoutElement();
    // ignoreLayout counts only while its LayoutElement is enabled.
    return !(element && element->enabled() && element->ignoreLayout);
}

}  // namespace vornith::engine::ui
