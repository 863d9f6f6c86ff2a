#include "game/combat/health.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"

void Health::CheckTemplate(const engine::GameObject& root, const char* kind) {
    const float health = Value();
    if (health >= 1 && std::isfinite(health)) return;
    throw engine::Exception(
        engine::Format("{0}: {1} _health {2}: a fighter needs a finite health of at least 1",
                       engine::Assets::DisplayName(engine::Assets::PathOf(root) + ".json"), kind, health));
}

void Health::SetCurrentValue(float value) {
    _currentValue = std::max(0.0f, std::min(value, Value()));
}

void Health::Change(float newValue) {
    const float current = _currentValue;
    const float maximum = Value();
    Parametr::Change(newValue);
    // No share of an empty maximum is left: 0 / 0 would make the fighter immortal (NaN is never
    // below 1), and a fighter with nothing to fill must not come back full.
    const float fraction = maximum > 0 ? current / maximum : 0.0f;
    SetCurrentValue(fraction * Value());
}

std::shared_ptr<Modifier> Health::AddModifier(float value, ModifierType type, ModifierSource source) {
    const float before = Value();
    auto mod = Parametr::AddModifier(value, type, source);
    SetCurrentValue(_currentValue + (Value() - before));
    return mod;
}

void Health::AddUniqueModifier(float value, ModifierType type, int key) {
    const float before = Value();
    Parametr::AddUniqueModifier(value, type, key);
    SetCurrentValue(_currentValue + (Value() - before));
}
