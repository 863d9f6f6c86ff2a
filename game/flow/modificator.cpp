/*
 * Passes this node down the flow as a parameter and, through Modify, writes its listed values into
 * an enemy's matching stats.
 */
#include "game/flow/modificator.h"

#include "engine/core/number_format.h"
#include "engine/core/ref.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

std::string ParametrModificator::ToString() const {
    return engine::FormatNumber(value, "0.##");
}

void Modificator::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        flow.WriteParameter(kModificator, engine::Ref<Modificator>(this));
        _out->Fire(flow);
    });
    _out = AddFlowOutput("Out");
}

void Modificator::Modify(Enemy& enemy) const {
    for (const EnemyModificator& entry : enemyModificators) {
        if (entry.enemy != enemy.Key()) continue;
        for (Parametr* stat : enemy.Parametrs())
            for (const ParametrModificator& change : entry.parametrModificators)
                if (stat && change.parametr == stat->ParametrType()) stat->Change(change.value);
        // The first entry for the kind ends the search, even when it lists no stats.
        return;
    }
}

}  // namespace Orvik::RuntimeFlow
