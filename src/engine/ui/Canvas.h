#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine {
class Screen;
class World;
}

namespace vornith::engine::ui {

// Root of a screen-space UI hierarchy (its object must be a root of the scene). Widgets are laid out on
// a canvas of canvas units derived from a reference resolution, scaled to the window read from the
// Screen service: with matchWidthOrHeight 0 the canvas is as wide as the reference, with 1 as tall,
// in between a blend of the two in log space. Canvases draw by sortOrder, higher on top.
class Canvas final : public Component {
public:
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Window size in pixels (the reference resolution while the screen has no size).
    Vector2 screenSize() const;
    // Canvas size in canvas units.
    Vector2 size() const;
    RectFrame RootFrame() const;

    Vector2 ScreenToCanvas(Vector2 screenPoint) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    Rect CanvasToScreen(const Rect& canvasRect) const;

    // Runs the layout groups and size fitters of this canvas.
    void UpdateLayout();
    // Lays out every canvas of the world; tests call it after building a screen.
    static void ForceUpdateCanvases(World& world);

    // Creation order, which breaks ties between equal sort orders.
    uint64_t creationSerial() const { return m_iSerial; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Looked up once: the scene, and with it every canvas, goes before the services do.
    const Screen& ScreenService() const;

    struct ScaleCache {
        Vector2 screen{-1, -1};
        Vector2 reference;
        float match = 0;
        float factor = 1;
    };
    mutable const Screen* m_pScreen = nullptr;
    mutable ScaleCache m_kScale;
    uint64_t m_iSerial = 0;
    bool m_bRegistered = false;
};

}  // namespace vornith::engine::ui
