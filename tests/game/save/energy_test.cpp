/*
 * Checks how energy returns with the passing of time, and the times that spending, adding,
 * watching a video and logging in leave behind. ReplayEnergy takes the seconds between the stored
 * UNIX_TIME and the clock, turns whole periods into energy and moves the reference so that the
 * remainder counts towards the next one. The clock stands at kNow until a test moves it, which
 * makes every expected time exact. A test first sets the table and restarts if it needs to, then
 * presets the stored values, and only then brings up the save that reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "game/save/boot_strapper.h"
#include "game/save/energy_helper.h"
#include "game/save/inventory.h"
#include "game/save/last_chance_write.h"
#include "tests/game/save/save_fixture.h"

namespace {

using save_test::kNow;
using save_test::SaveFixture;

class EnergyTest : public SaveFixture {
protected:
    // Sets the table text for the next start; the caller has to restart afterwards, or the running
    // tables stay in use.
    void EnergyTable(int maxEnergy, int period) {
        tables["tables/energy"] = R"({"type": "TableEnergy", "maxEnergy": )" + std::to_string(maxEnergy) +
                                  R"(, "restoreOneEnergySeconds": )" + std::to_string(period) + "}";
    }
};

TEST_F(EnergyTest, TheBootReplaysOneEnergyPerWholePeriodUpToTheCap) {
    struct Case {
        const char* what;
        int energy;
        int64_t elapsed;  // since the stored reference; -1: never stored
        int period;
        int expectedEnergy;
        int64_t expectedCarry;  // the new reference is now less this
        std::vector<std::string> lines;
    };
    // Traced for the partial refill: 1000 s at 300 s each give three energy, 15 to 18, and leave
    // 100 s, so the new reference is now less 100. At the cap the remainder is dropped instead: 19
    // becomes 20 after one period and the 700 s left are set to 0. With a negative time or a
    // period of 0 the reference stays as stored, so the carry equals the elapsed time.
    const Case cases[] = {
        {"a fresh install fills up",
         20,
         -1,
         300,
         20,
         0,
         {"energy: got some time: 1609761600", "energy full: setting to 0",
          "not enough time to add energy: 0;"}},
        {"a partial refill keeps the left-over part",
         15,
         1000,
         300,
         18,
         100,
         {"energy: got some time: 1000", "energy 16; got time: 700", "energy 17; got time: 400",
          "energy 18; got time: 100", "not enough time to add energy: 100;"}},
        {"the cap is reached",
         19,
         1000,
         300,
         20,
         0,
         {"energy 20; got time: 700", "energy full: setting to 0", "not enough time to add energy: 0;"}},
        {"an energy above the cap comes down", 25, 300, 300, 20, 0, {"energy full: setting to 0"}},
        {"less than a period changes nothing",
         15,
         299,
         300,
         15,
         299,
         {"not enough time to add energy: 299;"}},
        {"a clock set back adds nothing", 10, -50, 300, 10, -50, {"energy: got some time: -50"}},
        {"a period of 0 refills nothing", 10, 5000, 0, 10, 5000, {"restoreOneEnergySeconds is 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnergyTable(20, c.period);
        // Each case needs an empty store, above all the fresh install, which relies on UNIX_TIME
        // having no key.
        Restart(false);
        Preset("ENERGY", "{\"m_Value\":" + std::to_string(c.energy) + "}");
        // Without a stored time the reference counts as 0, so the elapsed time is the whole of
        // kNow, 1609761600 s. Only exactly -1 means "not stored"; -50 is a real case, a reference
        // 50 s in the future.
        if (c.elapsed != -1) Preset("UNIX_TIME", "{\"m_Value\":" + std::to_string(kNow - c.elapsed) + "}");
        Inventory& inventory = Start();
        meta::BootStrapper::ReplayEnergy();
        EXPECT_EQ(inventory.Energy.Value(), c.expectedEnergy);
        EXPECT_EQ(inventory.lastEnergyUse.Value(), kNow - c.expectedCarry);
        // The stored text matters as much as the value in memory, since the next boot counts from
        // it.
        EXPECT_EQ(Stored("UNIX_TIME"), "{\"m_Value\":" + std::to_string(kNow - c.expectedCarry) + "}");
        for (const std::string& line : c.lines) EXPECT_TRUE(engine::Log::Contains(line)) << line;
    }
}

TEST_F(EnergyTest, EnergyTimesKeepWorkingPast2038) {
    // 2 to the power of 32 is 4294967296, which a 32-bit integer would cut to 0. The 600 s since
    // the reference are two periods of 300 s, so 5 becomes 7 with nothing carried over.
    clock->SetNow(int64_t{1} << 32);
    Preset("ENERGY", R"({"m_Value":5})");
    Preset("UNIX_TIME", R"({"m_Value":4294966696})");  // 600 s earlier, beyond a 32-bit int
    Inventory& inventory = Start();
    meta::BootStrapper::ReplayEnergy();
    EXPECT_EQ(inventory.Energy.Value(), 7);
    EXPECT_EQ(Stored("UNIX_TIME"), R"({"m_Value":4294967296})");
}

TEST_F(EnergyTest, TheBootComponentSetsTheFrameRateAndReplaysWhenMade) {
    Preset("ENERGY", R"({"m_Value":3})");
    Preset("UNIX_TIME", "{\"m_Value\":" + std::to_string(kNow - 600) + "}");
    // A value other than 60 beforehand, so that the check below proves the component set it.
    engine::Application::targetFrameRate = -1;
    // No frame is stepped after this, so both effects must happen while the component is being
    // added.
    MakeObject("boot")->AddComponent<meta::BootStrapper>();
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_EQ(Inventory::Instance()->Energy.Value(), 5);
}

TEST_F(EnergyTest, SpendingAddingAndVideosMoveTheirReferenceTimes) {
    tables["tables/energy"] =
        R"({"type": "TableEnergy", "maxEnergy": 20, "energyPerGame": 5, "energyForAd": 8})";
    Restart(false);
    Preset("ENERGY", R"({"m_Value":3})");
    Inventory& inventory = Start();
    // A game costs 5 but only 3 are left: the energy stops at 0 and does not go to -2, and the
    // reference time is still set.
    inventory.EnergySpend();
    EXPECT_EQ(inventory.Energy.Value(), 0);
    EXPECT_EQ(inventory.lastEnergyUse.Value(), kNow);

    clock->Advance(30);
    inventory.Energy.SetValue(19);
    inventory.EnergyAdd();
    // The first call reaches the cap of 20; this one must leave it there.
    inventory.EnergyAdd();
    EXPECT_EQ(inventory.Energy.Value(), 20);
    EXPECT_EQ(inventory.lastEnergyUse.Value(), kNow + 30);

    clock->Advance(30);
    inventory.Energy.SetValue(15);
    // 15 and 8 would be 23, so the cap applies here too. A video stamps its own time, and the
    // refill reference stays at kNow + 30 although the clock is at kNow + 60.
    inventory.EnergyAddFromAd();
    EXPECT_EQ(inventory.Energy.Value(), 20);
    EXPECT_EQ(inventory.lastEnergyAdUse.Value(), kNow + 60);
    EXPECT_EQ(inventory.lastEnergyUse.Value(), kNow + 30);
}

TEST_F(EnergyTest, CountdownsShowTheirPartsWithoutDaysOrSign) {
    struct Case {
        int64_t seconds;
        const char* mmss;
        const char* hhmmss;
    };
    // 90061 s are one day, one hour, one minute and one second, and the day is dropped. The short
    // form likewise drops hours: 3700 s show as 01:40, not 61:40. Negative times show the digits
    // of their absolute value.
    const Case cases[] = {
        {300, "05:00", "00:05:00"},   {3700, "01:40", "01:01:40"}, {3000, "50:00", "00:50:00"},
        {90061, "01:01", "01:01:01"}, {0, "00:00", "00:00:00"},    {-65, "01:05", "00:01:05"},
        {-3661, "01:01", "01:01:01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnergyHelper::TimeToMMSS(c.seconds), c.mmss) << c.seconds;
        EXPECT_EQ(EnergyHelper::TimeToHHMMSS(c.seconds), c.hhmmss) << c.seconds;
    }
}

TEST_F(EnergyTest, TheLoginTimeIsStampedWhenTheStampStarts) {
    MakeObject("login")->AddComponent<LastChanceWrite>();
    // The stamp is written when the component starts, which takes a frame, so without this step
    // the key would not be there.
    Step();
    EXPECT_EQ(Stored("lastLoginTime"), "{\"m_Value\":" + std::to_string(kNow) + "}");
}

}  // namespace
