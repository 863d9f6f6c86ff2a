/*
 * Moves a timeline's head by hand and by tween and records which events fire, then repeats this
 * with events bound from data. The head is a normalized position from 0 to 1, while the calls that
 * take seconds convert by the duration. Each forward move fires the events between the old and the
 * new head. The fixture's listeners append names to one list, which Take empties, so a check sees
 * only what fired since the last Take.
 */
#include "game/core/utility/action_timeline.h"

#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "tests/engine/assets/asset_fixture.h"
#include "tests/support/app_fixture.h"

namespace {

using Fired = std::vector<std::string>;

class ActionTimelineTest : public AppFixture {
protected:
    // Events out of position order, so list order and position order differ.
    ActionTimelineTest() : timeline(2) {
        for (auto [name, position] : {std::pair{"a", 0.5f}, {"b", 0.2f}, {"c", 0.0f}, {"d", 1.0f}}) {
            timeline.AddNormalizeEvent(position,
                                       [this](const ActionTimelineEvent& e) { fired.push_back(e.name); });
            // AddNormalizeEvent takes no name, so it is set on the event just added. The listener
            // reads it when it fires and so sees this name.
            timeline._events.back()->name = name;
        }
    }
    Fired Take() { return std::exchange(fired, {}); }

    ActionTimeline timeline;
    Fired fired;
};

// A forward move from h to t fires every event with h <= p <= t, in list order. Because both ends
// count, an event exactly at the head fires when it is reached and again when the head moves on.
TEST_F(ActionTimelineTest, ThePlayHeadFiresWhatItPassesForwardEndsIncludedInListOrder) {
    struct Move {
        float to;  // < -1: Reset
        Fired fired;
    };
    const Move moves[] = {
        {0.3f, {"b", "c"}},       // list order, though c lies before b; c at the old head 0
        {0.5f, {"a"}},            // reaching a position fires it
        {0.5f, {}},               // standing still is not forward
        {0.6f, {"a"}},            // the old head's event fires again on the next forward step
        {0.2f, {}},               // backward fires nothing, not even the ends
        {1.5f, {"a", "b", "d"}},  // clamped to 1, which fires d; b at the old head again
        {-5, {}},                 // Reset fires nothing
        {0.01f, {"c"}},           // an event at 0 fires on the first forward step after Reset
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.to);
        if (m.to < -1)
            timeline.Reset();
        else
            timeline.EvaluateNormalize(m.to);
        EXPECT_EQ(Take(), m.fired);
    }
    EXPECT_FLOAT_EQ(timeline.GetNormalizeTime(), 0.01f);
}

TEST_F(ActionTimelineTest, ExecuteLogsTheEventAndCallsItsListenersOnlyMovingForward) {
    const ActionTimelineEvent& a = *timeline._events[0];
    // The last argument is the direction of travel. With -1 or 0 neither the listeners nor the log
    // are touched.
    a.Execute(timeline, -1);
    a.Execute(timeline, 0);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(engine::Log::Contains("e: a"));
    a.Execute(timeline, 1);
    EXPECT_EQ(Take(), Fired{"a"});
    EXPECT_TRUE(engine::Log::Contains("e: a p: 0.5"));
}

TEST_F(ActionTimelineTest, PlayRunsTheHeadToOneOverTheDurationAndResetStopsIt) {
    engine::Tween tween = timeline.Play();
    Step(30);  // half of the 2 s
    EXPECT_GT(timeline.GetNormalizeTime(), 0);
    EXPECT_LT(timeline.GetNormalizeTime(), 1);
    Step(100);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(timeline.IsEnd());
    EXPECT_FLOAT_EQ(timeline.GetTime(), 2);
    Fired all = Take();
    for (const char* name : {"a", "b", "c", "d"})
        EXPECT_EQ(std::count(all.begin(), all.end(), name), 1) << name;
    // d sits at position 1, so it fires only when the head reaches the end.
    EXPECT_EQ(all.back(), "d");

    timeline.Reset();
    timeline.Play();
    Step(10);
    // Reset in mid-play has to stop the tween as well as move the head. Take discards what the
    // short run fired, and the 200 frames that follow would be enough for a surviving tween to
    // fire the rest.
    timeline.Reset();
    Take();
    Step(200);
    EXPECT_TRUE(Take().empty());
    EXPECT_FLOAT_EQ(timeline.GetNormalizeTime(), 0);
}

