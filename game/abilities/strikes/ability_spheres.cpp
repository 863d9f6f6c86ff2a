/*
 * Keeps a ring of spheres turning above the hero and makes each swing past an enemy a hit.
 * Activation bursts the old set, then creates a new one with evenly spread phases and one shared
 * damage value. From then on each sphere steers itself in Update, following the hero by reference,
 * and calls Strike when it is level with the ring's centre. Hide and OnRemove end the set through
 * Fade, and they find the spheres only through the list that Activation fills.
 */
#include "game/abilities/strikes/ability_spheres.h"

#include <cmath>

#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "game/abilities/strikes/strike_steps.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"

namespace Orvik::RuntimeFlow {

namespace {

constexpr float kFadeLinger = 1.5f;  // seconds the let-go children live on

}  // namespace

engine::Vector3 AbilitySpheresPrefab::GetPositionOffset(float turns) {
    const float a = 2 * engine::Pi * turns;
    return {std::sin(a), std::cos(a), 0};
}

// Has to run before the first useful Update, which does nothing until data and follow are set. The
// starting angle uses the same formula as Update, so the sphere does not jump on its first frame:
// at lifetime 0 the angle is just the phase.
void AbilitySpheresPrefab::Init(float strike, float phase, engine::Transform* followed,
                                AbilitySpheres* ability) {
    damage = strike;
    positionValue = phase;
    follow = followed;
    data = ability;
    trails.clear();
    for (engine::TrailRenderer* trail : gameObject()->GetComponentsInChildren<engine::TrailRenderer>(true))
        trails.emplace_back(trail);
    if (!followed || !ability) return;
    const engine::Vector3 offset =
        GetPositionOffset(lifetime * ability->rotationFrenquency + positionValue) * radius;
    transform()->SetPosition(followed->position() + offset + engine::Vector3(0, ability->flyHeight, 0));
    // Seeds the trail shift, so that the first Update moves the trails only by what the hero has
    // moved since.
    lastTargetPosition = followed->position();
}

void AbilitySpheresPrefab::Start() {
    for (const auto& ref : trails)
        if (engine::TrailRenderer* trail = ref.get()) trail->emitting = true;
    if (auto* own = gameObject()->GetComponent<engine::ParticleSystem>()) own->Play();
}

void AbilitySpheresPrefab::Update() {
    AbilitySpheres* ability = data.get();
    engine::Transform* hero = follow.get();
    if (!ability || !hero || faded_) return;
    const float dt = StrikeSteps::DeltaTime();
    lifetime += dt;
    // Recorded trail points are shifted by the hero's own displacement. If the hero runs 0.2 along
    // x, each point moves 0.2 as well, and the trail stays an arc around the hero instead of
    // smearing behind.
    const engine::Vector3 moved = hero->position() - lastTargetPosition;
    for (const auto& ref : trails) {
        engine::TrailRenderer* trail = ref.get();
        if (!trail) continue;
        std::vector<engine::Vector3> points = trail->GetPositions();
        for (engine::Vector3& p : points) p += moved;
        trail->SetPositions(points);
    }
    lastTargetPosition = hero->position();
    // Opens the ring at one unit per second: from 0 to a flyRadius of 1.5 takes 1.5 s.
    radius = engine::MoveTowards(radius, ability->flyRadius, dt);
    const engine::Vector3 offset =
        GetPositionOffset(lifetime * ability->rotationFrenquency + positionValue) * radius;
    const engine::Vector3 position = hero->position() + offset + engine::Vector3(0, ability->flyHeight, 0);
    transform()->SetPosition(position);
    // Looks along the step just travelled, and Strike reads the pitch of this rotation. A sphere
    // that has not moved has no direction to look in and keeps its last rotation.
    if (position != lastPosition) transform()->SetRotation(engine::LookRotation(position - lastPosition));
    const int was = side;
    side = position.y > lastPosition.y ? 1 : -1;
    // A change between rising and falling begins a new swing, in which the same enemies may be hit
    // again. This has to precede Strike, or the new swing would still see the old swing's list.
    if (side != was) _affectedEnemies.clear();
    lastPosition = position;
    // The offset's y is near 0 at a quarter and at three quarters of a turn, where the sphere is
    // beside the centre and its circling is vertical.
    if (std::abs(offset.y) < ability->hitOffset) Strike();
}

void AbilitySpheresPrefab::Strike() {
    AbilitySpheres* ability = data.get();
    Character* hero = follow ? follow->GetComponent<Character>() : nullptr;
    if (!hero) return;
    const float pitch = engine::EulerAngles(transform()->rotation()).x;
    // Pitch 90 looks straight down and 270 straight up. With angleEps 3, pitches of 88 and 272
    // pass while 80 does not.
    const bool vertical =
        std::abs(pitch - 90) <= ability->angleEps || std::abs(pitch - 270) <= ability->angleEps;
    if (!vertical) return;
    const float x = transform()->position().x;
    StrikeSteps::WalkSide(*hero, 0, [&](Enemy& enemy) {
        if (StrikeSteps::Contains(_affectedEnemies, enemy)) return;
        if (std::abs(enemy.transform()->position().x - x) > ability->hitOffset) return;
        // Listed before the damage is dealt, so the enemy counts as struck whatever the hit leads
        // to.
        _affectedEnemies.emplace_back(&enemy);
        enemy.AddDamage(damage, this, AttackType::NORMAL, true, true);
        OnDamage.Invoke();
    });
}

void AbilitySpheresPrefab::Fade() {
    // The flag makes the burst happen once and also stops Update from moving the sphere.
    if (faded_) return;
    faded_ = true;
    // Collected first, because detaching a child changes the list that GetChild indexes.
    std::vector<engine::Transform*> children;
    for (size_t i = 0; i < transform()->childCount(); ++i) children.push_back(transform()->GetChild(i));
    for (engine::Transform* child : children) {
        engine::Destroy(child->gameObject(), kFadeLinger);
        child->SetParent(nullptr, true);
    }
    for (const auto& ref : FadingParticles)
        if (engine::ParticleSystem* ps = ref.get()) ps->Stop(true);
    for (const auto& ref : trails)
        if (engine::TrailRenderer* trail = ref.get()) trail->emitting = false;
    OnDamage.Invoke();
    for (const auto& ref : FadingDestroy)
        if (engine::GameObject* object = ref.get()) engine::Destroy(object);
    engine::Destroy(gameObject());
}

void AbilitySpheres::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("spheresCont", spheresCont);
    f("hitOffset", hitOffset);
    f("flyRadius", flyRadius);
    f("flyHeight", flyHeight);
    f("rotationFrenquency", rotationFrenquency);
    f("_Prefab", _Prefab);
    f("angleEps", angleEps);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!_Prefab) ctx->FailAt("_Prefab", "the spheres need their sphere template");
        });
}

