/*
 * Runs the shield as a cycle that UpdateAbility steps: Appear fades the bubble in, Work scales it
 * along a curve until it bursts into waves, and Recharge waits with the bubble hidden. One timer
 * serves all three states and restarts from 0 at each change. ModifyDamage reads the state to
 * decide whether a hit counts, and the add, a level-up, Hide and the level's end step in through
 * ActiveSheld.
 */
#include "game/abilities/shields/ability_shield.h"

#include <algorithm>

#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/data/db.h"
#include "game/data/parametr.h"
#include "game/data/table_damage.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

namespace {

// The game's frame time; the engine's without a game state (a scene of its own).
float FrameTime() {
    Runtime* runtime = Runtime::Instance();
    return runtime ? runtime->DeltaTime() : static_cast<float>(engine::Time::deltaTime());
}

// Bubble, burst and waves are placed under the hero's parent, so they do not turn or scale with
// the hero.
engine::Transform* ParentOf(Character& hero) {
    return hero.transform()->parent();
}

}  // namespace

void AbilityShield::Reflect(engine::Fields& f) {
    AbilityStackable<float>::Reflect(f);
    f("_duration", _duration);
    f("appearDuration", appearDuration);
    f("_shield", _shield);
    f("shieldOffset", shieldOffset);
    f("waves", waves);
    f("damagePercent", damagePercent);
    f("scaleCurve", scaleCurve);
    f("finalScale", finalScale);
    // The bubble is made at the add and the burst fires every template: neither may be missing.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!_shield) ctx->FailAt("_shield", "the shield needs its bubble template");
            if (waves.empty()) ctx->FailAt("waves", "the shield needs at least one wave template");
            for (size_t i = 0; i < waves.size(); ++i)
                if (!waves[i]) ctx->FailAt("waves[" + std::to_string(i) + "]", "a wave template is missing");
        });
}

void AbilityShield::OnAdd(Character& hero, bool playAddFx) {
    AbilityStackable<float>::OnAdd(hero, playAddFx);
    character = &hero;
    if (engine::MeshRenderer* bubbleTemplate = _shield.get()) {
        // From here on `_shield` is this hero's own bubble and no longer the template, so later
        // scale changes and the destroy in OnRemove touch only the copy.
        _shield = engine::Instantiate(bubbleTemplate, ParentOf(hero));
        startScale = _shield->transform()->localScale();
        _shield->transform()->SetPosition(hero.transform()->position() + shieldOffset);
    }
    ActiveSheld(true);
}

// Restarts the timer either way, but sets the state only when switching on. A caller that switches
// off to begin a recharge has to set State::Recharge itself.
void AbilityShield::ActiveSheld(bool active) {
    _timer = 0;
    if (active) {
        // The threshold begins at the end from which Appear runs it down to 0.
        SetClip(kClipGone);
        _state = State::Appear;
    }
    if (engine::MeshRenderer* bubble = _shield.get()) bubble->gameObject()->SetActive(active);
}

void AbilityShield::SetClip(float value) {
    if (engine::MeshRenderer* bubble = _shield.get()) bubble->material()->SetFloat(ClipThresholdKey, value);
}

void AbilityShield::SetScale(engine::Vector3 scale) {
    if (engine::MeshRenderer* bubble = _shield.get()) bubble->transform()->SetLocalScale(scale);
}

void AbilityShield::Explode() {
    Character* hero = character.get();
    engine::MeshRenderer* bubble = _shield.get();
    if (!hero || !bubble) return;
    Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::ShieldExplosion, bubble->transform()->position(),
                                        engine::QuaternionIdentity, ParentOf(*hero));
}