TEST_F(ActionTimelineTest, PlayingAgainReplacesTheRunningTweenSoResetStopsEverything) {
    timeline.Play();
    Step(5);
    // Started while the first tween is still running. If both ran, Reset would stop only the later
    // one and the other would go on firing.
    timeline.Play();
    Step(5);
    timeline.Reset();
    Take();
    Step(200);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ActionTimelineTest, TimesInSecondsMapOntoTheHeadAndDistancesFollowTheList) {
    timeline.EvaluateClamp(1);  // of 2 s
    EXPECT_FLOAT_EQ(timeline.GetNormalizeTime(), 0.5f);
    timeline.EvaluateClampSpeed(5);
    EXPECT_TRUE(timeline.IsEnd());
    timeline.Reset();
    // Unlike the clamping calls, this one wraps: 2.5 s on a 2 s timeline is 0.5 s, which is a head
    // of 0.25.
    timeline.Evaluate(2.5f);  // wrapped
    EXPECT_FLOAT_EQ(timeline.GetNormalizeTime(), 0.25f);

    // Distances are in seconds: (0.5 - 0.2) x 2 = 0.6. An unknown name gives 0.
    EXPECT_FLOAT_EQ(timeline.GetDistanceBetwen("b", "a"), 0.6f);
    EXPECT_FLOAT_EQ(timeline.GetDistanceBetwen("b", "missing"), 0);
    // The neighbour is the next in the list and not the next in time, so the result can be
    // negative: (0.2 - 0.5) x 2 = -0.6.
    EXPECT_FLOAT_EQ(timeline.GetDistanceTo("a"), -0.6f);  // the next in the list is b
    EXPECT_FLOAT_EQ(timeline.GetDistanceTo("d"), 0);      // last, at the end
    EXPECT_FLOAT_EQ(timeline.GetNextDistance(*timeline._events[2]), 2);
    // An event that is not in the list gives -1, which a caller must not take for a distance.
    EXPECT_FLOAT_EQ(timeline.GetNextDistance(ActionTimelineEvent{}), -1);

    // A time of 1.5 s is stored as 1.5 / 2 = 0.75. A null callback is accepted, and the event gets
    // a default name.
    ActionTimelineEvent& late = timeline.AddEvent(1.5f, nullptr);
    EXPECT_EQ(late.name, "Runtime Event");
    EXPECT_FLOAT_EQ(late.position, 0.75f);
}

TEST_F(ActionTimelineTest, ListenersAddedInCodeSurviveTheListGrowing) {
    // Enough additions to make the list grow; they lie at 0.9, outside the step to 0.3, so only
    // the first events can fire.
    for (int i = 0; i < 40; ++i) timeline.AddNormalizeEvent(0.9f, nullptr);
    timeline.EvaluateNormalize(0.3f);
    EXPECT_EQ(Take(), (Fired{"b", "c"}));
}

// A component with a timeline whose events the data binds to its methods.
class TimelineUser : public engine::Behaviour {
public:
    ActionTimeline timeline;
    Fired heard;
    // Data binds to methods by the names given here. Heard takes the event and Ping takes nothing,
    // so both forms of callback are covered.
    void Reflect(engine::Fields& f) {
        f("timeline", timeline);
        f.Method("Heard", &TimelineUser::Heard);
        f.Method("Ping", &TimelineUser::Ping);
    }
    void Heard(const ActionTimelineEvent& e) { heard.push_back(e.name); }
    void Ping() { heard.push_back("ping"); }
};

class ActionTimelineDataTest : public assets_test::AssetFixture {
protected:
    ActionTimelineDataTest() { engine::Types::Register<TimelineUser>("TimelineUser"); }
};

// One event targets its own object and the other the child Fist. After Instantiate both must call
// the copy's components, so the original hears nothing.
TEST_F(ActionTimelineDataTest, EventsFromDataCallTheirBoundMethodsOnTheCopy) {
    Write("templates/user.json", R"({"type": "GameObject", "name": "User",
      "components": [{"type": "TimelineUser", "timeline": {"_duration": 3, "_events": [
        {"name": "swing", "position": 0.25, "callback": [{"target": "#:TimelineUser", "method": "Heard"}]},
        {"name": "hit", "position": 0.75, "callback": [{"target": "#Fist:TimelineUser", "method": "Ping"}]}]}}],
      "children": [{"name": "Fist", "components": [{"type": "TimelineUser"}]}]})");
    auto* original = engine::Assets::Load<TimelineUser>("templates/user");
    TimelineUser* user = engine::Instantiate(original);
    auto* fist = user->transform()->Find("Fist")->gameObject()->GetComponent<TimelineUser>();
    EXPECT_FLOAT_EQ(user->timeline.Duration(), 3);
    ASSERT_EQ(user->timeline.events().size(), 2u);
    EXPECT_NE(user->timeline.events()[0], original->timeline.events()[0]);  // the copy has its own

    // The move from 0 to 0.5 passes only swing at 0.25; the move on to 1 passes hit at 0.75.
    user->timeline.EvaluateNormalize(0.5f);
    EXPECT_EQ(user->heard, Fired{"swing"});
    user->timeline.EvaluateNormalize(1);
    EXPECT_EQ(fist->heard, Fired{"ping"});
    EXPECT_TRUE(original->heard.empty());
}

// Method names are resolved during the load, so a wrong one throws there and not when the event
// would fire. The message has to name both the file and the place of the binding inside it.
TEST_F(ActionTimelineDataTest, AnEventBoundToAMissingMethodFailsTheLoadWithItsPath) {
    Write("templates/broken.json", R"({"type": "GameObject", "name": "User",
      "components": [{"type": "TimelineUser", "timeline": {"_events": [
        {"name": "swing", "position": 0.25, "callback": [{"target": "#:TimelineUser", "method": "Nope"}]}]}}]})");
    try {
        engine::Assets::Load<TimelineUser>("templates/broken");
        // Reached only if the load did not throw.
        FAIL() << "loaded";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("assets/templates/broken.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("timeline._events[0].callback[0]"), std::string::npos)
            << e.what();
    }
}

}  // namespace
