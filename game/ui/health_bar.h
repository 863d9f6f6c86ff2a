#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "game/combat/health.h"

namespace Orvik::UI {

// A bar over a world point: it follows its target at an offset and fills by the health's current
// value against its maximum.
class HealthBar : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("_shield", _shield); }

    // The health must live as long as the target (the target's own stat).
    HealthBar* Track(engine::Transform* target, engine::Vector3 offset, ::Health* health, bool isHardEnemy) {
        target_ = target;
        offset_ = offset;
        health_ = health;
        isHardEnemy_ = isHardEnemy;
        LateUpdate();
        return this;
    }
    void LateUpdate() override {
        engine::Transform* target = target_.get();
        if (!target) return;
        transform()->SetPosition(target->position() + offset_);
        float maximum = health_ ? health_->Value() : 0;
        fill = maximum > 0 ? health_->CurrentValue() / maximum : 0;
    }

    // Shows or hides the bar's object.
    void SetActive(bool active) { gameObject()->SetActive(active); }
    // The name shown above the bar; empty shows none.
    void SetSelfName(const std::string& name) { selfName = name; }
    const std::string& SelfName() const { return selfName; }
    // The armour icon, when the bar has one.
    void ShowShield() {
        if (engine::GameObject* icon = _shield.get()) icon->SetActive(true);
    }
    void HideShield() {
        if (engine::GameObject* icon = _shield.get()) icon->SetActive(false);
    }

    engine::Transform* Target() const { return target_.get(); }
    engine::Vector3 Offset() const { return offset_; }
    bool IsHardEnemy() const { return isHardEnemy_; }
    // 0 empty to 1 full.
    float fill = 1;
    std::string selfName;
    engine::Ref<engine::GameObject> _shield;

private:
    engine::Ref<engine::Transform> target_;
    engine::Vector3 offset_{0, 0, 0};
    ::Health* health_ = nullptr;
    bool isHardEnemy_ = false;
};

}  // namespace Orvik::UI
