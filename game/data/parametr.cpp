/*
 * Works out a stat's two totals, the full value and the base-side value, from its own number and
 * its modifier list. Recalculate does the arithmetic for both and the reads run it first, so a
 * removal, or an edit made through a modifier's shared pointer, shows up at the next read. Trace
 * does not refresh: it prints the totals of the last calculation beside the current list.
 */
#include "game/data/parametr.h"

#include "engine/core/format.h"

namespace {

// UNIQUE is not among these, so a modifier from AddUniqueModifier moves Value() but not
// BaseValue().
bool CountsTowardsBase(ModifierSource source) {
    return source == ModifierSource::BASE || source == ModifierSource::EQUIPMENT ||
           source == ModifierSource::TALENT;
}

}  // namespace

Parametr::Parametr(::ParametrType parametrType) : parametrType_(parametrType) {
    Recalculate();
}

Parametr::Parametr(::ParametrType parametrType, float value) : _value(value), parametrType_(parametrType) {
    Recalculate();
}

float Parametr::Value() {
    Recalculate();
    return _calculatedValue;
}

float Parametr::BaseValue() {
    Recalculate();
    return _baseCalculatedValue;
}

void Parametr::Change(float newValue) {
    _value = newValue;
    _modifiers.clear();
    Recalculate();
    if (action) action();
}

std::shared_ptr<Modifier> Parametr::AddModifier(float value, ModifierType type, ModifierSource source) {
    auto mod = std::make_shared<Modifier>(Modifier{value, type, source, -1});
    _modifiers.push_back(mod);
    Recalculate();
    return mod;
}

void Parametr::RemoveModifier(const std::shared_ptr<Modifier>& mod) {
    for (auto it = _modifiers.begin(); it != _modifiers.end(); ++it)
        if (*it == mod) {
            _modifiers.erase(it);
            return;
        }
}

void Parametr::AddUniqueModifier(float value, ModifierType type, int key) {
    for (auto it = _modifiers.begin(); it != _modifiers.end(); ++it)
        if ((*it)->key == key) {
            // Erasing invalidates the iterator, so the loop has to end here; a further modifier
            // with the same key would stay listed.
            _modifiers.erase(it);
            break;
        }
    _modifiers.push_back(std::make_shared<Modifier>(Modifier{value, type, ModifierSource::UNIQUE, key}));
    Recalculate();
}

void Parametr::Recalculate() {
    _calculatedValue = _value;
    _baseCalculatedValue = _value;
    for (const auto& mod : _modifiers) {
        if (mod->type != ModifierType::ADDITIVE) continue;
        _calculatedValue += mod->value;
        if (CountsTowardsBase(mod->source)) _baseCalculatedValue += mod->value;
    }
    // Percentages apply to the additive sums, each on its own: they add up, never compound.
    const float additive = _calculatedValue;
    const float additiveBase = _baseCalculatedValue;
    // Base 100 with +20 from EQUIPMENT, 50 % from TALENT and 10 % from ABILITY: both sums are 120,
    // the value becomes 120 + 60 + 12 = 192 and the base value 120 + 60 = 180.
    for (const auto& mod : _modifiers) {
        if (mod->type != ModifierType::MULTIPLICATIVE) continue;
        _calculatedValue += additive * (mod->value / 100.0f);
        if (CountsTowardsBase(mod->source)) _baseCalculatedValue += additiveBase * (mod->value / 100.0f);
    }
}

std::string Parametr::Trace() const {
    auto list = [&](bool baseSide) {
        std::string out;
        for (const auto& mod : _modifiers)
            if (CountsTowardsBase(mod->source) == baseSide)
                out += " ::" + engine::Format("from {0} - {1}:{2}", mod->source, mod->type, mod->value);
        return out;
    };
    return engine::Format("b: {0}, v: {1}, [BASE", _baseCalculatedValue, _calculatedValue) + list(true) +
           "]    [ABILITY" + list(false) + "]";
}
