#include "game/data/enemies_data.h"

#include "engine/core/format.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"

namespace Orvik::Data {

void EnemiesData::CheckTemplate(engine::ReadContext& ctx) {
    ctx.Defer([this, &ctx, at = ctx.Path()] {
        const engine::GameObject* root = Template.get();
        if (!root) return;
        auto fail = [&](const char* what) {
            ctx.FailAt(at, engine::Format("the template \"{0}\" of {1} {2}", root->name(), id, what));
        };
        const auto* enemy = root->GetComponent<RuntimeFlow::Enemy>();
        if (!enemy) fail("carries no Enemy");
        if (!enemy->_ragdoll) fail("gives its Enemy no Ragdoll");
        if (!enemy->_animator) fail("gives its Enemy no animator");
        const auto ais = root->GetComponents<RuntimeFlow::AI>();
        if (ais.size() != 1) fail("must carry exactly one AI beside its Enemy");
        if (const std::string fault = ais[0]->TemplateFault(); !fault.empty()) fail(fault.c_str());
    });
}

}  // namespace Orvik::Data
