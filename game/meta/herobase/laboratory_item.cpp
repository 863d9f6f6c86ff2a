/*
 * Fades a room model in and out by driving two dissolve properties of its materials from one
 * value, val. Awake collects the renderers and sets the hidden state, so it has to run before a
 * fade can reach them. Show and Hide put val at their starting end and leave the run to
 * StartDissolve, while ShowInstant writes the end state directly.
 */
#include "game/meta/herobase/laboratory_item.h"

#include <utility>

#include "engine/render/material.h"
#include "engine/tween/tweens.h"
#include "game/combat/fx_pool.h"

namespace {

const char* const kDissolveValue = "_DissolveValue";
const char* const kDissolveAmount = "_DissolveAmount";

}  // namespace

void LaboratoryItem::Awake() {
    renderers.clear();
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        renderers.emplace_back(r);
        SetDissolve(r, 1);
    }
    // Comes after the loop because a renderer may be in both lists, and then the 0 has to win.
    for (const auto& ref : disappearRenders) SetDissolve(ref.get(), 0);
    SetAnyMeshes(false);
}

void LaboratoryItem::OnDestroy() {
    // The tween's setter captures this, so it must not run on after the component is gone.
    dissolveTween_.Kill();
}

void LaboratoryItem::SetDissolve(engine::Renderer* renderer, float value) {
    if (!renderer) return;
    for (engine::Material* material : renderer->materials()) {
        material->SetFloat(kDissolveValue, value);
        material->SetFloat(kDissolveAmount, value);
    }
}

void LaboratoryItem::SetAnyMeshes(bool active) {
    for (const auto& ref : anyMeshes)
        if (engine::GameObject* mesh = ref.get()) mesh->SetActive(active);
}

void LaboratoryItem::StartDissolve(float to, bool withDisappearing, Action onComplete) {
    // One tween at a time: two would both write val and the materials. At v = 0.25 the model gets
    // 0.25 and, if withDisappearing is set, disappearRenders get 0.75.
    dissolveTween_.Kill();
    dissolveTween_ = engine::Tweens::To([this] { return val; },
                                        [this, withDisappearing](float v) {
                                            val = v;
                                            for (const auto& ref : renderers) SetDissolve(ref.get(), v);
                                            if (withDisappearing)
                                                for (const auto& ref : disappearRenders)
                                                    SetDissolve(ref.get(), 1 - v);
                                        },
                                        to, dissolveDuration, this)
                         .OnComplete(std::move(onComplete));
}

void LaboratoryItem::Show(Action onComplete) {
    // A full fade even when a Hide was under way: val jumps back to 1 first.
    val = 1;
    if (engine::ParticleSystem* fx = FX.get()) fx->Play();
    if (celebrationVfx != Orvik::FX::FXType::None)
        Orvik::FX::FXPool::Instance()->Play(celebrationVfx, transform()->position(), transform()->rotation());
    const engine::Ref<LaboratoryItem> self(this);
    // anyMeshes are switched on whole, once the fade has ended. The Ref is tested in case the item
    // has gone by then; onComplete runs either way.
    StartDissolve(0, true, [self, onComplete = std::move(onComplete)] {
        if (LaboratoryItem* item = self.get()) item->SetAnyMeshes(true);
        if (onComplete) onComplete();
    });
}

void LaboratoryItem::Hide(Action onComplete) {
    val = 0;
    SetAnyMeshes(false);
    if (engine::ParticleSystem* fx = FX.get()) {
        // The effect winds down fast while the model goes: its own speed ends 25 times over.
        fx->main().simulationSpeed *= 5;
        for (engine::ParticleSystem* ps :
             fx->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
            ps->main().simulationSpeed *= 5;
        fx->Stop();
    }
    // With false, disappearRenders are not faded back in; one that is also in renderers dissolves
    // with the model.
    StartDissolve(1, false, std::move(onComplete));
}

void LaboratoryItem::ShowInstant() {
    // A fade still running would overwrite the values set below.
    dissolveTween_.Kill();
    val = 0;
    SetAnyMeshes(true);
    for (const auto& ref : renderers) SetDissolve(ref.get(), 0);
    for (const auto& ref : disappearRenders) SetDissolve(ref.get(), 1);
}
