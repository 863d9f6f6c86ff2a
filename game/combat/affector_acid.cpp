#include "game/combat/affector_acid.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/combat/ragdoll.h"
#include "game/core/transform_extention.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

namespace {

void SetEmission(engine::ParticleSystem* root, bool on) {
    if (!root) return;
    for (engine::ParticleSystem* ps : root->GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->emission().enabled = on;
}

}  // namespace

void AffectorAcid::Affect(IDamageable* damageable) {
    Affector::Affect(damageable);
    if (dynamic_cast<Enemy*>(damageable)) {
        ::Ragdoll* body = damageable->Ragdoll();
        if (Ragdoll::Bone* bone = body ? body->GetBone(BoneType::Body) : nullptr; bone && bone->Transform()) {
            Affector::transform()->SetParent(bone->Transform(), true);
            TransformExtention::ResetAll(*Affector::transform());
        }
    }
    SetEmission(_fx.get(), true);
}

bool AffectorAcid::Stack(Affector* affector) {
    if (auto* acid = dynamic_cast<AffectorAcid*>(affector)) _duration = acid->_duration;
    return true;
}

void AffectorAcid::Init(AbilityDotAcid* ability, float perTick) {
    data = ability;
    damage = perTick;
    _duration = ability ? ability->duration : 0;
}

void AffectorAcid::Update() {
    IDamageable* bearer = Target();
    // Made without the acid ability (a frost wave applies its template as it is): nothing to tick by.
    if (!bearer || !data) return;
    if (auto* enemy = dynamic_cast<Enemy*>(bearer); enemy && enemy->IsDead()) {
        Remove();
        return;
    }
    const float dt = DeltaTime();
    if (_timer < data->delay) {
        _timer += dt;
    } else if (IsHeld()) {
        bearer->AddDamage(damage, this, AttackType::NORMAL, true, true);
        _timer = 0;
    }
    _duration -= dt;
    if (_duration < 0) Remove();
}

void AffectorAcid::Remove() {
    SetEmission(_fx.get(), false);
    if (IDamageable* bearer = Target()) bearer->RemoveAffector(this);
}

}  // namespace Orvik::RuntimeFlow
