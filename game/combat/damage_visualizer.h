#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "game/combat/attack_type.h"
#include "game/core/utility/singleton.h"

namespace Orvik::RuntimeFlow {
class IAttacker;
}

namespace Orvik::FX {

// The styles of floating damage numbers.
enum class DamageFxType : int {
    Default = 0,
    Player = 1,
    Fire = 2,
    Acid = 3,
    ForceWave = 4,
    Critical = 5,
    Shield = 6,
    Heal = 7,
    DeadlyStrike = 8,
};
ENGINE_ENUM_NAMES(DamageFxType, Default, Player, Fire, Acid, ForceWave, Critical, Shield, Heal, DeadlyStrike)

// The damage-number service the damage paths call. It shows nothing: the requests are kept in
// the game's shape, and its styles are data, but no number is ever made.
class DamageVisualizer : public Singleton<DamageVisualizer> {
public:
    struct DamageFxSettings {
        DamageFxType type = DamageFxType::Default;
        engine::Color color = engine::Color::white;
        engine::Ref<engine::GameObject> prefab;
        void Reflect(engine::Fields& f) {
            f("type", type);
            f("color", color);
            f("prefab", prefab);
        }
    };

    void Reflect(engine::Fields& f) { f("_settings", _settings); }
    void Setup() override {}

    // A request for a number at `orgin` from an enemy's damage path; shows nothing.
    void Emit(float damage, engine::Vector3 orgin, Orvik::RuntimeFlow::IAttacker* attacker,
              Orvik::RuntimeFlow::AttackType type) {
        (void)damage, (void)orgin, (void)attacker, (void)type;
    }
    // The same with a direction, a force and a style (the hero's damage path, the shield).
    void Emit(float damage, engine::Vector3 orgin, engine::Vector3 direction, float force,
              DamageFxType type) {
        (void)damage, (void)orgin, (void)direction, (void)force, (void)type;
    }

    std::vector<DamageFxSettings> _settings;
    // The numbers shown: nothing fills it.
    std::vector<engine::Ref<engine::GameObject>> m_CurrentDigs;
};

}  // namespace Orvik::FX
