#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

// Shows or hides one weapon object of a model (the hero base's WEAPONS display).
class WeaponStickHider : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("wantToHideWeapon", wantToHideWeapon);
        f.Method("SetActiveWeapon", &WeaponStickHider::SetActiveWeapon);
    }

    void SetActiveWeapon(bool value) {
        if (engine::GameObject* weapon = wantToHideWeapon.get()) weapon->SetActive(value);
    }

    engine::Ref<engine::GameObject> wantToHideWeapon;
};
