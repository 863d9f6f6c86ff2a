#pragma once

#include <array>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/geometry.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/abilities/i_ability_level_end.h"
#include "game/combat/fx_item.h"
#include "game/combat/i_attacker.h"
#include "game/core/utility/i_pool_object.h"
#include "game/data/fx_type.h"

namespace Orvik::RuntimeFlow {

class Enemy;

// One level of the lights of magic.
struct LightsOfMagicLevel {
    float chance = 0;             // percent that a hit makes lights
    float damageMultiplier = 0;   // × the special damage of the plain punch: one light's damage
    float speedToEnemy = 0;       // units per second
    float maxEffectDistance = 0;  // reach from the hero
    int maxLightsCount = 0;       // lights in a full set
    int lightsCountCreatedByAttack = 0;

    void Reflect(engine::Fields& f) {
        f("chance", chance);
        f("damageMultiplier", damageMultiplier);
        f("speedToEnemy", speedToEnemy);
        f("maxEffectDistance", maxEffectDistance);
        f("maxLightsCount", maxLightsCount);
        f("lightsCountCreatedByAttack", lightsCountCreatedByAttack);
    }
};

// A pooled magic light: it waits on an arc over the hero's head until its set is full, then turns
// into a projectile and flies at one of the nearest enemies, or off the screen on its side.
class AbilityLightsOfMagicLight : public engine::Behaviour, public IAttacker, public IPoolObject {
public:
    enum class State : int { MovingToHead = 0, Idle = 1, MovingToEnemy = 2, None = 777 };
    ENGINE_ENUM_NAMES_FRIEND(State, MovingToHead, Idle, MovingToEnemy, None)
    // The numbers of Left, Right and Top are the indices of those camera frustum planes.
    enum class Side : int { Left = 0, Right = 1, Top = 3, None = 777 };
    ENGINE_ENUM_NAMES_FRIEND(Side, Left, Right, Top, None)

    void Reflect(engine::Fields& f);

    // The two looks made the first time, both off.
    void Init();
    void SetLightForm();
    void SetProjectileForm();
    void OnEnemyReached(engine::Transform* point);
    void Update() override;

    engine::Transform* transform() const override { return Behaviour::transform(); }
    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    void ReturnToPool() override;

    // A fade-in of the particles over the first `fade` of their run.
    static void AddColorOverLifeTimeFade(engine::ParticleSystem& ps, float fade);

    float _fireDelay = 0;
    float _lightFadeIn = 0.33f;
    engine::Vector3 _lightOffset{0, 0, 0};
    float _bouncePower = 1;
    float _bounceElasticity = 1;
    int _bounceVibrato = 10;
    float _bounceDuration = 1;
    float _lightScale = 2;
    State _state = State::MovingToHead;
    Side _side = Side::Left;
    float _damage = 0;
    float _speedToEnemy = 0;
    float _maxEffectDistance = 0;
    bool _readyToFire = false;
    engine::Ref<Enemy> _target;
    std::array<engine::Plane, 6> _planes{};
    engine::Ref<Orvik::FX::FXItem> _fxLight;
    engine::Ref<Orvik::FX::FXItem> _fxProjectile;
    float _timer = 0;
    bool _projectile = false;
    Orvik::FX::FXType lightFx = Orvik::FX::FXType::LightsOfMagic_Light;
    Orvik::FX::FXType projectileFx = Orvik::FX::FXType::LightsOfMagic_Projectile;
    Orvik::FX::FXType punchFx = Orvik::FX::FXType::LightsOfMagic_Punch;
    bool _inited = false;
    bool _noEnemies = false;
    engine::Vector3 _gPos{0, 0, 0};
    // Whose queues it picks its target from.
    engine::Ref<Character> _hero;

private:
    void Fire();
    void FlyOffScreen(Character& hero);
    void PlayPunch(engine::Vector3 position);
    static void SetLook(Orvik::FX::FXItem* item, bool on);

    engine::Ref<engine::GameObject> _template;
    engine::Tween flight_;
};

// Lights of magic: hits may make lights that gather on an arc over the hero's head; a full set
// flies at the enemies nearest to the hero.
class AbilityLightsOfMagic : public AbilityStackable<LightsOfMagicLevel>,
                             public IAbilityInfluenceAttack,
                             public IAbilityLevelEnd {
public:
    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void Influnce(Character& character, Enemy& enemy, float damage) override;
    void Hide(Character& character) override;
    void Show(Character& character) override;
    void EndLevel(Character& character) override;

    // The side of the k-th light (from 1) of a set of `count`.
    static AbilityLightsOfMagicLight::Side SideOf(int k, int count);
    // Its angle on the arc, in degrees; a set of one sits at the middle of the arc.
    float AngleOf(int k, int count) const;

    engine::Ref<AbilityLightsOfMagicLight> _lightPfb;
    float _lightPlacementRadius = 0;
    engine::Vector3 _lightsPlacementOffset{0, 0, 0};
    float _fullAngle = 120;   // degrees spanned by a full set
    float _angleOffset = 30;  // degrees: the last light's place
    float _bouncePower = 1;
    float _bounceElasticity = 1;
    int _bounceVibrato = 10;
    float _bounceDuration = 1;
    float _lightScale = 2;
    std::vector<engine::Ref<AbilityLightsOfMagicLight>> _lights;
    std::vector<engine::Ref<AbilityLightsOfMagicLight>> _completedLights;

private:
    void SpawnLight(Character& character, Enemy& enemy);
};

}  // namespace Orvik::RuntimeFlow
