/*
 * Checks a counter that writes a number into a text label through a format, set directly with
 * SetValue or counted up with DoValue over a duration.
 */
#include "game/ui/widgets/value_counter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::UI::ValueCounter;

class ValueCounterTest : public AppFixture {
protected:
    // Each call builds a new counter and points label at its text, so label belongs to the latest
    // one made.
    ValueCounter* Make(const std::string& format, float duration = 0.3f) {
        engine::GameObject* go = MakeObject("counter");
        label = go->AddComponent<engine::Text>();
        ValueCounter* counter = go->AddComponent<ValueCounter>();
        counter->_label = label;
        counter->_format = format;
        counter->_duration = duration;
        return counter;
    }

    engine::Text* label = nullptr;
};

TEST_F(ValueCounterTest, ShowsTheValueTruncatedTowardZeroInItsFormat) {
    struct Case {
        std::string format;
        float value;
        std::string shown;
    };
    // Truncation drops the fraction toward zero: -3.7 shows -3, where a floor would show -4. An
    // empty format shows nothing, yet the exact value is still kept and returned.
    for (const Case& c : {Case{"+{0}", 12.9f, "+12"}, Case{"{0}", -3.7f, "-3"},
                          Case{"{0} kills", 0.99f, "0 kills"}, Case{"", 42, ""}}) {
        ValueCounter* counter = Make(c.format);
        counter->SetValue(c.value);
        EXPECT_EQ(label->text(), c.shown) << c.format;
        EXPECT_FLOAT_EQ(counter->GetValue(), c.value);
    }
}

TEST_F(ValueCounterTest, CountsUpOnRealTimeWhileTheGameIsPaused) {
    ValueCounter* counter = Make("+{0}", 0.3f);
    counter->SetValue(0);
    engine::Time::SetTimeScale(0);
    bool done = false;
    counter->DoValue(12.9f).OnComplete([&] { done = true; });
    // Five frames are about 0.08 s of the 0.3 s, so the value must lie strictly between its ends
    // although game time stands still; 30 more frames pass the end.
    Step(5);
    EXPECT_FALSE(done);
    EXPECT_GT(counter->GetValue(), 0);
    EXPECT_LT(counter->GetValue(), 12.9f);
    Step(30);
    EXPECT_TRUE(done);
    EXPECT_EQ(label->text(), "+12");
    engine::Time::SetTimeScale(1);
}

TEST_F(ValueCounterTest, WithoutDurationShowsTheTargetAtOnceAndStillCompletesForCallers) {
    ValueCounter* counter = Make("{0}", 0);
    bool done = false;
    // The callback is attached after DoValue has returned, so completion has to wait for the next
    // step; completing inside DoValue would leave this caller without its call. The text, however,
    // is right before a frame passes.
    counter->DoValue(7).OnComplete([&] { done = true; });
    EXPECT_EQ(label->text(), "7");
    Step();
    EXPECT_TRUE(done);
}

}  // namespace
