#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "game/enemies/ai.h"
#include "game/enemies/line_aim.h"

namespace Orvik::RuntimeFlow {

// The ninja with a chain: once within its distance of the hero it plays through its list of
// attacks, each behind a line telegraph of that attack's reach laid before its wind-up, then cools
// down and starts over. It walks by itself (no border waits, no platform jumps).
class NinjaArmedAI : public AI {
public:
    struct Attack {
        // The animator state of the strike.
        std::string name;
        float distanceDamage = 1;
        float durationCharger = 0.5f;
        float durationAttack = 0.5f;
        float normalizeDamage = 0;
        void Reflect(engine::Fields& f) {
            f("name", name);
            f("distanceDamage", distanceDamage);
            f("durationCharger", durationCharger);
            f("durationAttack", durationAttack);
            f("normalizeDamage", normalizeDamage);
        }
    };

    void Reflect(engine::Fields& f);

    // The attack in progress; the index is clamped to the list.
    const Attack& CurrentAttack() const;
    // A new line telegraph for the current attack at the ninja's pose, the last one destroyed.
    void Aim();
    void ChainActive(bool active);
    // The same for clip events, which pass text: "true" shows the chain, anything else hides it.
    void ChainActiveText(const std::string& active) { ChainActive(active == "true"); }
    // Telegraph destroyed, swing, trails and chain off, range lifted; the base's does not run.
    void OnDeath() override;
    void OnActiveRagdoll() override { OnDeath(); }
    void OnFly() override { OnDeath(); }
    std::string TemplateFault() const override;

    engine::Ref<engine::GameObject> _aimTemplate;
    float _distanceAttack = 1;
    std::vector<Attack> _attacks;
    float _animateVelocity = 1;
    bool _isAttackDone = false;
    int _currentAttackIndex = 0;
    std::vector<engine::Ref<engine::Renderer>> _chains;
    engine::Ref<engine::GameObject> swingFX;
    std::vector<engine::Ref<engine::GameObject>> trails;
    engine::Ref<LineAim> _currentAim;

protected:
    void Update() override;

private:
    // False when the frame ends without the spacing step.
    bool Step() override;
    // Aim, with the toss-forbidden range of the attack's reach on both sides.
    void AimWithRange();
    void SetTrails(bool active);
    void SetSwing(bool active);
};

}  // namespace Orvik::RuntimeFlow
