#pragma once

#include <memory>

#include "game/data/parametr.h"

namespace engine {
class GameObject;
}

// A stat whose value is the maximum of a current value kept between 0 and that maximum.
class Health : public Parametr {
public:
    // Base 100, current 0: owners fill it with SetToMaximum.
    Health() : Parametr(::ParametrType::Health) {}

    // As stored; a removed modifier may leave it above the maximum until the next set.
    float CurrentValue() const { return _currentValue; }
    // Clamped to 0..Value(), the maximum computed afresh. A maximum of 0 or less gives 0.
    void SetCurrentValue(float value);
    // Below 1: a fighter at 0.5 is dead, one at exactly 1 is not.
    bool IsEmpty() const { return _currentValue < 1.0f; }
    void SetToMaximum() { SetCurrentValue(Value()); }

    // Keeps the fraction of health left. A fighter whose old maximum was 0 or less keeps none.
    void Change(float newValue) override;
    // The current value moves by the change of the maximum.
    std::shared_ptr<Modifier> AddModifier(float value, ModifierType type, ModifierSource source) override;
    void AddUniqueModifier(float value, ModifierType type, int key) override;

    // Refuses the fighter of a template whose maximum is 0, negative or no number, throwing
    // engine::Exception naming the template's file and `kind` (its component): that fighter dies
    // as it lands or never dies, and the level it is in can never end.
    void CheckTemplate(const engine::GameObject& root, const char* kind);

private:
    float _currentValue = 0;
};
