#pragma once

#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "game/combat/fx_attack.h"

namespace Orvik::FX {

enum class AttackFXType : int { None = 0, Punch = 1, Swing = 2 };
ENGINE_ENUM_NAMES(AttackFXType, None, Punch, Swing)

// An entry of FXPunchAttack: the effect of one kind of attack move.
class PunchAttackFXContainer {
public:
    void Reflect(engine::Fields& f) {
        f("type", type);
        f("fx", fx);
    }

    AttackFXType type = AttackFXType::None;
    AttackFXContainer fx;
};

// Attack effects keyed by the kind of move: kept as data, read by nothing.
class FXPunchAttack : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) { f("containers", containers); }

    std::vector<PunchAttackFXContainer> containers;
};

}  // namespace Orvik::FX
