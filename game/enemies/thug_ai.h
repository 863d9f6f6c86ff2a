#pragma once

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/data/fx_type.h"
#include "game/enemies/ai.h"
#include "game/enemies/thug_aim.h"

namespace Orvik::RuntimeFlow {

// The hammer thug: walks up, waits out its first-attack delay once, winds up behind a ground
// telegraph, strikes once at a set moment of the strike, cools down and starts over. The backdash
// tutorial drives one through waitForAttack, NormalizedTime, OnAttackEnd and the telegraph.
class ThugAI : public AI {
public:
    void Reflect(engine::Fields& f);

    // The wind-up's progress: 0 at its start, above 1 once complete; meaningful in Charge only.
    float NormalizedTime() const { return _timer / _durationCharger; }

    // Hides the telegraph and lifts the toss-forbidden range; the platform spot stays held.
    void OnDeath() override;
    // The base's release of spot and jump, then the range lifted; the telegraph stays shown.
    void OnActiveRagdoll() override;
    std::string TemplateFault() const override;

    float _distanceAttack = 1;
    float _durationCharger = 0.2f;
    float _durationAttack = 0.2f;
    float _normalizeDamage = 0.5f;
    float _animateVelocity = 1;
    bool _isAttackDone = false;
    Orvik::FX::FXType _hit = Orvik::FX::FXType::None;
    engine::Vector3 _hitOffset{0, 0, 0};
    engine::Ref<ThugAim> _aim;
    // Raised once per strike, on the frame its timer passes _durationAttack.
    engine::Event<> OnAttackEnd;
    // While set the thug holds at the end of its wind-up, its animator frozen.
    bool waitForAttack = false;

protected:
    void Update() override;

private:
    // False when the frame ends without the spacing step.
    bool Step() override;
    void StartWindUp();
    void LandHit();
};

}  // namespace Orvik::RuntimeFlow
