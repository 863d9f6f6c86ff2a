#pragma once

#include <vector>

#include "engine/assets/data_event.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/abilities/ability_stackable.h"
#include "game/combat/i_attacker.h"

namespace Orvik::RuntimeFlow {

class AbilitySpheres;
class Enemy;

// One orbiting sphere: it circles the hero in the street's plane and strikes an enemy it passes
// going straight up or down at that enemy's x, once per swing. Its trails ride with the hero.
class AbilitySpheresPrefab : public engine::Behaviour, public IAttacker {
public:
    void Reflect(engine::Fields& f) {
        f("OnDamage", OnDamage);
        f("radius", radius);
        f("FadingParticles", FadingParticles);
        f("FadingDestroy", FadingDestroy);
    }

    void Init(float damage, float positionValue, engine::Transform* follow, AbilitySpheres* data);
    void Start() override;
    void Update() override;
    // Bursts: the children are let go to live out 1.5 s where they are, the sphere goes.
    void Fade();
    engine::Transform* transform() const override { return Behaviour::transform(); }

    // (sin, cos) of a phase in turns: 0 is straight above the centre, a quarter turn is +x.
    static engine::Vector3 GetPositionOffset(float turns);

    // Raised at every strike and once at the fade; its reactions are the template's.
    engine::DataEvent<> OnDamage;
    float damage = 0;
    engine::Ref<AbilitySpheres> data;
    engine::Ref<engine::Transform> follow;
    float positionValue = 0;  // turns
    std::vector<engine::Ref<Enemy>> _affectedEnemies;
    engine::Vector3 lastPosition{0, 0, 0};
    engine::Vector3 lastTargetPosition{0, 0, 0};
    float lifetime = 0;
    float radius = 0;  // grows to the ability's flyRadius
    int side = 0;      // +1 rising, -1 otherwise
    std::vector<engine::Ref<engine::TrailRenderer>> trails;
    std::vector<engine::Ref<engine::ParticleSystem>> FadingParticles;
    std::vector<engine::Ref<engine::GameObject>> FadingDestroy;

private:
    void Strike();
    bool faded_ = false;
};

// Orbiting spheres: while shown, spheres circle a point over the hero and strike what they pass
// for the level's percent of the hero's special damage; hidden, they burst.
class AbilitySpheres : public AbilityStackable<float> {
public:
    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void Hide(Character& character) override;
    void Show(Character& character) override;
    void OnRemove(Character& character) override;
    // A fresh set with a fresh damage roll and the current level.
    void Activation(Character& character);
    engine::Transform* transform() const;

    int spheresCont = 3;
    float hitOffset = 0.04f;  // strike window: height off the centre and x off the enemy
    float flyRadius = 1.5f;
    float flyHeight = 1.5f;
    float rotationFrenquency = 3;  // turns per second
    engine::Ref<AbilitySpheresPrefab> _Prefab;
    float angleEps = 3;  // degrees off straight up or down
    engine::Ref<Character> character;
    std::vector<engine::Ref<AbilitySpheresPrefab>> spheres;
};

}  // namespace Orvik::RuntimeFlow