void AbilityShield::UpdateAbility(Character& hero) {
    // The bubble is no child of the hero and has to be moved every frame. This comes before the
    // wave test so that it also follows between waves.
    if (engine::MeshRenderer* bubble = _shield.get())
        bubble->transform()->SetPosition(hero.transform()->position() + shieldOffset);
    if (!Runtime::IsPolygon()) {
        Location* location = hero.GetLocation();
        // Between waves the state and its timer hold.
        if (!location || !location->IsWaveActive()) return;
    }
    switch (_state) {
        case State::Appear:
            // The limit is tested before this frame's time is added, so the state changes one
            // frame after the timer has passed it.
            if (_timer > appearDuration) {
                _timer = 0;
                _state = State::Work;
            } else {
                _timer += FrameTime();
                // An `appearDuration` of 0 would divide by zero; the ratio 1 brings the threshold
                // to 0 at once.
                SetClip(engine::Lerp(kClipGone, 0.0f, appearDuration > 0 ? _timer / appearDuration : 1));
            }
            break;
        case State::Work:
            if (_timer > _duration) {
                SetScale(finalScale);
                Explode();
                LaunchWaves();
                ActiveSheld(false);
                _state = State::Recharge;
            } else {
                const float t = std::clamp(_duration > 0 ? _timer / _duration : 1, 0.0f, 1.0f);
                // With a `_duration` of 4 and the timer at 1, the curve is read at 0.25 and its
                // value blends the two scales.
                currentScale = engine::Lerp(startScale, finalScale, scaleCurve.Evaluate(t));
                SetScale(currentScale);
                _timer += FrameTime();
            }
            break;
        case State::Recharge:
            // The level's value is the recharge time in seconds.
            if (_timer > CurrentLevelData()) {
                // After a burst the bubble still has its final scale, so it is set back before
                // ActiveSheld shows it again.
                SetScale(startScale);
                ActiveSheld(true);
            } else {
                _timer += FrameTime();
            }
            break;
    }
}

void AbilityShield::ModifyDamage(Parametr& damage, IAttacker*) {
    // Appear counts as well as Work, so hits are changed from the moment of the add, and also
    // between waves while the state is held.
    if (_state != State::Recharge) damage.Change(0);
}

void AbilityShield::Hide(Character&) {
    // During a recharge there is no bubble to burst, and going on would restart the recharge
    // timer.
    if (_state == State::Recharge) return;
    // Unlike the end of Work, this burst launches no waves; the recharge that follows runs its
    // full time.
    Explode();
    ActiveSheld(false);
    _state = State::Recharge;
    SetScale(startScale);
}

void AbilityShield::EndLevel(Character&) {
    if (_state != State::Recharge) {
        SetScale(finalScale);
        Explode();
    }
    ActiveSheld(false);
}

bool AbilityShield::StackAbility(Character& hero, Ability& other, bool playAddFX) {
    if (!AbilityStackable<float>::StackAbility(hero, other, playAddFX)) return false;
    // A successful level-up cuts a running recharge short and starts the cycle again at Appear.
    ActiveSheld(true);
    return true;
}

void AbilityShield::OnRemove(Character& hero) {
    AbilityStackable<float>::OnRemove(hero);
    if (engine::MeshRenderer* bubble = _shield.get()) engine::Destroy(bubble->gameObject());
    // Cleared so that the null tests in the other methods find no bubble after the removal.
    _shield = nullptr;
}

void AbilityShield::LaunchWaves() {
    Character* hero = character.get();
    if (!hero) return;
    // Read at the moment of the burst, so the waves follow the attack the hero is on then, and all
    // of them share the one figure.
    const float damage =
        Orvik::Data::DB::Instance()->damage()->GetSpecialDamage(hero->CurrentAttackId(), *hero);
    const engine::Vector3 position = hero->transform()->position();
    for (size_t i = 0; i < waves.size(); ++i) {
        AbilityShieldWave* waveTemplate = waves[i].get();
        if (!waveTemplate) continue;
        engine::GameObject* made = Pool::Instance()->Get(waveTemplate->gameObject(), ParentOf(*hero),
                                                         position, engine::QuaternionIdentity);
        if (auto* wave = made ? made->GetComponent<AbilityShieldWave>() : nullptr) {
            wave->character = hero;
            // With a special damage of 40 and a `damagePercent` of 50 each wave gets 20. Only the
            // first template gets (1, 0); any further ones share the opposite direction.
            wave->Init(damage * damagePercent / 100,
                       i == 0 ? engine::Vector2Int(1, 0) : engine::Vector2Int(-1, 0));
        }
    }
}

}  // namespace Orvik::RuntimeFlow
