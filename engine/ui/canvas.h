#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/ui/rect.h"

namespace engine {

class Fields;
class RectTransform;

enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
ENGINE_ENUM_NAMES(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

// The root of a UI tree, or a nested canvas inside one.
//
// A root canvas in a screen-space mode covers the screen: its RectTransform is sized to the screen
// divided by the scale factor (see CanvasScaler) and placed so that, without a camera, world x and
// y are screen pixels. A world-space canvas keeps the RectTransform it is given.
//
// Sorting: root canvases draw in the order of sortingOrder (overlay canvases above the others),
// then in the order they are found in the loaded scenes. A nested canvas draws inside its parent
// in hierarchy order, unless overrideSorting is set: then it draws, and takes pointer events, at
// its own sortingOrder among the root canvases. Within a canvas, later siblings draw above earlier
// ones and children above their parent.
//
// A disabled canvas draws nothing and takes no pointer events for its whole subtree (nested
// canvases included), while its objects stay active and run. Graphics take pointer events only
// when their canvas (the nearest canvas above them) has an enabled GraphicRaycaster.
class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;
    void Reflect(Fields& f);
    // Gives the object its RectTransform, sized to the screen when it is a root canvas.
    void Awake() override;
    void OnDestroy() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    // A root canvas always sorts by its own order; a nested one only with overrideSorting.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // The camera of camera and world canvases (a render-module Camera), used for pointer events
    // and conversions; null for overlay.
    Ref<Component> worldCamera() const { return worldCamera_; }
    void SetWorldCamera(Component* camera) { worldCamera_ = camera; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }

    // The camera pointer events and conversions use: null for overlay (and for a camera canvas
    // without a camera).
    Component* eventCamera() const;

    // The nearest canvas above this one (not this), or null.
    Canvas* parentCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas* rootCanvas();
    // The canvas whose sorting order this one draws at: itself when root or overriding.
    Canvas* sortingCanvas();
    // The order this canvas effectively draws at.
    int renderOrder() { return sortingCanvas()->sortingOrder_; }
    // The root's scale factor: screen pixels per canvas unit.
    float scaleFactor();
    // The root's area in screen pixels.
    Rect pixelRect();
    // True when this canvas and every canvas above it are enabled and active.
    bool isDrawn() const;

    RectTransform* rectTransform();

    // Sizes and places a root screen-space canvas from the screen (the layout pass does this
    // every frame; call it to see a new screen size at once). Without `syncTree` the elements
    // below follow at the caller's next sync of the tree.
    void UpdateRootPlacement(bool syncTree = true);

    // The canvas an element belongs to: the nearest canvas on it or above it.
    static Canvas* Of(const GameObject& object);

private:
    friend class UISystem;

    // The scale factor of this canvas as a root, on a screen of that size.
    float OwnScaleFactor(Vector2 screen) const;
    // UpdateRootPlacement for a canvas known to be a root, without the sync of the tree.
    void PlaceAsRoot(Vector2 screen);

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting_ = false;
    int sortingOrder_ = 0;
    Ref<Component> worldCamera_;
    float planeDistance_ = 100.0f;
    // The object's RectTransform, asked for several times by every layout pass.
    Ref<RectTransform> rect_;
    int listSlot_ = -1;  // in the application's CanvasList
    // The layout pass that last placed this canvas's tree (UISystem::UpdateLayout).
    uint64_t laidOutPass_ = 0;
};

}  // namespace engine
