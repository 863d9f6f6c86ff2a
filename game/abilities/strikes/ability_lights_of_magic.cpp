/*
 * Turns hits into sets of homing lights. A hit that passes the chance roll spawns lights from the
 * pool and places them on an arc around the hero; the light that fills the set marks the whole set
 * ready and empties the gathering list for the next one. From then on each light runs on its own:
 * its Update changes it to a projectile, waits out the delay and fires, and a tween carries it to
 * an enemy or off the screen. The end of the flight plays the punch effect and returns the light
 * to the pool.
 */
#include "game/abilities/strikes/ability_lights_of_magic.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/field_context.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/abilities/strikes/strike_steps.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/core/utility/pool.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::FX::FXItem;
using Orvik::FX::FXPool;
using Orvik::FX::FXType;

// A light picks at random among this many nearest enemies, so the lights of one set can strike
// different targets.
constexpr int kCandidates = 3;
constexpr float kPastTheEdge = 10;  // units beyond the frustum plane an off-screen flight ends

}  // namespace

// --- the light ------------------------------------------------------------------------------------

void AbilityLightsOfMagicLight::Reflect(engine::Fields& f) {
    f("_fireDelay", _fireDelay);
    f("_lightFadeIn", _lightFadeIn);
    f("lightFx", lightFx);
    f("projectileFx", projectileFx);
    f("punchFx", punchFx);
}

void AbilityLightsOfMagicLight::SetLook(FXItem* item, bool on) {
    if (!item) return;
    item->gameObject()->SetActive(on);
    if (on) item->Play();
}

// The effects are made once and stay with the light through its trips to the pool, as ReturnToPool
// leaves _inited set. Switching both off happens on each call, because a reused light comes back
// in whichever look it last had.
void AbilityLightsOfMagicLight::Init() {
    if (!_inited) {
        _inited = true;
        if (FXPool* pool = FXPool::Instance()) {
            _fxLight = pool->Play(lightFx, transform());
            _fxProjectile = pool->Play(projectileFx, transform());
        }
    }
    SetLook(_fxLight.get(), false);
    SetLook(_fxProjectile.get(), false);
}

// Needs Init first, for the effects, and the scale and bounce settings, which SpawnLight copies in
// before it calls this.
void AbilityLightsOfMagicLight::SetLightForm() {
    _projectile = false;
    SetLook(_fxLight.get(), true);
    SetLook(_fxProjectile.get(), false);
    FXItem* look = _fxLight.get();
    if (!look) return;
    for (engine::ParticleSystem* ps :
         look->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(false)) {
        engine::Transform* t = ps->transform();
        // The base scale is set before the punch, which swings around it.
        t->SetLocalScale(engine::Vector3One * _lightScale);
        engine::TransformTweens::PunchScale(t, engine::Vector3One * _bouncePower, _bounceDuration,
                                            _bounceVibrato, _bounceElasticity);
        AddColorOverLifeTimeFade(*ps, _lightFadeIn);
    }
}

void AbilityLightsOfMagicLight::SetProjectileForm() {
    _projectile = true;
    SetLook(_fxLight.get(), false);
    SetLook(_fxProjectile.get(), true);
}

// Fades in one of two ways: a system with colour over lifetime gets its alpha keys rewritten for a
// while, and another has its start colour's alpha tweened up from zero.
void AbilityLightsOfMagicLight::AddColorOverLifeTimeFade(engine::ParticleSystem& ps, float fade) {
    const float duration = ps.main().duration;
    engine::Ref<engine::ParticleSystem> system = &ps;
    if (ps.colorOverLifetime().enabled) {
        engine::Gradient gradient = ps.colorOverLifetime().color.gradient();
        const std::vector<engine::GradientAlphaKey> saved = gradient.alphaKeys();
        if (saved.empty()) return;
        std::vector<engine::GradientAlphaKey> keys;
        // The first alpha is moved to `fade` and a zero takes its old place: keys of alpha 1 at 0
        // and 0 at 1 with a fade of 0.33 become 0 at 0, 1 at 0.33 and 0 at 1.
        keys.push_back({0, saved.front().time});
        keys.push_back({saved.front().alpha, fade});
        keys.insert(keys.end(), saved.begin() + 1, saved.end());
        const std::vector<engine::GradientColorKey> colors = gradient.colorKeys();
        gradient.SetKeys(colors, keys);
        ps.colorOverLifetime().color.SetGradient(gradient);
        // The saved keys come back a little after the fade ends: a fade of 0.33 on a 2 s system
        // restores them after 0.86 s. The reference is checked then, as the system may be gone.
        engine::Tweens::DelayedCall((fade + 0.1f) * duration,
                                    [system, colors, saved] {
                                        if (engine::ParticleSystem* live = system.get()) {
                                            engine::Gradient back =
                                                live->colorOverLifetime().color.gradient();
                                            back.SetKeys(colors, saved);
                                            live->colorOverLifetime().color.SetGradient(back);
                                        }
                                    },
                                    &ps);
        return;
    }
    const float alpha = ps.main().startColor.color().a;
    // Shared, because the getter and the setter must work on the same value after this function
    // has returned.
    auto v = std::make_shared<float>(0.0f);
    engine::Tweens::To([v] { return *v; },
                       [v, system, alpha](float x) {
                           *v = x;
                           engine::ParticleSystem* live = system.get();
                           if (!live) return;
                           engine::Color c = live->main().startColor.color();
                           // The tween runs from 0 to 1 and scales the alpha read at the start:
                           // halfway, an alpha of 0.8 shows as 0.4.
                           c.a = x * alpha;
                           live->main().startColor.SetColor(c);
                       },
                       1.0f, duration * fade, &ps);
}

