#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "game/abilities/ability.h"
#include "game/abilities/superpowers/superpunch_fade.h"
#include "game/abilities/superpowers/superpunch_slowmo.h"
#include "game/combat/affector_stun.h"
#include "game/core/shake.h"
#include "game/data/bone_type.h"
#include "game/data/fx_type.h"

namespace Orvik::FX {
class FXItem;
}

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;

// The Deep Freeze superpower: the hero stands facing right in god mode without input; two cold
// rays run out along the street and freeze every enemy of the hero's side queues they pass (a
// stun, a cold tint, ice on chosen bones); then the hero claps and a wave runs out to both sides
// and shatters the frozen ones. All waits are on game time; god mode ends a little after the
// removal, on real time.
//
// The rays and clap waves may outlive this copy, which removes itself at the end: they share the
// launch (its settings and the frozen enemies) rather than the copy.
class AbilityDeepFreeze : public Ability {
public:
    AbilityDeepFreeze() { abilityID = Orvik::Data::AbilityData::ItemID::DEEP_FREEZE; }

    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void OnRemove(Character& character) override;

    // One frozen enemy of this launch and the ice effects on its bones.
    struct Frozen {
        engine::Ref<Enemy> enemy;
        std::vector<engine::Ref<Orvik::FX::FXItem>> ice;
        bool shattered = false;
    };
    // The frozen enemies of one launch, keyed by enemy; shared with the routines that outlive it.
    struct IceOnEnemies {
        std::vector<Frozen> entries;
        // The entry of that enemy, or null; a destroyed enemy matches no entry.
        Frozen* Find(const Enemy* enemy);
        // Clap waves still running; the last one to end lets go of what no wave shattered.
        int wavesRunning = 0;
    };

    engine::Vector3 _coldRayOffset{0, 0, 0};
    Orvik::FX::FXType _coldRayFx = Orvik::FX::FXType::None;
    engine::Ref<Orvik::FX::FXItem> _coldRayFxLeftInst, _coldRayFxRightInst;
    Orvik::FX::FXType _deepFreezeEndClapFx = Orvik::FX::FXType::None;
    Orvik::FX::FXType _iceOnEnemiesFx = Orvik::FX::FXType::None;
    Orvik::FX::FXType _enemyDestructionFx = Orvik::FX::FXType::None;
    std::vector<BoneType> bonesToFreeze;
    float _frozenSaturation = 0.2f;
    float _frozenModR = -0.31f, _frozenModG = 0, _frozenModB = 0.31f;
    float _coldTintChangeTime = 1;  // seconds, both ways
    bool useFrozenSaturation = true;
    float _targetBlinkBlend = 0.8f;
    float _blinkTweenTime = 0.25f;  // seconds, both ways
    engine::Color _color1 = engine::Color::white;
    engine::Color _color2 = engine::Color::cyan;
    float _blinkingSpeed = 16;
    bool useBlinking = false;
    std::string _freezeEnemiesStartAnimationName = "DeepFreezeStart";
    std::string _freezeEnemiesLoopAnimationName = "DeepFreezeLoop";
    std::string _clapAnimationName = "DeepFreezeClap";
    float _timeBeforeFreezeRayVfx = 0.5f;
    float _freezeLoopAnimTime = 2;
    float _clapAnimTime = 1;
    float _clapWaveTime = 0.33f;
    engine::Ref<AffectorStun> _affector;
    float _effectDistance = 20;       // world units on each side
    float _coldRayEffectSpeed = 20;   // units per second
    float _clapWaveEffectSpeed = 20;  // units per second
    float _clapWaveDamageMultiplier = 5;
    float _physicForce = 100;
    SuperpunchFade superpunchFade;
    SuperpunchSlowmo superpunchSlowmo;
    Shake shake;
    float _postTimeGodeModeOff = 0.2f;  // seconds of real time
    engine::Ref<Character> _character;
    engine::Ref<Orvik::FX::FXItem> _clapWaveFxInst;
    std::shared_ptr<IceOnEnemies> _iceOnEnemies;

    // Seconds after which a frozen enemy that survived the clap gets up.
    static constexpr float kGetUpDelay = 3;

private:
    // The settings and the frozen enemies, for the routines that run on after the removal.
    struct Launch {
        std::shared_ptr<AbilityDeepFreeze> settings;
        std::shared_ptr<IceOnEnemies> ice;
        engine::Ref<Character> hero;
    };

    engine::Routine LaunchRoutine(engine::Ref<AbilityDeepFreeze> self);
    void StartFreezeRayVfx();
    void PlayClapAnim();
    void StartClapVfx();
    void OnEnd();
    Launch MakeLaunch();

    // This launch's settings, copied once for the routines.
    std::shared_ptr<AbilityDeepFreeze> _settings;

    static engine::Routine FreezeEnemies(Launch launch, engine::Vector3 origin, engine::Vector3 direction);
    static engine::Routine DamageEnemies(Launch launch, engine::Vector3 origin, engine::Vector3 direction);
    static void Freeze(const AbilityDeepFreeze& settings, IceOnEnemies& ice, Enemy& enemy);
    static void Shatter(const AbilityDeepFreeze& settings, Character& hero, Frozen& frozen, float damage,
                        int side);
    // The tint and the blinking back, the ice back to the pool.
    static void Thaw(const AbilityDeepFreeze& settings, Frozen& frozen);
    // What no wave shattered (it left the queues first): its ice back and its tint undone.
    static void ThawTheRest(const AbilityDeepFreeze& settings, IceOnEnemies& ice);
    // Tweens the cold tint from `from` to `to` (0 plain, 1 frozen) on every renderer of the body.
    static void Tint(const AbilityDeepFreeze& settings, Enemy& enemy, float from, float to);
};

}  // namespace Orvik::RuntimeFlow
