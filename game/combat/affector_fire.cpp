#include "game/combat/affector_fire.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/combat/ragdoll.h"
#include "game/core/runtime.h"
#include "game/core/transform_extention.h"

namespace Orvik::RuntimeFlow {

namespace {

void SetEmission(engine::ParticleSystem* root, bool on) {
    if (!root) return;
    for (engine::ParticleSystem* ps : root->GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->emission().enabled = on;
}

}  // namespace

void AffectorFire::Affect(IDamageable* damageable) {
    Affector::Affect(damageable);
    ::Ragdoll* body = damageable ? damageable->Ragdoll() : nullptr;
    if (Ragdoll::Bone* bone = body ? body->GetBone(BoneType::Body) : nullptr; bone && bone->Transform()) {
        Affector::transform()->SetParent(bone->Transform(), true);
        TransformExtention::ResetAll(*Affector::transform());
    }
    SetEmission(_fx.get(), true);
}

bool AffectorFire::Stack(Affector* affector) {
    if (auto* fire = dynamic_cast<AffectorFire*>(affector)) _duration = fire->_duration;
    return true;
}

void AffectorFire::Update() {
    IDamageable* bearer = Target();
    if (!bearer) return;
    if (bearer->IsDead()) {
        Remove();
        return;
    }
    const float dt = DeltaTime();
    if (_timer < _delay) {
        _timer += dt;
    } else if (IsHeld()) {
        bearer->AddDamage(_damage, this, AttackType::NORMAL, true, true);
        _timer = 0;
    }
    _duration -= dt;
    Runtime* runtime = Runtime::Instance();
    if (_duration < 0 || (runtime && (runtime->isArcadeStart || runtime->isEndLevel))) Remove();
}

void AffectorFire::Remove() {
    SetEmission(_fx.get(), false);
    if (IDamageable* bearer = Target()) bearer->RemoveAffector(this);
}

}  // namespace Orvik::RuntimeFlow
