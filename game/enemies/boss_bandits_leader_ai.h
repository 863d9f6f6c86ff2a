#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "game/combat/fx_item.h"
#include "game/core/shake.h"
#include "game/data/fx_type.h"
#include "game/enemies/ai.h"
#include "game/enemies/thug_aim.h"

namespace Orvik::RuntimeFlow {

// The bandits' leader: walks up to the hero and plays its attacks in turn, each a wind-up and a
// strike with hits at set moments, its own effects, an optional area telegraph with a
// toss-forbidden range, an optional shake and its own cooldown. Its states are objects: a new
// state's entry runs before the old one's exit.
class Boss_BanditsLeader_AI : public AI {
public:
    struct FXPlay {
        Orvik::FX::FXType type = Orvik::FX::FXType::None;
        engine::Ref<engine::Transform> root;
        engine::Vector3 positionOffset{0, 0, 0};
        float normalizedTime = 0;  // of the strike
        float lifetime = 1;        // seconds before it goes back to the pool
        engine::Ref<Orvik::FX::FXItem> instance;
        void Reflect(engine::Fields& f) {
            f("type", type);
            f("root", root);
            f("positionOffset", positionOffset);
            f("normalizedTime", normalizedTime);
            f("lifetime", lifetime);
        }
    };

    struct Attack {
        float attackDistance = 0;
        std::string attackStateName = "Punch0";
        std::string chargeStateName = "ChargePunch0";
        float chargeDuration = 1;
        float attackDuration = 1;
        float damageMul = 1;
        std::vector<float> damageOffsets;  // fractions of the strike, ascending
        std::vector<bool> damageFlags;     // which hits were dealt; sized at set-up
        std::vector<FXPlay> effects;
        float cooldown = 1;
        bool hasArea = false;
        bool doShake = false;
        Shake shake;
        void Reflect(engine::Fields& f) {
            f("attackDistance", attackDistance);
            f("attackStateName", attackStateName);
            f("chargeStateName", chargeStateName);
            f("chargeDuration", chargeDuration);
            f("attackDuration", attackDuration);
            f("damageMul", damageMul);
            f("damageOffsets", damageOffsets);
            f("effects", effects);
            f("cooldown", cooldown);
            f("hasArea", hasArea);
            f("doShake", doShake);
            f("shake", shake);
        }
    };

    class StateBase {
    public:
        explicit StateBase(Boss_BanditsLeader_AI* owner) : data(owner) {}
        virtual ~StateBase() = default;
        virtual void Behaviour() {}
        // The slot takes the new state, then this one's exit runs and it counts as left.
        virtual void ChangeState(std::unique_ptr<StateBase>& slot, std::unique_ptr<StateBase> next);
        virtual void OnDisable() {}
        virtual void OnDeath() {}
        engine::Transform* transform() const { return data->transform(); }

        Boss_BanditsLeader_AI* data;
        bool destroyed = false;
        float timer = 0;
    };
    class FindTarget_State;
    class Move_State;
    class Charge_State;
    class Attack_State;
    class Cooldown_State;
    class Wait_State;

    enum class HapticTypes : int {
        Selection,
        Success,
        Warning,
        Failure,
        LightImpact,
        MediumImpact,
        HeavyImpact
    };

    static constexpr float ZScaleDivider = 3;

    void Reflect(engine::Fields& f);

    State state() const { return _state; }
    void SetState(State value) { ChangeState(value); }

    void OnSetup() override;
    void OnDeath() override;
    void OnActiveRagdoll() override;
    void OnDeactiveRagdoll() override;
    void OnFly() override;
    std::string TemplateFault() const override;

    // Ignored when the state value is already `newState`.
    void ChangeState(State newState);
    void RemoveToss();
    // Every effect still out goes back to the pool once.
    void DestroySwing();
    void PlayHaptics() {}

    StateBase* CurrentState() const { return currentState.get(); }

    std::vector<Attack> attacks;
    HapticTypes hapticsType = HapticTypes::MediumImpact;
    engine::Ref<ThugAim> aim;
    std::function<void()> onDeath;
    std::unique_ptr<StateBase> currentState;
    // The state just left, kept to the next frame.
    std::unique_ptr<StateBase> retired;
    int currentAttack = 0;
    // Effects started and not yet back in the pool.
    std::vector<engine::Ref<Orvik::FX::FXItem>> swingsFX;
    engine::RoutineHandle hpBarTreck;
    engine::Ref<engine::Transform> leftForearm;
    std::vector<std::string> HitSounds{"bat_whoosh_1", "bat_whoosh_2"};

protected:
    void Update() override;

private:
    // The state object of that value, entered now; null for a value without one.
    std::unique_ptr<StateBase> MakeState(State value);
    // Enters the state even when the value already is `value` (a value set behind the object's back).
    void EnterState(State value);
    void StopHPBar();
    // Starts the effect and sends it back after its lifetime unless DestroySwing took it first.
    Orvik::FX::FXItem* PlaySwing(const FXPlay& play);
    // The leader's exit of a state that is still in place (ragdoll, flight, death): once only.
    void LeaveCurrentState();
    // A ragdoll or a tornado: telegraph, range and effects gone, the state's exit run.
    void CutShort();
};

}  // namespace Orvik::RuntimeFlow
