#include "game/data/enemies_data.h"

#include "engine/core/format.h"

namespace Orvik::Data {

// Where the template loads: at its first use in a game, at once while the whole tree is checked.
void EnemiesData::CheckTemplate(engine::ReadContext& ctx) {
    Template.OnLoad([id = id, file = ctx.file(), at = ctx.Path()](engine::GameObject& root) {
        if (templateFault)
            if (const std::string fault = templateFault(root); !fault.empty())
                engine::ReadContext(file).FailAt(
                    at, engine::Format("the template \"{0}\" of {1} {2}", root.name(), id, fault));
        if (checkTemplate) checkTemplate(root);
    });
}

}  // namespace Orvik::Data
