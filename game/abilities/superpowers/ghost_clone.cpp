/*
 * Fades a body made of several renderers through one material value, and finds its bones by type.
 * Awake gathers the renderers, and OnEnable, Show and Hide then reach them through WriteDissolve.
 * Show and Hide share one tween, which ReturnToPool also stops.
 */
#include "game/abilities/superpowers/ghost_clone.h"

#include <algorithm>
#include <utility>

#include "engine/assets/field_context.h"
#include "engine/core/game_object.h"
#include "engine/render/shader.h"
#include "engine/tween/tweens.h"
#include "game/core/utility/pool.h"

namespace Orvik::RuntimeFlow {

GhostClone::GhostClone() : materialFade(engine::Shader::PropertyToID("_DissolveAmount")) {}

void GhostClone::Reflect(engine::Fields& f) {
    f("showDuration", showDuration);
    f("hideDuration", hideDuration);
    f("skinnedMeshRenderer", skinnedMeshRenderer);
    f("bones", bones);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!skinnedMeshRenderer) ctx->FailAt("skinnedMeshRenderer", "a ghost clone needs its body");
        });
}

void GhostClone::Awake() {
    animator = GetComponent<engine::Animator>();
    pieces_.clear();
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        pieces_.emplace_back(r);
    // The main piece may sit outside the children; it is added only when missing, so it is not
    // written twice.
    if (engine::Renderer* body = skinnedMeshRenderer.get())
        if (std::find(pieces_.begin(), pieces_.end(), body) == pieces_.end()) pieces_.emplace_back(body);
}

// Sets the materials only; the dissolve field may still hold an old value, which Fade replaces
// before its tween reads it.
void GhostClone::OnEnable() {
    WriteDissolve(1);
}

void GhostClone::Show(float duration) {
    showDuration = duration;
    Fade(1, 0, duration, nullptr);
}

void GhostClone::Hide(float duration, std::function<void()> onComplete) {
    hideDuration = duration;
    Fade(0, 1, duration, std::move(onComplete));
}

// A fade starts at its fixed end, not at the current value: a Hide called at 0.5 jumps to 0, fully
// shown, and runs to 1 from there.
void GhostClone::Fade(float from, float to, float duration, std::function<void()> onComplete) {
    fade_.Kill();
    dissolve = from;
    WriteDissolve(from);
    fade_ = engine::Tweens::To([this] { return dissolve; },
                               [this](float value) {
                                   dissolve = value;
                                   WriteDissolve(value);
                               },
                               to, duration, this);
    if (onComplete) fade_.OnComplete(std::move(onComplete));
}

void GhostClone::WriteDissolve(float value) {
    for (const auto& ref : pieces_)
        if (engine::Renderer* r = ref.get()) r->material()->SetFloat(materialFade, value);
}

engine::Transform* GhostClone::GetBone(BoneType type) {
    for (const Ragdoll::Bone& bone : bones)
        if (bone.Key() == type) return bone.Transform();
    return nullptr;
}

bool GhostClone::HasBone(BoneType type) const {
    for (const Ragdoll::Bone& bone : bones)
        if (bone.Key() == type) return true;
    return false;
}

// The tween is stopped first, or it could go on writing to a copy that the pool has already handed
// out again.
void GhostClone::ReturnToPool() {
    fade_.Kill();
    Pool::Instance()->Return(this);
}

}  // namespace Orvik::RuntimeFlow
