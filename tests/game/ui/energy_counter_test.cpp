#include "game/ui/energy_counter.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/manual_clock.h"
#include "game/save/inventory.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::EnergyCounter;

// The shipped energy table: 20 at most, one point every 300 s.
class EnergyCounterTest : public UIFixture {
protected:
    EnergyCounterTest() : clock(engine::Clock::Set(std::make_unique<engine::ManualClock>(1'700'000'000))) {}

    EnergyCounter* Make() {
        EnergyCounter* counter = AddTemplate<EnergyCounter>("templates/ui/energy_counter");
        Step();
        return counter;
    }
    engine::GameObject* Countdown(EnergyCounter* counter) { return counter->refreshCounter->gameObject(); }

    engine::ManualClock& clock;
    Inventory& inventory = *Inventory::Instance();
};

TEST_F(EnergyCounterTest, ShowsEnergyOutOfTheMaximumAndTheCountdownOnlyBelowIt) {
    inventory.Energy.SetValue(20);
    EnergyCounter* counter = Make();
    EXPECT_EQ(counter->text->text(), "20/20");
    EXPECT_FALSE(Countdown(counter)->activeSelf());

    inventory.EnergySpend();  // 15, and the countdown of the next point starts now
    EXPECT_EQ(counter->text->text(), "15/20");
    EXPECT_TRUE(Countdown(counter)->activeSelf());
    clock.Advance(1);
    Step();
    EXPECT_EQ(counter->refreshCounter->text(), "04:59");
}

TEST_F(EnergyCounterTest, GrantsEveryWholePeriodGoneByAndKeepsThePartOfAPeriodAlreadyRun) {
    inventory.Energy.SetValue(5);
    inventory.lastEnergyUse.SetValue(clock.UnixSeconds() - 299);
    EnergyCounter* counter = Make();
    EXPECT_EQ(inventory.Energy.Value(), 5);
    clock.Advance(1);
    Step();
    EXPECT_EQ(inventory.Energy.Value(), 6);
    EXPECT_EQ(inventory.lastEnergyUse.Value(), clock.UnixSeconds());
    EXPECT_EQ(counter->text->text(), "6/20");

    // A long gap while the game runs grants a point per whole period; the countdown goes on
    // from where the last period stands, not from the grant.
    clock.Advance(1050);
    Step(3);
    EXPECT_EQ(inventory.Energy.Value(), 9);
    EXPECT_EQ(inventory.lastEnergyUse.Value(), clock.UnixSeconds() - 150);
    clock.Advance(1);
    Step();
    EXPECT_EQ(counter->refreshCounter->text(), "02:29");

    // Time spent hidden is not lost: it is granted once the counter is active again.
    counter->gameObject()->SetActive(false);
    clock.Advance(600);
    Step();
    EXPECT_EQ(inventory.Energy.Value(), 9);
    counter->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(inventory.Energy.Value(), 11);

    // Never past the maximum.
    clock.Advance(300 * 30);
    Step();
    EXPECT_EQ(inventory.Energy.Value(), 20);
    EXPECT_FALSE(Countdown(counter)->activeSelf());
}

TEST_F(EnergyCounterTest, WithoutItsCountdownTextItStopsFollowingTheEnergy) {
    inventory.Energy.SetValue(10);
    auto* copy = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/energy_counter"));
    EnergyCounter* counter = copy->GetComponent<EnergyCounter>();
    counter->refreshCounter = nullptr;
    Step();
    inventory.Energy.SetValue(12);
    EXPECT_EQ(counter->text->text(), "0/0");
}

}  // namespace
}  // namespace ui_test
