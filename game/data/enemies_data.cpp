#include "game/data/enemies_data.h"

#include "engine/core/format.h"

namespace Orvik::Data {

void EnemiesData::CheckTemplate(engine::ReadContext& ctx) {
    ctx.Defer([this, &ctx, at = ctx.Path()] {
        const engine::GameObject* root = Template.get();
        if (!root || !templateFault) return;
        if (const std::string fault = templateFault(*root); !fault.empty())
            ctx.FailAt(at, engine::Format("the template \"{0}\" of {1} {2}", root->name(), id, fault));
    });
}

}  // namespace Orvik::Data