void AbilityLightsOfMagicLight::Update() {
    if (_state != State::Idle || !_readyToFire) return;
    if (!_projectile) SetProjectileForm();
    // The timer is compared before it grows, so a delay of 0 fires on the first ready frame; a
    // delay of 0.5 with frames of 0.25 s fires on the third.
    if (_timer >= _fireDelay) Fire();
    _timer += StrikeSteps::DeltaTime();
}

void AbilityLightsOfMagicLight::Fire() {
    // Leaving Idle first keeps Update from firing the same light again.
    _state = State::MovingToEnemy;
    Character* hero = _hero.get();
    if (!hero) return;
    struct Candidate {
        Enemy* enemy;
        float distance;
    };
    std::vector<Candidate> candidates;
    for (const auto& layer : hero->Layers())
        if (layer)
            for (const auto& ref : layer->enemies)
                if (Enemy* enemy = ref.get()) {
                    const float d = enemy->DistanceTo(static_cast<ITarget*>(hero));
                    // The reach is strict: an enemy at exactly _maxEffectDistance is left out.
                    if (d < _maxEffectDistance) candidates.push_back({enemy, d});
                }
    if (candidates.empty()) {
        FlyOffScreen(*hero);
        return;
    }
    // Enemies at equal distance keep their queue order, which decides who makes the cut below.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    if (candidates.size() > kCandidates) candidates.resize(kCandidates);
    // With seven enemies in reach the index is 0, 1 or 2; with one it is 0. This relies on the
    // integer Range leaving out its upper bound.
    Enemy* target = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))].enemy;
    _target = target;
    engine::Transform* point = target->transform();
    // Aims at the body bone where the ragdoll has one, otherwise at the enemy's own transform.
    if (::Ragdoll* ragdoll = target->Ragdoll())
        if (Ragdoll::Bone* bone = ragdoll->GetBone(BoneType::Body); bone && bone->Transform())
            point = bone->Transform();
    // As a child of the target point, the light homes in by moving to local zero, even while the
    // enemy walks.
    transform()->SetParent(point, true);
    transform()->SetRotation(engine::LookRotation(point->position() - transform()->position()));
    engine::Ref<engine::Transform> reached = point;
    // Speed based, so the last argument is units per second: 10 units at a speed of 20 take half a
    // second.
    flight_ = engine::TransformTweens::LocalMove(transform(), {0, 0, 0}, _speedToEnemy)
                  .SetSpeedBased()
                  .OnComplete([this, reached] {
                      // The handle is dropped first, because ReturnToPool kills flight_ and this
                      // tween is still in its own callback.
                      flight_ = engine::Tween();
                      OnEnemyReached(reached.get());
                  });
}

