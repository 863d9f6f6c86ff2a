/*
 * Declares the concrete tweens, one class for each way of animating something. A class holds a
 * reference to what it writes and a start and an end value, or a list for the sprite kind, and
 * overrides UpdateTweenWithFactor to apply a given factor. Where there is a static starter, it
 * finds or adds the tween on the given object and runs it to the end value. Kinds that override
 * TakeOwnTarget use that hook to set up their target.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material_property_block.h"
#include "game/ui/tweens/tween_base.h"

namespace engine {
// References and pointers need only these names; the full types are included by the source file
// that calls into them.
class Camera;
class CanvasGroup;
class Graphic;
class Image;
class Material;
class RectTransform;
class Renderer;
class Transform;
}  // namespace engine

namespace Orvik::Tweens {

class TweenCanvasGroup : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    engine::Ref<engine::CanvasGroup> target;
    float startAlpha = 0;
    float endAlpha = 1;

protected:
    void TakeOwnTarget() override;
};

// Colours a UI graphic and mesh materials together. The target is the object they are looked up
// on, not the thing written to.
class TweenColor : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    // The UI graphic's colour, else the first material's, else the end colour.
    engine::Color Color() const;
    void SetColor(const engine::Color& color);
    engine::Ref<engine::GameObject> target;
    engine::Color startColor = engine::Color::white;
    engine::Color endColor = engine::Color::white;
    // Looked up on the target by TakeOwnTarget unless already set. Reflect leaves it out, so it
    // does not come from loaded data.
    engine::Ref<engine::Graphic> uiGraphicElement;
    // Pointers borrowed from the mesh renderer and not freed here. Slots may be null and are
    // skipped on writing.
    std::vector<engine::Material*> materials;

protected:
    void TakeOwnTarget() override;
};

class TweenFov : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    static TweenFov* ChangeFOVTo(engine::Camera* camera, float fov, float duration);
    engine::Ref<engine::Camera> target;
    // Both ends are equal by default, so an unconfigured tween holds the view at 60.
    float startFOV = 60;
    float endFOV = 60;

protected:
    void TakeOwnTarget() override;
};

class TweenPosition : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    static TweenPosition* MoveTo(engine::Transform* node, engine::Vector3 targetPos, float duration);
    engine::Ref<engine::Transform> target;
    engine::Vector3 startPosition{0, 0, 0};
    engine::Vector3 endPosition{0, 0, 0};

protected:
    void TakeOwnTarget() override;
};

// Works on the node's position(), where TweenPosition works on its localPosition().
class TweenPositionGlobal : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    static TweenPositionGlobal* MoveTo(engine::Transform* node, engine::Vector3 targetPos, float duration);
    engine::Ref<engine::Transform> target;
    engine::Vector3 startPosition{0, 0, 0};
    engine::Vector3 endPosition{0, 0, 0};
    // Called after each write with the node's resulting position. It can only be set from code, as
    // Reflect leaves it out.
    std::function<void(engine::Vector3)> OnUpdateValue;

protected:
    void TakeOwnTarget() override;
};

class TweenRectTransformPosition : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    engine::Ref<engine::RectTransform> target;
    engine::Vector2 startPosition{0, 0};
    engine::Vector2 endPosition{0, 0};

protected:
    void TakeOwnTarget() override;
};

class TweenRectTransformSize : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    engine::Ref<engine::RectTransform> target;
    engine::Vector2 startSize{0, 0};
    engine::Vector2 endSize{0, 0};

protected:
    void TakeOwnTarget() override;
};

// Turns between two orientations by Slerp; TweenRotationEulers suits cases where the angles
// themselves must be run through, such as a full spin.
class TweenRotation : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    static TweenRotation* RotateTo(engine::Transform* node, engine::Vector3 rotation, float duration);
    // The target comes first: the creation step already shows the begin rotation on it.
    void Awake() override;
    engine::Ref<engine::Transform> target;
    engine::Vector3 startRotation{0, 0, 0};
    engine::Vector3 endRotation{0, 0, 0};
};

class TweenRotationEulers : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    static TweenRotationEulers* RotateTo(engine::Transform* node, engine::Vector3 rotation, float duration);
    engine::Ref<engine::Transform> target;
    engine::Vector3 startRotation{0, 0, 0};
    engine::Vector3 endRotation{0, 0, 0};

protected:
    void TakeOwnTarget() override;
};

class TweenScale : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    static TweenScale* ScaleTo(engine::Transform* node, engine::Vector3 scale, float duration);
    static TweenScale* ScaleTo(engine::Transform* node, engine::Vector3 scale, float duration, float delay);
    // The target's local scale; zero without a target.
    engine::Vector3 Scale() const;
    void SetScale(engine::Vector3 scale);
    engine::Ref<engine::Transform> target;
    engine::Vector3 startScale{1, 1, 1};
    engine::Vector3 endScale{1, 1, 1};

protected:
    void TakeOwnTarget() override;
};

// The shader kinds write one kept property block per renderer, so materials are never copied.
class TweenShader : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    engine::MaterialPropertyBlock& PropertyBlock() { return block_; }
    const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return renderers; }
    const std::string& PropertyName() const { return propertyName; }
    void SetPropertyName(std::string name) { propertyName = std::move(name); }
    // Null entries are skipped, so a renderer may go away while the tween runs.
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::string propertyName;

protected:
    template <class Write>
    void WriteEach(Write write);

private:
    // Refilled from each renderer in turn, so after an update it holds the properties of the last
    // renderer written.
    engine::MaterialPropertyBlock block_;
};

class TweenShaderColor : public TweenShader {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    engine::Color startColor = engine::Color::black;
    engine::Color endColor = engine::Color::black;
};

class TweenShaderFloat : public TweenShader {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    float startParam = 0;
    float endParam = 0;
};

class TweenSpriteAnimation : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    engine::Ref<engine::Image> targetImage;
    // Passed to the image in list order, each for an equal share of the factor. An empty list
    // leaves the image untouched.
    std::vector<std::string> sprites;
};

class TweenUiPosition : public TweenBase {
public:
    void Reflect(engine::Fields& f);
    void UpdateTweenWithFactor(float factor) override;
    static TweenUiPosition* MoveTo(engine::RectTransform* rect, engine::Vector3 targetPos, float duration);
    engine::Ref<engine::RectTransform> target;
    // Only x and y of both ends reach the anchored position.
    engine::Vector3 startPosition{0, 0, 0};
    engine::Vector3 endPosition{0, 0, 0};

protected:
    void TakeOwnTarget() override;
};

}  // namespace Orvik::Tweens
