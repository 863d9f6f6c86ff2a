#pragma once

#include <functional>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "game/combat/ragdoll.h"
#include "game/core/utility/i_pool_object.h"

namespace Orvik::RuntimeFlow {

// A pooled see-through copy of the hero's body that Blink stands beside enemies. It comes from
// the pool fully dissolved and fades in and out by its material's "_DissolveAmount" (1 gone,
// 0 shown); its named bones carry the punch effects.
class GhostClone : public engine::Behaviour, public IPoolObject {
public:
    GhostClone();

    void Reflect(engine::Fields& f);

    void Awake() override;
    void OnEnable() override;

    // From fully dissolved to shown over `duration` seconds of game time; stops a running Hide.
    void Show(float duration);
    // From fully shown to dissolved over `duration` seconds of game time, then `onComplete` once
    // (when given); stops a running Show.
    void Hide(float duration, std::function<void()> onComplete = nullptr);
    // The transform of the first bone of that type; null for a type the list lacks.
    engine::Transform* GetBone(BoneType type);
    bool HasBone(BoneType type) const;

    // IPoolObject: the pool sets the template when it makes the copy.
    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    engine::Transform* transform() const override { return Behaviour::transform(); }
    void ReturnToPool() override;

    float showDuration = 0.5f;
    float hideDuration = 0.3f;
    // The body's main piece. The body is drawn in pieces, one renderer per bone: each takes the
    // value on its own copy of the material, so two clones fade apart.
    engine::Ref<engine::Renderer> skinnedMeshRenderer;
    engine::Ref<engine::Animator> animator;
    std::vector<Ragdoll::Bone> bones;
    float dissolve = 1;
    int materialFade;

private:
    void WriteDissolve(float value);
    // Show and Hide both write the value: each kills the other's tween first.
    void Fade(float from, float to, float duration, std::function<void()> onComplete);

    engine::Ref<engine::GameObject> _template;
    std::vector<engine::Ref<engine::Renderer>> pieces_;
    engine::Tween fade_;
};

}  // namespace Orvik::RuntimeFlow
