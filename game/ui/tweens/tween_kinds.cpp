/*
 * Turns a tween's factor into a visible value. UpdateTweenWithFactor blends a start and an end
 * value, or picks a sprite, and writes the result to the target, doing nothing when the target is
 * gone. The static starters find or add the tween on the node's own object, take the node's
 * present value as the start and begin the run with SetEndState. A starter called again for the
 * same node therefore reuses the tween and sets out from where the node stands. The shader kinds
 * write through a property block to a list of renderers instead of one target.
 */
#include "game/ui/tweens/tween_kinds.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::Tweens {

namespace {

float Mix(float from, float to, float f) {
    return MathHelper::Lerp(from, to, f);
}

template <int N>
engine::VectorN<N> Mix(const engine::VectorN<N>& from, const engine::VectorN<N>& to, float f) {
    return from + (to - from) * f;
}

// Finds the kind on the object, or adds one, for the code-bound starters.
template <class T>
T* Own(engine::GameObject* go) {
    // A reused tween keeps what an earlier starter or the loaded data gave it, such as its delay,
    // so a starter must set each value it depends on.
    T* tween = go->GetComponent<T>();
    return tween ? tween : go->AddComponent<T>();
}

// Keeps listeners of an earlier run from firing in the new one. The starters call this before they
// return, so a caller has to subscribe on the tween it gets back, not beforehand.
void ClearStateEvents(TweenBase& tween) {
    tween.OnEndStateSet.listeners.clear();
    tween.OnEndStateSet.RemoveAllListeners();
    tween.OnBeginStateSet.listeners.clear();
    tween.OnBeginStateSet.RemoveAllListeners();
}

}  // namespace

void TweenCanvasGroup::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("target", target);
    f("startAlpha", startAlpha);
    f("endAlpha", endAlpha);
}

void TweenCanvasGroup::UpdateTweenWithFactor(float factor) {
    if (engine::CanvasGroup* group = target.get()) group->SetAlpha(Mix(startAlpha, endAlpha, factor));
}

void TweenColor::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("target", target);
    f("startColor", startColor);
    f("endColor", endColor);
}

// A target or graphic that is already set is kept. The materials are replaced whenever the object
// has a mesh renderer; without one the list stays as it was.
void TweenColor::TakeOwnTarget() {
    if (!target) target = gameObject();
    engine::GameObject* go = target.get();
    if (!go) return;
    if (!uiGraphicElement) uiGraphicElement = go->GetComponent<engine::Graphic>();
    if (engine::MeshRenderer* renderer = go->GetComponent<engine::MeshRenderer>())
        materials = renderer->sharedMaterials();
}

// Only the first material is asked, so an empty first slot gives endColor even if later slots are
// filled.
engine::Color TweenColor::Color() const {
    if (const engine::Graphic* graphic = uiGraphicElement.get()) return graphic->color();
    if (!materials.empty() && materials.front()) return materials.front()->color();
    return endColor;
}

// An object with both a graphic and materials is coloured in both places, while Color reads back
// just one of them.
void TweenColor::SetColor(const engine::Color& color) {
    if (engine::Graphic* graphic = uiGraphicElement.get()) graphic->SetColor(color);
    for (engine::Material* material : materials)
        if (material) material->SetColor(color);
}

void TweenColor::UpdateTweenWithFactor(float factor) {
    // The writes in SetColor do not go through target, so this test is what stops the colouring
    // once the target is gone.
    if (!target) return;
    SetColor(engine::Lerp(startColor, endColor, factor));
}

void TweenFov::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("target", target);
    f("startFOV", startFOV);
    f("endFOV", endFOV);
}

void TweenFov::UpdateTweenWithFactor(float factor) {
    if (engine::Camera* camera = target.get()) camera->SetFieldOfView(engine::Lerp(startFOV, endFOV, factor));
}

// The camera must not be null. The run starts without delay, whatever delay the tween has stored,
// and listeners already on the tween stay attached.
TweenFov* TweenFov::ChangeFOVTo(engine::Camera* camera, float fov, float duration) {
    TweenFov* tween = Own<TweenFov>(camera->gameObject());
    tween->target = camera;
    tween->startFOV = camera->fieldOfView();
    tween->endFOV = fov;
    tween->SetEndState(0, duration);
    return tween;
}

void TweenPosition::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("target", target);
    f("startPosition", startPosition);
    f("endPosition", endPosition);
}

void TweenPosition::UpdateTweenWithFactor(float factor) {
    if (engine::Transform* node = target.get())
        node->SetLocalPosition(Mix(startPosition, endPosition, factor));
}

