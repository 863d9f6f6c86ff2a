#pragma once

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"

namespace Orvik::Data {

// The energy rules' numbers.
class TableEnergy : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("maxEnergy", maxEnergy);
        f("energyPerGame", energyPerGame);
        f("energyForAd", energyForAd);
        f("restoreOneEnergySeconds", restoreOneEnergySeconds);
        f("restoreAdForEnergySeconds", restoreAdForEnergySeconds);
    }

    int maxEnergy = 20;     // refill and video rewards stop there
    int energyPerGame = 5;  // what a level start from the location list costs
    int energyForAd = 5;    // what a rewarded video gives
    int restoreOneEnergySeconds = 300;
    int restoreAdForEnergySeconds = 3000;  // between two energy videos
};

}  // namespace Orvik::Data
