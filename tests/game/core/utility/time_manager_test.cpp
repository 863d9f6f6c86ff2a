/*
 * Checks a registry in which owners ask for a time scale and one result is worked out from all
 * their requests. Requests are keyed by object or by text, can be set, tweened or removed, and
 * last until removed or reset. The registry lives through scene loads, so its entries do too. The
 * remaining tests cover the duration text and the calendar clock, which do not depend on the
 * requests.
 */
#include "game/core/utility/time_manager.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/manual_clock.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "tests/support/app_fixture.h"

namespace {

class TimeManagerTest : public AppFixture {
protected:
    TimeManager& registry = *TimeManager::Instance();
};

TEST_F(TimeManagerTest, SmallestRequestWinsUnlessItIsExactlyOne) {
    struct Case {
        std::vector<float> requests;
        float expected;
    } cases[] = {
        {{}, 0.0f},     {{1, 1.5f}, 1.5f},    {{0.5f, 2}, 0.5f}, {{2, 3}, 2.0f}, {{0.001f, 1}, 0.001f},
        {{1, 1}, 1.0f}, {{1, 1.2f, 3}, 3.0f}, {{1, 0, 2}, 0.0f},
    };
    for (const Case& c : cases) {
        registry.Reset();
        // Reset leaves a "standard" request of 1. Left in place it would change the cases: {2, 3}
        // would have 1 as its smallest and give 3 instead of 2.
        registry.RemoveOwner("standard");
        for (size_t i = 0; i < c.requests.size(); ++i)
            registry.SetTimeScale(std::to_string(i), c.requests[i]);
        EXPECT_FLOAT_EQ(registry.TimeScale(), c.expected) << "case with " << c.requests.size() << " requests";
    }
}

TEST_F(TimeManagerTest, RequestsAreKeyedByObjectIdentityOrTextAndReadOneWhenAbsent) {
    auto* popup = MakeObject("popup");
    auto* other = MakeObject("popup");  // same name, another owner
    EXPECT_FLOAT_EQ(registry.GetTimeScale(popup), 1.0f);
    registry.SetTimeScale(popup, 0.001f);
    // Built at run time so that the later lookup by literal can match by content alone, not by
    // address.
    registry.SetTimeScale(std::string("Pause") + "Menu", 0.5f);
    EXPECT_FLOAT_EQ(registry.GetTimeScale(other), 1.0f);
    EXPECT_FLOAT_EQ(registry.GetTimeScale("PauseMenu"), 0.5f);
    EXPECT_FLOAT_EQ(registry.TimeScale(), 0.001f);
    // An entry outlives its owner until it is removed.
    engine::DestroyImmediate(popup);
    EXPECT_FLOAT_EQ(registry.TimeScale(), 0.001f);
    registry.RemoveOwner(other);  // nothing to remove
    registry.RemoveOwner("PauseMenu");
    EXPECT_FLOAT_EQ(registry.TimeScale(), 0.001f);
}

TEST_F(TimeManagerTest, ResetLeavesOnlyStandardAndSetsTheEngineScaleAtOnce) {
    registry.SetTimeScale("FTUE", 0.0f);
    registry.SetTimeScale("DefeatResult", 2.0f);
    // Set to 0 by hand so that the 1 read below, without a Step between, can only come from Reset.
    engine::Time::SetTimeScale(0.0f);
    registry.Reset();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(registry.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(registry.GetTimeScale("FTUE"), 1.0f);
    registry.SetTimeScale("super punch", 1.2f);
    // The requests are now 1 and 1.2; the smallest is exactly 1, so the largest applies.
    EXPECT_FLOAT_EQ(registry.TimeScale(), 1.2f);
}

TEST_F(TimeManagerTest, KeptAcrossSceneLoadsWithItsRequests) {
    engine::SceneManager::Register("Menu", [](engine::Scene) {});
    registry.SetTimeScale("FTUE", 0.5f);
    engine::SceneManager::LoadScene("Menu");
    Step();
    EXPECT_EQ(TimeManager::Instance(), &registry);
    EXPECT_EQ(registry.gameObject()->name(), "[TimeManager]");
    EXPECT_FLOAT_EQ(registry.TimeScale(), 0.5f);
}

TEST_F(TimeManagerTest, ATweenedRequestStartsFromOneAndDiesWithTheTargetItIsGiven) {
    auto* popup = MakeObject("popup");
    // Taken while the popup is alive, so its entry can still be read after the object is
    // destroyed.
    const TimeManager::Owner popupKey = popup;  // the entry outlives the object
    registry.TweenTimeScale(popup, 0.25f, 1.0f).SetEase(engine::Ease::Linear).SetTarget(popup);
    Step(30);
    const float halfWay = registry.GetTimeScale(popup);
    // 30 frames of 1/60 s are half of the 1 s tween: 1 - 0.75 x 0.5 = 0.625. The tolerance allows
    // for about two frames.
    EXPECT_NEAR(halfWay, 0.625f, 0.03f);
    engine::DestroyImmediate(popup);
    Step(60);
    // Exact equality, because the tween must have stopped; running on, it would have reached 0.25
    // in these 60 frames.
    EXPECT_EQ(registry.GetTimeScale(popupKey), halfWay);

    // On unscaled time a request still moves while the game stands still.
    engine::Time::SetTimeScale(0);
    registry.TweenTimeScale("PauseMenu", 0.0f, 0.5f).SetUpdate(true);
    Step(40);
    EXPECT_EQ(registry.GetTimeScale("PauseMenu"), 0.0f);
}

TEST_F(TimeManagerTest, TimeToStringCountsSecondsMinutesAndUnfoldedHours) {
    // From an hour up the seconds are dropped, and hours are not folded into days: 25 x 3600 + 61
    // gives "25H 1M". Below an hour minutes and seconds are shown, so 307 = 5 x 60 + 7 gives "5M
    // 7S".
    std::pair<int64_t, const char*> cases[] = {
        {45, "45S"},
        {59, "59S"},
        {-5, "-5S"},
        {60, "1M 0S"},
        {307, "5M 7S"},
        {3599, "59M 59S"},
        {3600, "1H 0M"},
        {25 * 3600 + 61, "25H 1M"},
        {26 * 3600 + 5 * 60, "26H 5M"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(TimeManager::TimeToString(seconds), text) << seconds;
}

TEST_F(TimeManagerTest, DeviceTimestampAndSecondsNowReadTheCalendarClock) {
    auto& clock = engine::Clock::Set(std::make_unique<engine::ManualClock>(1609632000, 3600, "CET"));
    // The reading equals the first constructor argument; the 3600 is not added to it.
    EXPECT_EQ(registry.CurrentDeviceTimestamp(), 1609632000);
    EXPECT_EQ(TimeManager::getTimeSecondsNow(), 1609632000);
    clock.Advance(90);
    EXPECT_EQ(registry.CurrentDeviceTimestamp(), TimeManager::getTimeSecondsNow());
}

}  // namespace