// Measures from the hero, not from the light, how far the frustum plane of the light's side lies,
// and flies to a point beyond it.
void AbilityLightsOfMagicLight::FlyOffScreen(Character& hero) {
    engine::Camera* camera = engine::Camera::main();
    if (camera) _planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
    const engine::Vector3 d = _side == Side::Left    ? engine::Vector3Left
                              : _side == Side::Right ? engine::Vector3Right
                                                     : engine::Vector3Up;
    const engine::Vector3 origin = hero.transform()->position();
    float e = 0;
    if (!camera || !_planes[static_cast<int>(_side)].Raycast(engine::Ray(origin, d), e)) {
        engine::Log::Error("No intersection with camera frustrum. Weird.");
        return;
    }
    _noEnemies = true;
    // If the right plane is 10 units from a hero at x = 2, the flight ends at x = 22, plus the
    // offset.
    _gPos = origin + d * (e + kPastTheEdge) + _lightOffset;
    // The light was spawned under the hero; without the parent, the hero's steps no longer shift
    // its flight.
    transform()->SetParent(nullptr, true);
    flight_ =
        engine::TransformTweens::Move(transform(), _gPos, _speedToEnemy).SetSpeedBased().OnComplete([this] {
            flight_ = engine::Tween();
            PlayPunch(transform()->position());
            ReturnToPool();
        });
}

void AbilityLightsOfMagicLight::OnEnemyReached(engine::Transform* point) {
    // An enemy destroyed during the flight takes no damage, but the punch effect still plays. The
    // return comes last, since it clears the target and the flags.
    if (Enemy* target = _target.get()) target->AddDamage(_damage, this, AttackType::NORMAL, true, true);
    PlayPunch(point ? point->position() : transform()->position());
    ReturnToPool();
}

void AbilityLightsOfMagicLight::PlayPunch(engine::Vector3 position) {
    if (FXPool* pool = FXPool::Instance()) pool->Play(punchFx, position, engine::Euler(0, 90, 0));
}

// Kills the flight so that no old tween can move a reused light, and clears what would make one
// fire too early: a set ready flag or a timer already past the delay. SpawnLight sets the state,
// hero and level values anew.
void AbilityLightsOfMagicLight::ReturnToPool() {
    flight_.Kill();
    _projectile = false;
    _readyToFire = false;
    _noEnemies = false;
    _target = nullptr;
    _timer = 0;
    Pool::Instance()->Return(this);
}

// --- the ability ----------------------------------------------------------------------------------

void AbilityLightsOfMagic::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("_lightPfb", _lightPfb);
    f("_lightPlacementRadius", _lightPlacementRadius);
    f("_lightsPlacementOffset", _lightsPlacementOffset);
    f("_fullAngle", _fullAngle);
    f("_angleOffset", _angleOffset);
    f("_bouncePower", _bouncePower);
    f("_bounceElasticity", _bounceElasticity);
    f("_bounceVibrato", _bounceVibrato);
    f("_bounceDuration", _bounceDuration);
    f("_lightScale", _lightScale);
    // The checks run only when the fields are being read, and are deferred because they need the
    // template and the levels in place.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!_lightPfb) ctx->FailAt("_lightPfb", "the lights of magic need their light template");
            for (size_t i = 0; i < progression.size(); ++i) {
                const LightsOfMagicLevel& level = progression[i];
                const std::string at = engine::Format("progression[{0}]", i);
                // With a count below 1 here or in the next check, the number of lights per hit
                // comes out as zero or less and the ability would silently do nothing.
                if (level.maxLightsCount < 1)
                    ctx->FailAt(at + ".maxLightsCount",
                                engine::Format("level {0} makes sets of {1} lights; a set needs at least one",
                                               i + 1, level.maxLightsCount));
                if (level.lightsCountCreatedByAttack < 1)
                    ctx->FailAt(
                        at + ".lightsCountCreatedByAttack",
                        engine::Format("level {0} makes {1} lights a hit; a hit must make at least one",
                                       i + 1, level.lightsCountCreatedByAttack));
            }
        });
}

void AbilityLightsOfMagic::OnAdd(Character& character, bool playAddFx) {
    // Starts an empty set, so the next light is number 1 on the arc.
    _lights.clear();
    AbilityStackable::OnAdd(character, playAddFx);
}

void AbilityLightsOfMagic::Influnce(Character& character, Enemy& enemy, float) {
    const LightsOfMagicLevel& e = CurrentLevelData();
    // The comparison is strict, so a chance of 0 never passes, even on a roll of 0.
    if (!(e.chance > engine::Random::Range(0.0f, 100.0f))) return;
    // Lights that no longer exist must go before the count, or they would hold places in the set.
    std::erase_if(_lights, [](const engine::Ref<AbilityLightsOfMagicLight>& l) { return !l; });
    // A hit never overfills the set: with 4 of 5 gathered and 2 per hit, one light is made and the
    // other is not carried over. The number is fixed before the loop, as the last spawn empties
    // the list.
    const int n = std::min(e.maxLightsCount - static_cast<int>(_lights.size()), e.lightsCountCreatedByAttack);
    for (int i = 0; i < n; ++i) SpawnLight(character, enemy);
}

