/*
 * Carries the shared mechanics of status effects: adding, stacking, removing, placing visuals and
 * ticking damage. A bearer calls AddTo, which either stacks onto a held effect of the same type or
 * makes a copy, lists it and starts it with Affect. Damage effects then drive StepTicks from their
 * own update and finish with End, which asks the bearer to remove them; RemoveFrom unlists the
 * effect, calls OnRemove and destroys the object after its delay. The bearer's list decides
 * whether an effect still counts, since the object outlives its entry there.
 */
#include "game/combat/affector.h"

#include <algorithm>
#include <typeinfo>

#include "engine/assets/instantiate.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/particle_system.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/core/runtime.h"
#include "game/core/utility/transform_extention.h"

namespace Orvik::RuntimeFlow {

void Affector::Affect(IDamageable* damageable) {
    _target = damageable;
}

bool Affector::Stack(Affector* /*affector*/) {
    return true;
}

void Affector::OnRemove(IDamageable* /*enemy*/) {}

float Affector::DeltaTime() {
    if (Runtime* runtime = Runtime::Instance()) return runtime->DeltaTime();
    return static_cast<float>(engine::Time::deltaTime());
}

// Compares by address. An effect waiting out destroyDelay can still have a target but is off the
// list, and this test is what stops it from acting.
bool Affector::IsHeld() const {
    IDamageable* bearer = Target();
    if (!bearer) return false;
    const auto& list = bearer->Affectors();
    return std::any_of(list.begin(), list.end(), [this](const auto& held) { return held.get() == this; });
}

Affector::Added Affector::AddTo(IDamageable& bearer, engine::Transform& parent, Affector& affectorTemplate) {
    for (auto& held : bearer.Affectors()) {
        Affector* affector = held.get();
        // The exact run-time types must match: a subclass of a held effect's type counts as a
        // different effect.
        if (affector && typeid(*affector) == typeid(affectorTemplate)) {
            affector->Stack(&affectorTemplate);
            return {affector, false};
        }
    }
    Affector* made = engine::Instantiate(&affectorTemplate, &parent);
    // Listed before Affect runs, so IsHeld is already true while the effect starts.
    bearer.Affectors().emplace_back(made);
    made->Affect(&bearer);
    return {made, true};
}

void Affector::RemoveFrom(IDamageable& bearer, Affector& affector) {
    auto& list = bearer.Affectors();
    auto it = std::find(list.begin(), list.end(), &affector);
    if (it == list.end()) return;
    // Erased before OnRemove, so a removal asked for again from inside that call finds nothing and
    // returns.
    list.erase(it);
    affector.OnRemove(&bearer);
    engine::Destroy(affector.gameObject(), affector.destroyDelay);
}

std::vector<engine::Ref<Orvik::FX::FXItem>> Affector::PlaceEffects(const std::vector<FXSpawnInfo>& fxes,
                                                                   IDamageable& bearer,
                                                                   engine::Transform* fallback) {
    std::vector<engine::Ref<Orvik::FX::FXItem>> items;
    ::Ragdoll* body = bearer.Ragdoll();
    for (const FXSpawnInfo& info : fxes) {
        engine::Transform* parent = fallback;
        if (Ragdoll::Bone* bone = body ? body->GetBone(info.bone) : nullptr)
            if (bone->Transform()) parent = bone->Transform();
        const bool head = info.bone == BoneType::Head;
        const engine::Vector3 position = head ? engine::Vector3(-1, 0, 0) : engine::Vector3(0);
        const engine::Quaternion rotation = head ? engine::Euler(0, 0, 90) : engine::QuaternionIdentity;
        items.emplace_back(Orvik::FX::FXPool::Instance()->Play(info.fX, position, rotation, parent));
    }
    return items;
}

void Affector::PushEffects(std::vector<engine::Ref<Orvik::FX::FXItem>>& items) {
    for (auto& slot : items)
        if (Orvik::FX::FXItem* item = slot.get()) {
            Orvik::FX::FXPool::Instance()->Push(item);
            slot = nullptr;
        }
}

void Affector::SitOnBody(IDamageable& bearer) {
    ::Ragdoll* body = bearer.Ragdoll();
    Ragdoll::Bone* bone = body ? body->GetBone(BoneType::Body) : nullptr;
    if (!bone || !bone->Transform()) return;
    transform()->SetParent(bone->Transform(), true);
    TransformExtention::ResetAll(*transform());
}

void Affector::SetEmission(engine::ParticleSystem* root, bool on) {
    if (!root) return;
    for (engine::ParticleSystem* ps : root->GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->emission().enabled = on;
}

// With a delay of 0.5 and steps of 0.25, two steps fill the timer and the third deals the tick, so
// one tick falls every 0.75 seconds. A duration of 5 reaches exactly 0 at step 20, which makes
// step 21 the one that returns true.
bool Affector::StepTicks(IAttacker& attacker, float delay, float damage, float& timer, float& duration) {
    const float dt = DeltaTime();
    if (timer < delay) {
        timer += dt;
    } else if (IsHeld()) {
        Target()->AddDamage(damage, &attacker, AttackType::NORMAL, true, true);
        timer = 0;
    }
    duration -= dt;
    return duration < 0;
}

void Affector::End(engine::ParticleSystem* fx) {
    SetEmission(fx, false);
    if (IDamageable* bearer = Target()) bearer->RemoveAffector(this);
}

}  // namespace Orvik::RuntimeFlow
