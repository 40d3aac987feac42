/*
 * Maps screen pixels to canvas units and back, and supplies the root frame for layout. Sizes and
 * conversions all go through scaleFactor, which compares the screen with referenceResolution. An
 * enabled root canvas registers with the EventSystem, whose list ForceUpdateCanvases walks to lay
 * out each one.
 */
#include "engine/ui/Canvas.h"

#include <atomic>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"

namespace vornith::engine::ui {

namespace {
// Serials only order canvases; worlds on several threads may make canvases at once.
std::atomic<uint64_t> g_iNextCanvasSerial{1};
}

const Screen& Canvas::ScreenService() const {
    if (!m_pScreen) m_pScreen = &world().GetService<Screen>();
    return *m_pScreen;
}

Vector2 Canvas::screenSize() const {
    const Screen& screen = ScreenService();
    // Without a usable screen size the reference stands in, which keeps zero out of the logarithms
    // in scaleFactor.
    if (screen.width <= 0 || screen.height <= 0) return referenceResolution;
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float Canvas::scaleFactor() const {
    const Vector2 screen = screenSize();
    // The cached factor holds until one of its three inputs changes.
    if (screen == m_kScale.screen && referenceResolution == m_kScale.reference && matchWidthOrHeight == m_kScale.match)
        return m_kScale.factor;
    float factor = 1.0f;
    if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        // Blending logarithms makes doubling and halving weigh the same. For a 1920x1080 reference
        // on a 3840x1080 screen with match 0.5, the logs 1 and 0 blend to 0.5, giving a factor of
        // about 1.41.
        const float logWidth = std::log2(screen.x / referenceResolution.x);
        const float logHeight = std::log2(screen.y / referenceResolution.y);
        factor = std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
    }
    m_kScale = {screen, referenceResolution, matchWidthOrHeight, factor};
    return factor;
}

Vector2 Canvas::size() const { return screenSize() / scaleFactor(); }

RectFrame Canvas::RootFrame() const {
    const Vector2 s = size();
    RectFrame f;
    // The origin is the canvas centre and local is measured from it, so its corner lies at minus
    // half the size.
    f.origin = s * 0.5f;
    f.local = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    return f;
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
    const float k = scaleFactor();
    // Screen y grows downwards and canvas y upwards, hence the flip, done in pixels before
    // dividing.
    return {p.x / k, (screenSize().y - p.y) / k};
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    const float k = scaleFactor();
    return {p.x * k, screenSize().y - p.y * k};
}

Rect Canvas::CanvasToScreen(const Rect& r) const {
    const float k = scaleFactor();
    // The flip turns the top edge into the screen rectangle's y: at factor 2 and screen height
    // 1080, y 10 with height 20 gives y 1020, height 40.
    return {r.x * k, screenSize().y - (r.y + r.height) * k, r.width * k, r.height * k};
}

void Canvas::UpdateLayout() { LayoutSubtree(RectTransform::Require(gameObject())); }

void Canvas::ForceUpdateCanvases(World& world) {
    for (Canvas* canvas : world.GetService<EventSystem>().canvases()) canvas->UpdateLayout();
}

void Canvas::Awake() {
    m_iSerial = g_iNextCanvasSerial++;
    AttachPart(RectTransform::Require(gameObject()).m_pCanvas, this);
}

void Canvas::OnEnable() {
    if (gameObject().parent()) {
        LogWarning("Canvas " + gameObject().name() + " is not a root object; it lays out as a plain rectangle");
        return;
    }
    world().GetService<EventSystem>().RegisterCanvas(*this);
    m_bRegistered = true;
}

void Canvas::OnDisable() {
    // The flag, not the current parent, decides, since the object may have been reparented after
    // OnEnable.
    if (!m_bRegistered) return;
    m_bRegistered = false;
    world().GetService<EventSystem>().UnregisterCanvas(*this);
}

void Canvas::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) DetachPart(rt->m_pCanvas, this);
}

}  // namespace vornith::engine::ui
