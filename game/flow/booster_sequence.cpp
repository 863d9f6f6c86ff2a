/*
 * Runs the booster stop as one coroutine that shares a small progress record with its tween and
 * button callbacks. It starts the walk and the camera flight, opens the picker after a fixed
 * delay, sleeps until the picker is left, then sends hero and camera back and fires "Out". The
 * walk back restores input and loadout in its completion callback, and the coroutine waits for
 * that before it fires. References are tested again after waits, since the node, hero or box may
 * be gone by then.
 */
#include "game/flow/booster_sequence.h"

#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/tween/transform_tweens.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/animator_extention.h"
#include "game/flow/booster_box.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/ui/combo_counter.h"
#include "game/ui/hud/low_hp_indicator.h"
#include "game/ui/results/screen_booster.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::UI::Composition;
using Orvik::UI::UIManager;

// Held by a shared pointer, because the tween and button callbacks write it while the coroutine
// sleeps. The first flag stops a second opening of the box; the other two each end one of the
// coroutine's waits.
struct Progress {
    bool opened = false;
    bool rewardTaken = false;
    bool levelStarted = false;
};

}  // namespace

void BoosterSequence::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        // These tests let Booster use the eye and the location without checks of its own. When one
        // fails, the flow still goes on through "Out".
        const auto* location = dynamic_cast<const Location*>(&graph());
        if (!location || !location->boosterBox || !location->Character() || !Eye::Instance()) {
            const ::Runtime* runtime = ::Runtime::Instance();
            engine::Log::Error(
                engine::Format("BoosterSequence: level {0} has no booster box; the picker is skipped",
                               runtime ? runtime->CurrentLevel : -1));
            _out->Fire(flow);
            return;
        }
        // The coroutine runs on after this call returns, so it takes its own copy of the flow.
        StartRoutine(Booster(this, flow.Copy()));
    });
    _out = AddFlowOutput("Out");
}

