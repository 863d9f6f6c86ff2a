#include "game/data/skin_data.h"

#include "engine/assets/assets.h"
#include "engine/core/format.h"
#include "game/combat/skin_attached_object.h"

namespace Orvik::Data {

void SkinData::CheckAttachedObjects(engine::ReadContext& ctx) {
    ctx.Defer([this, &ctx, at = ctx.Path()] {
        for (auto* list : {&attachedObjects, &previewAttachedObjects})
            for (const auto& objectTemplate : *list)
                if (objectTemplate && !SkinAttachedObject::IsAttachment(objectTemplate.get()))
                    ctx.FailAt(
                        at, engine::Format("the extra object {0} of skin {1} carries no SkinAttachedObject",
                                           engine::Assets::PathOf(*objectTemplate), itemId));
    });
}

}  // namespace Orvik::Data