// The first half goes right and the second left, with an odd middle one on top: of 5 lights, 1 and
// 2 are Right, 3 is Top, 4 and 5 are Left. A set of one is Top.
AbilityLightsOfMagicLight::Side AbilityLightsOfMagic::SideOf(int k, int count) {
    using Side = AbilityLightsOfMagicLight::Side;
    const int h = count / 2;
    if (count % 2 == 1 && k == h + 1) return Side::Top;
    return k <= h ? Side::Right : Side::Left;
}

// Runs from the far end of the arc back to the offset: with 120 and 30 degrees, 5 lights sit at
// 150, 120, 90, 60 and 30. The early return also avoids dividing by zero for a single light.
float AbilityLightsOfMagic::AngleOf(int k, int count) const {
    if (count <= 1) return _angleOffset + _fullAngle / 2;
    return _angleOffset + _fullAngle * (1 - static_cast<float>(k - 1) / static_cast<float>(count - 1));
}

void AbilityLightsOfMagic::SpawnLight(Character& character, Enemy& enemy) {
    if (!_lightPfb) return;
    const LightsOfMagicLevel& e = CurrentLevelData();
    // The damage is worked out at the spawn and carried by the light, so it does not change while
    // the light waits.
    const float base = Orvik::Data::DB::Instance()->damage()->GetSpecialDamage(
        Orvik::Data::DamageData::ItemID::PUNCH_0, character);
    engine::GameObject* made =
        Pool::Instance()->Get(_lightPfb->gameObject(), character.transform(), enemy.transform()->position(),
                              engine::QuaternionIdentity);
    auto* light = made->GetComponent<AbilityLightsOfMagicLight>();
    _lights.emplace_back(light);
    // Counted after the light is added, which gives the numbering from 1 that SideOf and AngleOf
    // expect.
    const int k = static_cast<int>(_lights.size());
    light->Init();
    light->transform()->SetRotation(engine::QuaternionIdentity);
    light->_state = AbilityLightsOfMagicLight::State::MovingToHead;
    light->_lightOffset = _lightsPlacementOffset;
    light->_speedToEnemy = e.speedToEnemy;
    light->_maxEffectDistance = e.maxEffectDistance;
    light->_damage = base * e.damageMultiplier;
    light->_bouncePower = _bouncePower;
    light->_bounceElasticity = _bounceElasticity;
    light->_bounceVibrato = _bounceVibrato;
    light->_bounceDuration = _bounceDuration;
    light->_lightScale = _lightScale;
    light->_hero = &character;
    light->SetLightForm();
    light->_side = SideOf(k, e.maxLightsCount);
    const float a = AngleOf(k, e.maxLightsCount) * engine::Deg2Rad;
    const engine::Vector3 p =
        engine::Vector3(std::cos(a) * _lightPlacementRadius, std::sin(a) * _lightPlacementRadius, 0) +
        _lightsPlacementOffset;
    // The arc is computed in x and y, then a quarter turn about y lays it along the hero's local
    // z; the placement offset turns with it.
    light->transform()->SetLocalPosition(engine::Euler(0, -90, 0) * p);
    light->_state = AbilityLightsOfMagicLight::State::Idle;
    // The full set leaves the gathering list before its lights are released, so new hits can build
    // the next set while these fly.
    if (k >= e.maxLightsCount) {
        _completedLights = _lights;
        _lights.clear();
        for (const auto& ref : _completedLights)
            if (AbilityLightsOfMagicLight* l = ref.get()) l->_readyToFire = true;
    }
}

// Reaches just the lights still gathering; those of a full set have left _lights and carry on, and
// the same holds for Show and EndLevel.
void AbilityLightsOfMagic::Hide(Character& character) {
    character.DeactivateSwings();
    for (const auto& ref : _lights)
        if (AbilityLightsOfMagicLight* l = ref.get()) l->gameObject()->SetActive(false);
}

void AbilityLightsOfMagic::Show(Character& character) {
    character.ActivateSwings();
    for (const auto& ref : _lights)
        if (AbilityLightsOfMagicLight* l = ref.get()) l->gameObject()->SetActive(true);
}

void AbilityLightsOfMagic::EndLevel(Character& character) {
    Hide(character);
    // ReturnToPool does not touch _lights, so the loop can run over it and clear it afterwards.
    for (const auto& ref : _lights)
        if (AbilityLightsOfMagicLight* l = ref.get()) l->ReturnToPool();
    _lights.clear();
}

}  // namespace Orvik::RuntimeFlow
