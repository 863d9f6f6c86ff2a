/*
 * Connects the ability to the drone that does the fighting. OnAdd places a pooled drone above the
 * screen and hands it all its settings through Init; from then on the drone steers itself, and
 * hide, show and level-end calls are passed on through _drone, which is tested each time because
 * it may be empty. The preview is a separate, short-lived model with its own timer and shares no
 * state with the drone in play.
 */
#include "game/abilities/allies/ability_attack_drone.h"

#include "engine/animation/animator.h"
#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/animator_extention.h"
#include "game/core/utility/camera_extension.h"
#include "game/core/utility/pool.h"

namespace Orvik::RuntimeFlow {

void AbilityAttackDrone::Reflect(engine::Fields& f) {
    AbilityStackable<AttackDroneLevel>::Reflect(f);
    f("_dronePrefab", _dronePrefab);
    f("_droneOffset", _droneOffset);
    f("triggerRadius", triggerRadius);
    f("attackOffset", attackOffset);
    f("_droneMenuPfb", _droneMenuPfb);
    f("_droneMenuRotation", _droneMenuRotation);
    f("_previewAnimName", _previewAnimName);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!_dronePrefab) ctx->FailAt("_dronePrefab", "the attack drone needs its drone template");
        });
}

void AbilityAttackDrone::OnAdd(Character& character, bool playAddFx) {
    AbilityStackable<AttackDroneLevel>::OnAdd(character, playAddFx);
    if (!_dronePrefab) return;
    // Half a unit above the visible top edge, at the hero's depth.
    const engine::Vector3 hero = character.transform()->position();
    // Without a main camera the height stays 0 and the drone starts 0.5 above the hero. With a
    // visible height of 10 and the hero at y 1, it starts at 1 + 5 + 0.5 = 6.5.
    float height = 0;
    if (engine::Camera* camera = engine::Camera::main())
        height = CameraExtension::GetFrustrumHeight(*camera,
                                                    engine::Distance(camera->transform()->position(), hero));
    const engine::Vector3 spawn{hero.x, hero.y + height * 0.5f + 0.5f, hero.z};
    Runtime* runtime = Runtime::Instance();
    engine::GameObject* made =
        Pool::Instance()->Get(_dronePrefab->gameObject(), runtime ? runtime->transform() : nullptr);
    _drone = made->GetComponent<AbilityAttackDroneDrone>();
    if (AbilityAttackDroneDrone* drone = _drone.get())
        drone->Init(&character, _droneOffset, CurrentLevelData(), spawn, triggerRadius, attackOffset);
}

void AbilityAttackDrone::Hide(Character&) {
    if (AbilityAttackDroneDrone* drone = _drone.get()) drone->Dissolve();
}

void AbilityAttackDrone::Show(Character&) {
    if (AbilityAttackDroneDrone* drone = _drone.get()) drone->Show();
}

void AbilityAttackDrone::EndLevel(Character& character) {
    if (AbilityAttackDroneDrone* drone = _drone.get()) drone->EndLevel(character);
}

void AbilityAttackDrone::PlayPreview(engine::Transform& parent) {
    if (!_droneMenuPfb) return;
    engine::GameObject* model = engine::Instantiate(_droneMenuPfb.get(), &parent);
    _droneAbilityPreview = model;
    model->transform()->SetRotation(engine::Euler(_droneMenuRotation));
    engine::Animator* animator = nullptr;
    // The animator is looked for on the model's first child, not on its root.
    if (model->transform()->childCount() > 0)
        animator = model->transform()->GetChild(0)->GetComponent<engine::Animator>();
    const engine::AnimationClip* clip =
        AnimatorExtention::GetAnimationClipFromAnimatorByName(animator, _previewAnimName);
    // When no clip is found the length is 0, so the model is due for removal without a wait.
    _previewTime = clip ? clip->length : 0;
    // A timer left from an earlier preview would call CleanUpPreview too early and remove the new
    // model.
    _cleanUpTween.Kill();
    _cleanUpTween = engine::Tweens::DelayedCall(
        _previewTime, [this] { CleanUpPreview(); }, model);
}

// Reached from the timer or from a caller; whichever comes second finds no model and returns.
void AbilityAttackDrone::CleanUpPreview() {
    engine::GameObject* model = _droneAbilityPreview.get();
    if (!model) return;
    _cleanUpTween.Kill();
    engine::Destroy(model);
    _droneAbilityPreview = nullptr;
}

}  // namespace Orvik::RuntimeFlow