// The start is read before the run begins, so the move sets out from where the node stands. The
// tween's stored delay applies, which on a reused tween is the one it already had.
TweenPosition* TweenPosition::MoveTo(engine::Transform* node, engine::Vector3 targetPos, float duration) {
    TweenPosition* tween = Own<TweenPosition>(node->gameObject());
    tween->startPosition = node->localPosition();
    tween->endPosition = targetPos;
    tween->target = node;
    // Also stored on the tween, since a TweenGroup reads this field when it starts its entries.
    tween->duration = duration;
    ClearStateEvents(*tween);
    tween->SetEndState(tween->delay, duration);
    return tween;
}

void TweenPositionGlobal::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("target", target);
    f("startPosition", startPosition);
    f("endPosition", endPosition);
}

void TweenPositionGlobal::UpdateTweenWithFactor(float factor) {
    engine::Transform* node = target.get();
    if (!node) return;
    node->SetPosition(Mix(startPosition, endPosition, factor));
    // The callback gets the position read back from the node, not the blended value, and may be
    // left empty.
    if (OnUpdateValue) OnUpdateValue(node->position());
}

TweenPositionGlobal* TweenPositionGlobal::MoveTo(engine::Transform* node, engine::Vector3 targetPos,
                                                 float duration) {
    TweenPositionGlobal* tween = Own<TweenPositionGlobal>(node->gameObject());
    tween->startPosition = node->position();
    tween->endPosition = targetPos;
    tween->target = node;
    ClearStateEvents(*tween);
    tween->SetEndState(tween->delay, duration);
    return tween;
}

void TweenRectTransformPosition::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("target", target);
    f("startPosition", startPosition);
    f("endPosition", endPosition);
}

void TweenRectTransformPosition::UpdateTweenWithFactor(float factor) {
    if (engine::RectTransform* rect = target.get())
        rect->SetAnchoredPosition(Mix(startPosition, endPosition, factor));
}

void TweenRectTransformSize::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("target", target);
    f("startSize", startSize);
    f("endSize", endSize);
}

void TweenRectTransformSize::UpdateTweenWithFactor(float factor) {
    if (engine::RectTransform* rect = target.get())
        rect->SetSizeDelta(engine::Lerp(startSize, endSize, factor));
}

void TweenRotation::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("target", target);
    f("startRotation", startRotation);
    f("endRotation", endRotation);
}

void TweenRotation::Awake() {
    TakeOwn(target);
    Create();
}

void TweenRotation::UpdateTweenWithFactor(float factor) {
    // Blends orientations rather than angles. Angles of 0 and 360 are the same orientation, so
    // they do not describe a full turn here; TweenRotationEulers keeps such turns.
    if (engine::Transform* node = target.get())
        node->SetLocalRotation(
            engine::Slerp(engine::Euler(startRotation), engine::Euler(endRotation), factor));
}

// The target is not assigned here; Awake passes it to TakeOwn instead.
TweenRotation* TweenRotation::RotateTo(engine::Transform* node, engine::Vector3 rotation, float duration) {
    TweenRotation* tween = Own<TweenRotation>(node->gameObject());
    tween->startRotation = node->localEulerAngles();
    tween->endRotation = rotation;
    tween->SetEndState(0, duration);
    return tween;
}

void TweenRotationEulers::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("target", target);
    f("startRotation", startRotation);
    f("endRotation", endRotation);
}

// Blends the three angles first and converts afterwards, so whole turns count: from 0 to 360 a
// factor of 0.5 gives 180, and the node spins once round over the run.
void TweenRotationEulers::UpdateTweenWithFactor(float factor) {
    if (engine::Transform* node = target.get())
        node->SetLocalRotation(engine::Euler(engine::Lerp(startRotation, endRotation, factor)));
}

TweenRotationEulers* TweenRotationEulers::RotateTo(engine::Transform* node, engine::Vector3 rotation,
                                                   float duration) {
    TweenRotationEulers* tween = Own<TweenRotationEulers>(node->gameObject());
    tween->startRotation = node->localEulerAngles();
    tween->endRotation = rotation;
    tween->SetEndState(0, duration);
    return tween;
}

void TweenScale::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("target", target);
    f("startScale", startScale);
    f("endScale", endScale);
}

void TweenScale::UpdateTweenWithFactor(float factor) {
    if (engine::Transform* node = target.get()) node->SetLocalScale(Mix(startScale, endScale, factor));
}

engine::Vector3 TweenScale::Scale() const {
    const engine::Transform* node = target.get();
    return node ? node->localScale() : engine::Vector3{0, 0, 0};
}

void TweenScale::SetScale(engine::Vector3 scale) {
    if (engine::Transform* node = target.get()) node->SetLocalScale(scale);
}

namespace {

// Both scale starters begin from the node's present scale with the state events emptied.
TweenScale* PrepareScale(engine::Transform* node, engine::Vector3 scale) {
    TweenScale* tween = Own<TweenScale>(node->gameObject());
    tween->startScale = node->localScale();
    tween->endScale = scale;
    tween->target = node;
    ClearStateEvents(*tween);
    return tween;
}

}  // namespace

