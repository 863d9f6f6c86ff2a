#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "game/data/modifier.h"

// Which stat a Parametr is; data tables key per-stat multipliers and overrides by it.
enum class ParametrType : int {
    Health = 0,
    Damage = 1,
    Speed = 2,
    StaleParameter = 3,
    Heal = 4,
    SpeedAttack = 5,
    DelayAttack = 6,
    Armor = 7,
    FirstDelayAttack = 8,
    Scale = 9,
    None = 777,
};
ENGINE_ENUM_NAMES(ParametrType, Health, Damage, Speed, StaleParameter, Heal, SpeedAttack, DelayAttack, Armor,
                  FirstDelayAttack, Scale, None)

// A stat: a base value and a list of modifiers, computed afresh on every read as
// (base + additive values) x (1 + percentages / 100). Percentages add up, they never compound.
class Parametr {
public:
    // Base 100, type Health; nothing is computed until the first read.
    Parametr() = default;
    explicit Parametr(::ParametrType parametrType);
    Parametr(::ParametrType parametrType, float value);
    virtual ~Parametr() = default;

    // The base value is editor data; the modifiers are made at run time.
    void Reflect(engine::Fields& f) { f("_value", _value); }

    float Value();
    // The same formula over the BASE, EQUIPMENT and TALENT modifiers only (no ability bonuses).
    float BaseValue();
    ::ParametrType ParametrType() const { return parametrType_; }
    void SetParametrType(::ParametrType type) { parametrType_ = type; }

    // New base value; every modifier goes, whatever its source. Then `action`, if set.
    virtual void Change(float newValue);
    // Keep the result to remove the modifier later.
    virtual std::shared_ptr<Modifier> AddModifier(float value, ModifierType type, ModifierSource source);
    // Removes that very modifier, if listed; no recalculation and no `action` (the next read sees it).
    virtual void RemoveModifier(const std::shared_ptr<Modifier>& mod);
    // Replaces the first modifier with this key (ordinary ones carry -1) by a UNIQUE one.
    virtual void AddUniqueModifier(float value, ModifierType type, int key);

    void Recalculate();
    // Debug text: both values, then the base-side and the ability-side modifiers.
    std::string Trace() const;

    const std::vector<std::shared_ptr<Modifier>>& modifiers() const { return _modifiers; }

    // Called by Change once the new value is in place; owners assign it directly.
    std::function<void()> action;

protected:
    float _value = 100;
    std::vector<std::shared_ptr<Modifier>> _modifiers;
    float _calculatedValue = 0;
    float _baseCalculatedValue = 0;

private:
    ::ParametrType parametrType_ = ::ParametrType::Health;
};
