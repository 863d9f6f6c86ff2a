#pragma once

#include "engine/assets/fields.h"
#include "game/data/bone_type.h"
#include "game/data/fx_type.h"

namespace Orvik::RuntimeFlow {

// A pooled effect a status effect shows on its bearer, and the bone of the bearer's body it hangs on.
struct FXSpawnInfo {
    Orvik::FX::FXType fX = Orvik::FX::FXType::None;
    BoneType bone = BoneType::Head;
    void Reflect(engine::Fields& f) {
        f("fX", fX);
        f("bone", bone);
    }
};

}  // namespace Orvik::RuntimeFlow
