/*
 * Sets the frame rate at start, then turns the time since the last energy stamp into energy.
 * ReplayEnergy uses up the elapsed seconds one period at a time and writes back a stamp that lies
 * the unused seconds in the past. Inventory holds both the energy and the stamp, so it must be set
 * up before this runs.
 */
#include "game/save/boot_strapper.h"

#include "engine/core/application.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/data/db.h"
#include "game/save/energy_helper.h"
#include "game/save/inventory.h"

namespace meta {

void BootStrapper::Awake() {
    engine::Application::targetFrameRate = 60;
    ReplayEnergy();
}

void BootStrapper::ReplayEnergy() {
    Inventory& inventory = *Inventory::Instance();
    if (inventory.StartupRefused()) return;
    const Orvik::Data::TableEnergy& table = *Orvik::Data::DB::Instance()->energy();

    int64_t elapsed = EnergyHelper::UnixTimeSeconds() - inventory.lastEnergyUse.Value();
    engine::Log::Info(engine::Format("energy: got some time: {0}", elapsed));
    if (table.restoreOneEnergySeconds <= 0) {
        // A period of 0 would never use up the elapsed time.
        engine::Log::Error(engine::Format(
            "energy: restoreOneEnergySeconds is {0}, so no energy is refilled; the energy table must give a "
            "period above 0",
            table.restoreOneEnergySeconds));
    } else {
        while (elapsed >= table.restoreOneEnergySeconds) {
            if (inventory.Energy.Value() < table.maxEnergy) {
                inventory.Energy.SetValue(inventory.Energy.Value() + 1);
                elapsed -= table.restoreOneEnergySeconds;
                engine::Log::Info(
                    engine::Format("energy {0}; got time: {1}", inventory.Energy.Value(), elapsed));
            } else {
                // Also lowers an energy above the cap.
                engine::Log::Info("energy full: setting to 0");
                inventory.Energy.SetValue(table.maxEnergy);
                elapsed = 0;
            }
        }
    }
    engine::Log::Info(engine::Format("not enough time to add energy: {0};", elapsed));
    inventory.Energy.Save();
    // With a period of 300, 700 elapsed seconds add two units below the cap and leave 100, so the
    // stamp becomes now minus 100. A negative elapsed time skips the loop and leaves the old stamp
    // in place.
    inventory.lastEnergyUse.SetValue(EnergyHelper::UnixTimeSeconds() - elapsed);
}

}  // namespace meta
