#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"
#include "game/data/enemies_data.h"
#include "game/data/parametr.h"

namespace Orvik::RuntimeFlow {

class Enemy;

// One stat's new base value; written as the value with at most two decimals.
struct ParametrModificator {
    ::ParametrType parametr = ::ParametrType::Health;
    float value = 0;
    void Reflect(engine::Fields& f) {
        f("parametr", parametr);
        f("value", value);
    }
    std::string ToString() const;
};

// The stat changes of one enemy kind.
struct EnemyModificator {
    Orvik::Data::EnemiesData::ItemID enemy = Orvik::Data::EnemiesData::ItemID::Fighter;
    std::vector<ParametrModificator> parametrModificators;
    void Reflect(engine::Fields& f) {
        f("enemy", enemy);
        f("parametrModificators", parametrModificators);
    }
};

// Stat changes by enemy kind for a wave built in the level graph, handed down the flow as
// "MODIFICATOR".
class Modificator : public engine::FlowNode {
public:
    static constexpr const char* kModificator = "MODIFICATOR";

    void RegisterPorts() override;
    void Reflect(engine::Fields& f) { f("enemyModificators", enemyModificators); }

    // With the first entry for the enemy's kind, each of its stats that the entry lists takes the
    // listed value as its new base.
    void Modify(Enemy& enemy) const;

    std::vector<EnemyModificator> enemyModificators;

private:
    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