engine::Transform* AbilitySpheres::transform() const {
    Character* hero = character.get();
    return hero ? hero->transform() : nullptr;
}

void AbilitySpheres::OnAdd(Character& hero, bool playAddFx) {
    AbilityStackable::OnAdd(hero, playAddFx);
    Activation(hero);
}

void AbilitySpheres::Show(Character& hero) {
    Activation(hero);
}

void AbilitySpheres::Hide(Character&) {
    for (const auto& ref : spheres)
        if (AbilitySpheresPrefab* sphere = ref.get()) sphere->Fade();
    spheres.clear();
}

void AbilitySpheres::OnRemove(Character& hero) {
    Hide(hero);
}

void AbilitySpheres::Activation(Character& hero) {
    character = &hero;
    // A set still out bursts first: a second Show must not leave spheres nobody hides.
    Hide(hero);
    if (spheresCont <= 0 || !_Prefab) return;
    const float base = Orvik::Data::DB::Instance()->damage()->GetSpecialDamage(hero.CurrentAttackId(), hero);
    Runtime* runtime = Runtime::Instance();
    engine::Transform* t = hero.transform();
    for (int i = 0; i < spheresCont; ++i) {
        auto* sphere = engine::Instantiate(_Prefab.get(), t->position(), t->rotation(),
                                           runtime ? runtime->transform() : nullptr);
        // Particles simulated in a custom space are bound to the hero's transform, so they ride
        // along although the sphere is not the hero's child.
        for (engine::ParticleSystem* ps :
             sphere->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
            if (ps->main().simulationSpace == engine::ParticleSystemSimulationSpace::Custom)
                ps->main().customSimulationSpace = t;
        // Three spheres get phases 0, 1/3 and 2/3; the cast keeps the division from truncating to
        // 0. With a base of 40 and a level value of 50, each strikes for 20.
        sphere->Init(base * CurrentLevelData() / 100, static_cast<float>(i) / spheresCont, t, this);
        spheres.emplace_back(sphere);
    }
}

}  // namespace Orvik::RuntimeFlow
