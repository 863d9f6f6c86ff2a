#pragma once

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"

namespace Orvik::Data {

// The part of the full super-punch meter that a non-critical punch adds; critical punches use the
// meter's own values.
class SuperPunchMeterSettings : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("punchFill", punchFill);
        f("finisherPunchFill", finisherPunchFill);
    }

    float punchFill = 0.1f;
    float finisherPunchFill = 0.15f;
};

}  // namespace Orvik::Data
