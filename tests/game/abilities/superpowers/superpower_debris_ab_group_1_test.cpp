/*
 * Checks the super punch from the button tap to the moment the hero is free again, and its two
 * shockwave fronts on their own. Most effects are read from the engine log: the button press, the
 * shockwave and the direction of each front leave lines that the tests count. Launch tests boot a
 * scene with a full meter and tap the button, while the front test calls the shockwave directly on
 * an ability it builds itself. Timing matters throughout, as the ability, the god mode after it
 * and the fronts each end at their own moment.
 */
#include "game/abilities/superpowers/superpower_debris_ab_group_1.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/abilities/super_punch_meter.h"
#include "game/core/utility/time_manager.h"
#include "game/save/inventory.h"
#include "game/ui/hud/button_super_punch.h"
#include "tests/game/abilities/superpowers/super_punch_fixture.h"

namespace super_punch_test {
namespace {

using Orvik::RuntimeFlow::SuperpowerDebris_ABGroup_1;
using Orvik::RuntimeFlow::SuperPunchMeter;

class SuperPunchTest : public SuperPunchFixture {
protected:
    SuperpowerDebris_ABGroup_1* Running() const { return hero->HasAbility<SuperpowerDebris_ABGroup_1>(); }
    // Counts lines in the log, so a tap that is ignored must also write none.
    int Presses() const { return Count("LogToAmp Super_power_button_pressed"); }
    // Log lines that are exactly the text (the fronts write their direction alone).
    static int Exactly(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::Lines()) n += line.text == text;
        return n;
    }
};

TEST_F(SuperPunchTest, AFullCarriedMeterLightsTheButtonAndATapLaunchesTheSuperPunchOnceThenGivesTheHeroBack) {
    // Starts from a save in which the superpower was never used, so the flag can be seen turning
    // true, both in the inventory and in the stored preferences.
    Boot(false);
    ButtonSuperPunch* button = ButtonSuperPunch::Instance.get();
    ASSERT_NE(button, nullptr);
    SuperPunchMeter* meter = hero->superPunchMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_FLOAT_EQ(button->fillSource->fillAmount(), 1);
    EXPECT_TRUE(button->punchReady->activeSelf());

    TapSuperPunch();
    EXPECT_EQ(Presses(), 1);
    EXPECT_EQ(Inventory::Instance()->superpunchUses, 1);
    EXPECT_TRUE(Inventory::Instance()->ftueStages.Value().superpowerUse);
    EXPECT_NE(engine::Prefs::GetString("FTUE_STAGES").find(R"("superpowerUse":true)"), std::string::npos);
    ASSERT_NE(Running(), nullptr);
    EXPECT_TRUE(Running()->Busy);
    EXPECT_TRUE(hero->IsGod());
    EXPECT_TRUE(hero->UserInputIgnore());

    // A second tap and Space while the meter runs down launch nothing more.
    TapSuperPunch();
    engine::Input::QueueKey(engine::KeyCode::Space, true);
    Step();
    engine::Input::QueueKey(engine::KeyCode::Space, false);
    // Still inside the run: the meter has to be partly drained here, neither full nor empty. The
    // further second below goes past the end, where it is exactly 0.
    StepSeconds(1.2);
    EXPECT_EQ(Presses(), 1);
    EXPECT_EQ(Count("e: Shockwave"), 1);
    EXPECT_EQ(Exactly("1"), 1);
    EXPECT_EQ(Exactly("-1"), 1);
    EXPECT_LT(button->fillSource->fillAmount(), 1);
    EXPECT_GT(button->fillSource->fillAmount(), 0);

    StepSeconds(1);
    EXPECT_EQ(Running(), nullptr);
    EXPECT_FALSE(hero->UserInputIgnore());
    EXPECT_FLOAT_EQ(meter->fill, 0);
}

TEST_F(SuperPunchTest, GodModeEndsTwoTenthsOfARealSecondAfterTheEndWhateverTheTimeScale) {
    // At scale 0 the game clock stands still, so the ability and the god mode can only end if both
    // count real time. Each scale gets a fresh boot with a full meter.
    for (float scale : {1.0f, 0.0f}) {
        Boot();
        TimeManager::Instance()->SetTimeScale("test", scale);
        TapSuperPunch();
        ASSERT_NE(Running(), nullptr) << scale;
        // The end event sits at 0.95 of a 2 s timeline on real time.
        StepSeconds(1.95);
        EXPECT_EQ(Running(), nullptr) << scale;
        EXPECT_TRUE(hero->IsGod()) << scale;
        StepSeconds(0.2);
        EXPECT_FALSE(hero->IsGod()) << scale;
        TimeManager::Instance()->RemoveOwner("test");
    }
}

TEST_F(SuperPunchTest, EachFrontHitsTheEnemiesOfItsSideOnceAsItPassesThemAndStopsAtThirtyUnits) {
    Boot();
    const float x = hero->transform()->position().x;
    Enemy* near = AddEnemy(x + 5, 1);
    Enemy* behind = AddEnemy(x - 1, 1);  // in the right queue, left of the hero
    // Beyond the 30 units a front travels, so it must keep its health even though it waits in the
    // right queue.
    Enemy* far = AddEnemy(x + 35, 1);
    Enemy* left = AddEnemy(x - 5, -1);
    Enemy* gone = AddEnemy(x + 10, 1);
    ASSERT_FALSE(hero->Layers().empty()) << "no street span under the hero";

    // The game time of each enemy's first loss of health.
    std::map<Enemy*, double> hitAt;
    // Keeps the first time only, as later calls skip an enemy that is already in the map. The
    // enemy that gets destroyed is left out, since reading its health afterwards would touch a
    // dead object.
    auto note = [&] {
        for (Enemy* e : {near, behind, far, left})
            if (e->Health().CurrentValue() < 1000 && !hitAt.count(e)) hitAt[e] = engine::Time::time();
    };
    // Built without a launch, so no timeline runs and the hero has to be set by hand before the
    // shockwave.
    SuperpowerDebris_ABGroup_1 power;
    power._character = hero;
    const double start = engine::Time::time();
    power.OnShockwave();
    EXPECT_EQ(Exactly("1"), 1);
    EXPECT_EQ(Exactly("-1"), 1);
    // Noted before any step, which is why the time of the hit can be compared with the start
    // exactly.
    note();
    ASSERT_EQ(hitAt.count(behind), 1u) << "hit on the front's first frame";
    EXPECT_DOUBLE_EQ(hitAt[behind], start);
    // Destroyed while it is still queued and before the front arrives, so the front has to pass an
    // entry whose object is gone.
    engine::DestroyImmediate(gone->gameObject());
    // An enemy 5 units away is hit after about 1 s. At that pace 30 units take 6 s and 35 would
    // take 7, so eight seconds are enough to show that the front stopped.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        Step();
        note();
    }
    ASSERT_EQ(hitAt.count(near), 1u);
    EXPECT_NEAR(hitAt[near] - start, 1.0, 0.1);
    ASSERT_EQ(hitAt.count(left), 1u);
    EXPECT_NEAR(hitAt[left] - start, 1.0, 0.1);
    EXPECT_EQ(hitAt.count(far), 0u);
    // Once each: the damage of one front's roll, taken once.
    const float taken = 1000 - near->Health().CurrentValue();
    EXPECT_GT(taken, 0);
    EXPECT_FLOAT_EQ(1000 - behind->Health().CurrentValue(), taken);
}

