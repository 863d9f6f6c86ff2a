#pragma once

#include "game/combat/fx_item.h"

namespace Orvik::FX {

// A stun effect: keeps itself upright whatever the bone it hangs on does.
class FXStun : public FXItem {
public:
    void Reflect(engine::Fields& f) { FXItem::Reflect(f); }
    // After the animator has posed the bones (LateUpdate), so what is drawn stands upright.
    void LateUpdate() override;
};

}  // namespace Orvik::FX
