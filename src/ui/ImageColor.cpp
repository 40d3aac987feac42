/*
 * Copies ImgColor over the image's own colour each frame; without an image, nothing happens.
 */
#include "ui/ImageColor.h"

#include "engine/core/GameObject.h"

namespace vornith {

void ImageColor::Awake() { m_pImage = gameObject().GetComponent<engine::ui::Image>(); }

void ImageColor::Update() {
    if (m_pImage) m_pImage->color = ImgColor;
}

}  // namespace vornith