TEST_F(SuperPunchTest, AnAssetThatNeverEndsOrHasItsEventsOutOfOrderFailsToLoadNamingTheFile) {
    // The first timeline has no OnEnd at all. The second has one at 0.2, but the shockwave follows
    // at 0.5, after the ability would be over.
    struct Case {
        const char* name;
        const char* events;
    } cases[] = {
        {"no_end", R"([{"position": 0.1, "callback": [{"target": "#", "method": "OnBegin"}]}])"},
        {"end_first", R"([{"position": 0.2, "callback": [{"target": "#", "method": "OnEnd"}]},
                         {"position": 0.5, "callback": [{"target": "#", "method": "OnShockwave"}]}])"},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("abilities/superpowers/") + c.name;
        Write(path + ".json",
              std::string(R"({"type": "SuperpowerDebris_ABGroup_1", "_lifetime": {"_events": )") + c.events +
                  "}}");
        try {
            engine::Assets::Load<SuperpowerDebris_ABGroup_1>(path);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(path + ".json"), std::string::npos) << e.what();
        }
    }
    // The shipped asset has to pass the same checks, so a rule that refuses everything is noticed
    // too.
    EXPECT_NO_THROW(engine::Assets::Load<SuperpowerDebris_ABGroup_1>("abilities/superpowers/super_punch"));
}

}  // namespace
}  // namespace super_punch_test
