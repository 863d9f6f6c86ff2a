#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/combat/affector.h"
#include "game/combat/i_attacker.h"
#include "game/core/utility/i_pool_object.h"

namespace Orvik::RuntimeFlow {

class Character;

// A figure of the hero left where he dashed from: it waits up to `lifetime` seconds, and the
// first enemy of the hero's side queues within affectDistance along x is slowed, hit once, and the
// clone is gone.
class AbilityDefensiveCloneClone : public engine::Behaviour, public IPoolObject, public IAttacker {
public:
    void Reflect(engine::Fields& f);

    // The clone starts waiting for `character`'s enemies (the current location's hero when null).
    void Show(Character* character = nullptr);
    void Update() override;

    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    engine::Transform* transform() const override { return Behaviour::transform(); }
    void ReturnToPool() override;

    bool InPool() const { return inPool; }

    engine::Ref<Affector> affector;
    float affectDistance = 1.5f;  // along x
    engine::Ref<Character> character;
    bool hit = false;
    float distance = 0;
    float lifetime = 3;  // seconds
    float passedLifetime = 0;
    float damage = 0;
    bool inPool = false;

private:
    engine::Ref<engine::GameObject> _template;
};

}  // namespace Orvik::RuntimeFlow
