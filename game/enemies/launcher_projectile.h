#pragma once

#include <memory>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/combat/i_attacker.h"
#include "game/combat/i_target.h"
#include "game/core/utility/i_pool_object.h"
#include "game/flow/world.h"

class WarningCircleTracker;

namespace Orvik::RuntimeFlow {

class Character;

// What the grenade and the rocket share: a pooled marker on the street that warns twice, lands
// and blasts the hero alone, on the hero's own span only. While in play it is a danger zone (its
// root's x scale wide) and a range where the hero may not throw props; a passed wave takes its
// damage away.
class LauncherProjectile : public engine::Behaviour, public IAttacker, public IPoolObject {
public:
    void Reflect(engine::Fields& f);

    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    engine::Transform* transform() const override { return Behaviour::transform(); }
    // Out of the zones, its routine stopped, deaf to waves, back in the pool.
    void ReturnToPool() override;

    // The handler of WidgetWave::OnWavePassed.
    virtual void OnWawePassed() { _damage = 0; }

    float _firstNotificationTime = 1;  // seconds
    std::vector<engine::Ref<engine::GameObject>> _firstNotification;
    float _secondNotificationTime = 0.2f;  // seconds
    std::vector<engine::Ref<engine::GameObject>> _secondNotification;
    float _fxDuration = 0.3f;  // seconds from the landing effect to the blast
    float _explosionRadius = 2;
    float _damage = 0;
    engine::Ref<ITarget> _owner;
    // The hero and street of the thrower's level, taken when it is put in play.
    engine::Ref<Character> hero;
    engine::Ref<::World> world;

protected:
    // Takes the thrower's level: its hero and street.
    void TakeLevel(ITarget* owner);
    // Its tracker (made on first use) in the scene's zones, and listening to passed waves.
    void EnterPlay();
    void SetTossRange(float halfWidth);
    void ShowFirstWarning();
    void ShowSecondWarning();
    // The span under x; none without a street or exactly on a span's left bound.
    std::shared_ptr<::World::VerticalDomain> DomainAt(float x) const;
    // The point on the span under the marker (height 0 without a span).
    engine::Vector3 LandingPoint(const std::shared_ptr<::World::VerticalDomain>& domain) const;
    // Raises a warning root to the height of the span under it, street level without a span.
    void RaiseToSpan(engine::Transform& root) const;
    // The blast at the landing point: effect, range lifted, sound, and the hit of a hero within
    // the radius on the landing span (a landing without a span hits nobody). `hitWithoutDamage`:
    // the hit is dealt also once a passed wave took the damage away.
    void Blast(engine::Vector3 landing, const std::shared_ptr<::World::VerticalDomain>& domain,
               bool hitWithoutDamage);

private:
    engine::Ref<engine::GameObject> _template;
    engine::Ref<WarningCircleTracker> tracker_;
    engine::Subscription wavePassed_;
};

}  // namespace Orvik::RuntimeFlow