// Starts at once and leaves the stored delay alone, whereas the overload with a delay also saves
// it on the tween.
TweenScale* TweenScale::ScaleTo(engine::Transform* node, engine::Vector3 scale, float duration) {
    TweenScale* tween = PrepareScale(node, scale);
    tween->SetEndState(0, duration);
    return tween;
}

TweenScale* TweenScale::ScaleTo(engine::Transform* node, engine::Vector3 scale, float duration, float delay) {
    TweenScale* tween = PrepareScale(node, scale);
    tween->delay = delay;
    tween->SetEndState(delay, duration);
    return tween;
}

void TweenShader::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("renderers", renderers);
    f("propertyName", propertyName);
}

// Each renderer's own properties are read into the block before the write, so values set there by
// other code survive the update. One block serves the renderers in turn. The template body is in
// this file, so only code here can instantiate it.
template <class Write>
void TweenShader::WriteEach(Write write) {
    for (const engine::Ref<engine::Renderer>& ref : renderers) {
        engine::Renderer* renderer = ref.get();
        if (!renderer) continue;
        renderer->GetPropertyBlock(block_);
        write(block_);
        renderer->SetPropertyBlock(block_);
    }
}

void TweenShaderColor::Reflect(engine::Fields& f) {
    TweenShader::Reflect(f);
    f("startColor", startColor);
    f("endColor", endColor);
}

void TweenShaderColor::UpdateTweenWithFactor(float factor) {
    const engine::Color color = engine::Lerp(startColor, endColor, factor);
    WriteEach([&](engine::MaterialPropertyBlock& block) { block.SetColor(propertyName, color); });
}

void TweenShaderFloat::Reflect(engine::Fields& f) {
    TweenShader::Reflect(f);
    f("startParam", startParam);
    f("endParam", endParam);
}

void TweenShaderFloat::UpdateTweenWithFactor(float factor) {
    const float value = Mix(startParam, endParam, factor);
    WriteEach([&](engine::MaterialPropertyBlock& block) { block.SetFloat(propertyName, value); });
}

void TweenSpriteAnimation::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("targetImage", targetImage);
    f("sprites", sprites);
}

void TweenSpriteAnimation::UpdateTweenWithFactor(float factor) {
    engine::Image* image = targetImage.get();
    // An empty list has to leave here, because the fallback below reads the first entry.
    if (!image || sprites.empty()) return;
    // The factor is cut into equal shares: with 4 sprites each covers 0.25, so 0.6 gives
    // floor(2.4) = 2, the third sprite.
    const double index = std::floor(factor / (1.0 / static_cast<double>(sprites.size())));
    // f = 1 (and anything outside the strip) wraps to the first sprite.
    const bool inside = index >= 0 && index < static_cast<double>(sprites.size());
    // The cast runs only for an index known to be in range, since converting a negative or far too
    // large double to size_t is undefined.
    image->SetSprite(sprites[inside ? static_cast<size_t>(index) : 0]);
}

void TweenUiPosition::Reflect(engine::Fields& f) {
    TweenBase::Reflect(f);
    f("target", target);
    f("startPosition", startPosition);
    f("endPosition", endPosition);
}

void TweenUiPosition::UpdateTweenWithFactor(float factor) {
    if (engine::RectTransform* rect = target.get()) {
        // An anchored position has two axes, so z is blended but dropped, and MoveTo simply starts
        // it at 0.
        const engine::Vector3 p = Mix(startPosition, endPosition, factor);
        rect->SetAnchoredPosition({p.x, p.y});
    }
}

TweenUiPosition* TweenUiPosition::MoveTo(engine::RectTransform* rect, engine::Vector3 targetPos,
                                         float duration) {
    TweenUiPosition* tween = Own<TweenUiPosition>(rect->gameObject());
    const engine::Vector2 at = rect->anchoredPosition();
    tween->startPosition = {at.x, at.y, 0};
    tween->endPosition = targetPos;
    tween->target = rect;
    ClearStateEvents(*tween);
    tween->SetEndState(tween->delay, duration);
    return tween;
}

// These short overrides exist because each kind declares a target of its own component type, which
// the base class cannot name.
void TweenCanvasGroup::TakeOwnTarget() {
    TakeOwn(target);
}
void TweenFov::TakeOwnTarget() {
    TakeOwn(target);
}
void TweenPosition::TakeOwnTarget() {
    TakeOwn(target);
}
void TweenPositionGlobal::TakeOwnTarget() {
    TakeOwn(target);
}
void TweenRectTransformPosition::TakeOwnTarget() {
    TakeOwn(target);
}
void TweenRectTransformSize::TakeOwnTarget() {
    TakeOwn(target);
}
void TweenRotationEulers::TakeOwnTarget() {
    TakeOwn(target);
}
void TweenScale::TakeOwnTarget() {
    TakeOwn(target);
}
void TweenUiPosition::TakeOwnTarget() {
    TakeOwn(target);
}

}  // namespace Orvik::Tweens
