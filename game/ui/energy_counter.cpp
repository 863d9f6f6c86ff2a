/*
 * Shows energy against its maximum and works out from the time stamp in lastEnergyUse how many
 * points are due. Update writes the new stamp and energy to the inventory, and the change event
 * then leads to Refresh, which sets the text, currentValue and the countdown's visibility.
 */
#include "game/ui/energy_counter.h"

#include <algorithm>
#include <string>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "game/data/db.h"
#include "game/save/energy_helper.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

void EnergyCounter::Reflect(engine::Fields& f) {
    Counter::Reflect(f);
    f("refreshCounter", refreshCounter);
}

void EnergyCounter::Start() {
    PlayerPrefsData<int>& energy = Inventory::Instance()->Energy;
    energyChanged_ = energy.OnChange.Subscribe([this](const int& n) { Refresh(n); });
    Refresh(energy.Value());
}

void EnergyCounter::Refresh(int energy) {
    engine::Text* countdown = refreshCounter.get();
    if (!countdown) {
        energyChanged_.Reset();
        return;
    }
    const int maxEnergy = Orvik::Data::DB::Instance()->energy()->maxEnergy;
    currentValue = energy;
    if (engine::Text* label = text.get()) label->SetText(engine::Format("{0}/{1}", energy, maxEnergy));
    countdown->gameObject()->SetActive(energy < maxEnergy);
}

void EnergyCounter::Update() {
    const auto& table = *Orvik::Data::DB::Instance()->energy();
    if (currentValue >= table.maxEnergy) return;
    const int64_t now = EnergyHelper::UnixTimeSeconds();
    // Limits the work to one pass per Unix second, however many frames fall into it.
    if (now == lastSeconds) return;
    lastSeconds = now;
    Inventory& inventory = *Inventory::Instance();
    const int64_t next = inventory.lastEnergyUse.Value() + table.restoreOneEnergySeconds;
    if (engine::Text* countdown = refreshCounter.get())
        countdown->SetText(EnergyHelper::TimeToMMSS(next - now));
    // The test for a positive period also guards the division below.
    if (now >= next && table.restoreOneEnergySeconds > 0) {
        // Every whole period since the last point counts, also those spent with the counter
        // hidden; the part of a period already run stays run.
        const int64_t periods = (now - inventory.lastEnergyUse.Value()) / table.restoreOneEnergySeconds;
        // Summed in 64 bits, so a very long absence cannot overflow before the cap applies.
        const int64_t energy =
            std::min<int64_t>(int64_t{inventory.Energy.Value()} + periods, table.maxEnergy);
        engine::PrefsBatch batch;
        // With a period of 300 and 700 seconds gone, 2 points are due and the stamp moves by 600,
        // leaving 100 already run.
        inventory.lastEnergyUse.SetValue(inventory.lastEnergyUse.Value() +
                                         periods * table.restoreOneEnergySeconds);
        inventory.Energy.SetValue(static_cast<int>(energy));
        // Lets the next Update redraw the countdown within the same second, from the new stamp.
        lastSeconds = 0;
    }
}

}  // namespace Orvik::UI
