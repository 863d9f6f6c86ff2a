#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

class Canvas;
class Fields;
class RectTransform;

// Something drawn on a canvas: a coloured rectangle at its RectTransform. The front end draws the
// kinds it knows (Image, RawImage, Text) from the UI draw list.
class Graphic : public Behaviour {
public:
    Graphic() { receivesFrameCallbacks_ = false; }
    void Reflect(Fields& f);
    // Gives the object its RectTransform.
    void Awake() override;

    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Hit-tested by pointer events.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // The renderer's own alpha, separate from the colour (toggles fade their check mark with it).
    float rendererAlpha() const { return rendererAlpha_; }
    void SetRendererAlpha(float a) { rendererAlpha_ = a; }

    RectTransform* rectTransform();
    // The nearest canvas on this object or above it.
    Canvas* canvas() const;

    // True when a screen point falls on this graphic as seen through the camera (null: overlay):
    // inside its rectangle and inside every mask above it. Ignores raycastTarget and groups.
    virtual bool Raycast(Vector2 screenPoint, const Component* eventCamera);

private:
    Color color_ = Color::white;
    bool raycastTarget_ = true;
    float rendererAlpha_ = 1.0f;
};

}  // namespace engine