engine::Routine BoosterSequence::Booster(engine::Ref<BoosterSequence> self, engine::Flow flow) {
    ::Runtime* runtime = ::Runtime::Instance();
    UIManager& ui = *UIManager::Instance();
    Eye& eye = *Eye::Instance();
    Location& location = self->GraphAs<Location>();
    const engine::Ref<Character> hero(location.Character());
    const engine::Ref<BoosterBox> box(location.boosterBox.get());

    // Stays off through the whole sequence; the completion callback of the walk back turns it on
    // again.
    if (runtime) runtime->inputEnabled = false;
    // The hard lobby gives the camera back when Play is pressed: take it again.
    const engine::Ref<engine::Transform> proxy(eye.Proxy() ? eye.Proxy() : eye.BeginProxy());
    if (::LowHPIndicator* tint = ui.lowHpIndicator.get()) {
        tint->Hide(0.1f);
        tint->SetShouldUpdate(false);
    }
    if (Orvik::UI::ComboCounter* combo = ui.comboCounter.get()) {
        combo->Hide();
        combo->Reset();
    }
    ui.GoToComposition(Composition::GAME_ONLY_MONEY_COUNTER);
    co_await engine::NextFrame();
    if (!self || !hero || !box) co_return;

    auto progress = std::make_shared<Progress>();
    engine::Transform* body = hero->transform();
    engine::Vector3 towards = box->transform()->position() - body->position();
    // A hero standing on the box gives a vector too short to normalise into a direction, so the
    // turn is left out.
    if (engine::Magnitude(towards) > 1e-4f)
        engine::TransformTweens::RotateQuaternion(body, engine::LookRotation(engine::Normalize(towards)),
                                                  0.1f);
    engine::Animator* animator = hero->Animator();
    if (animator) {
        animator->SetFloat("SpeedWalkToArcade", self->speedAnimationWalk);
        animator->SetTrigger("WalkToArcade");
    }
    engine::Transform* point = box->CharacterPoint() ? box->CharacterPoint() : box->transform();
    const engine::Vector3 goal = point->position();
    const engine::Vector3 start = body->position();
    const float way = engine::Distance(start, goal);
    // The share of the walk still left when the box opens. With openboxPercent 0.75 this is 0.25,
    // so a walk of 8 units opens it 2 units before the goal.
    const float openAt = 1 - self->openboxPercent;
    const engine::Quaternion facing = point->rotation();
    engine::Tween walk = engine::TransformTweens::Move(body, goal, self->speedWalk);
    // Speed-based, so the number passed to Move is a speed: 8 units at 2 units per second take 4
    // seconds.
    walk.SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .OnUpdate([hero, box, progress, goal, way, openAt] {
            if (progress->opened || !hero || !box) return;
            // A walk of no length counts as finished, which also avoids dividing by zero.
            const float left = way > 0 ? engine::Distance(hero->transform()->position(), goal) / way : 0;
            if (left <= openAt) {
                box->OpenBox();
                progress->opened = true;
            }
        })
        .OnComplete([hero, box, progress, facing] {
            Character* live = hero.get();
            if (!live) return;
            if (engine::Animator* a = live->Animator()) a->CrossFade("ChestSearch", 1, 0);
            // Catches a walk that ended before any update saw the threshold reached; the flag
            // keeps this from opening the box a second time.
            if (!progress->opened && box) {
                box->OpenBox();
                progress->opened = true;
            }
            engine::TransformTweens::RotateQuaternion(live->transform(), facing, 0.3f);
        });
    engine::Tween fly, turn;
    if (engine::Transform* camera = proxy.get()) {
        engine::Transform* view = box->CameraPoint() ? box->CameraPoint() : box->transform();
        fly = engine::TransformTweens::Move(camera, view->position(), self->durationFlyCamera);
        turn = engine::TransformTweens::RotateQuaternion(camera, view->rotation(), self->durationFlyCamera);
    }
    // The walk itself is not awaited, so a long one can still be running when the picker opens.
    co_await engine::Seconds(self->delayAbilityScreen);
    if (!self || !hero) co_return;

    ui.GoToComposition(Composition::BOOSTER_MENU);
    engine::Ref<engine::Button> leave;
    uint64_t listener = 0;
    if (auto* picker = ui.GetScreen<Orvik::UI::ScreenBooster>(); picker && picker->NoThanks) {
        leave = picker->NoThanks;
        listener = leave->onClick.AddListener([progress] { progress->rewardTaken = true; });
    } else {
        engine::Log::Error("BoosterSequence: the booster picker has no leave button; it is left at once");
        // With no button to press, the wait below would never end; counting the reward as taken
        // lets the sequence go on.
        progress->rewardTaken = true;
    }
    // A plain pointer in the condition: the compiler in use destroys a capture with a destructor
    // in a co_await expression twice. The frame keeps `progress` alive meanwhile.
    const Progress* state = progress.get();
    co_await engine::Until([state] { return state->rewardTaken; });
    // Removed before the checks below, so the button loses its listener even when the sequence
    // ends here.
    if (leave) leave->onClick.RemoveListener(listener);
    if (!self || !hero) co_return;

    // A picker left early stops the walk and the flight where they are: the return starts there.
    walk.Kill();
    fly.Kill();
    turn.Kill();
    const engine::Vector3 at = hero->transform()->position();
    // Only the depth changes. From (3, 0, 7) the hero walks 6 units to (3, 0, 1), which takes 3
    // seconds with delayReturn 2, while the camera is given 2 seconds.
    const engine::Vector3 street(at.x, at.y, 1);
    eye.EndProxy(self->delayReturn, street);
    animator = hero->Animator();
    if (animator) animator->CrossFade("Idle", self->standUpTime, -1, 0.5f);
    ui.GoToComposition(Composition::GAME_ONLY_MONEY_COUNTER);
    engine::TransformTweens::Move(hero->transform(), street, self->delayReturn)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .OnComplete([hero, progress] {
            engine::AudioManager::StopAllOfSound("slotmachine_play");
            Character* live = hero.get();
            if (!live) return;
            if (engine::Animator* a = live->Animator()) a->CrossFade("Idle", 1, 0);
            live->SetForceMultiply(1);
            UIManager::Instance()->inputAllowed = true;
            if (::Runtime* rt = ::Runtime::Instance()) {
                rt->inputEnabled = true;
                rt->SetIsMuteRuntimeSound(false);
            }
            live->LoadSave();
            live->ActivateSwings();
            // Set last, so the coroutine goes on only once input, save and swings are in place.
            progress->levelStarted = true;
        });
    if (box) box->Dissolve();
    const engine::AnimationClip* idle =
        AnimatorExtention::GetAnimationClipFromAnimatorByName(animator, "Idle");
    // The cross-fade above enters "Idle" at 0.5, which leaves half the clip to play: a clip of 2
    // seconds waits 1 second before the controller is swapped.
    co_await engine::Seconds(idle ? idle->length / 2 : 0);
    if (!self || !hero) co_return;

    if (engine::Animator* a = hero->Animator()) {
        a->SetRuntimeAnimatorController(hero->characterIngameAnimator.get());
        a->Play("Idle");
    }
    co_await engine::Until([state] { return state->levelStarted; });
    if (!self) co_return;
    self->_out->Fire(flow);
}

}  // namespace Orvik::RuntimeFlow
