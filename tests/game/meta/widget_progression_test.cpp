/*
 * Checks the strip of level marks: which marks, header and icons it shows for a given completion,
 * how the current mark pulses, and when a tool tip appears. A test may write its own small level
 * table first, then calls Make, then Fill for each completion it wants to see. Fill puts the
 * number in the save and has the strip show itself again, so one strip lives through a sequence of
 * fills and carries state from one to the next, as do the tool-tip flags in the save.
 */
#include "game/meta/widget_progression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/time.h"
#include "game/flow/ftue_utility.h"
#include "game/save/inventory.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::WidgetProgression;
using Orvik::UI::WidgetProgressionLevel;
using Status = WidgetProgressionLevel::Status;

Inventory& Save() {
    return *Inventory::Instance();
}

// The shipped strip and tutorial overlay, on the shipped levels unless a test writes its own.
class WidgetProgressionTest : public UIFixture {
protected:
    // WriteLevels, where a test uses it, comes before this, so that the strip is made over the
    // test's own levels.
    void Make() {
        overlay = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/ftue_overlay"))
                      ->GetComponent<FTUEUtility>();
        strip = AddTemplate<WidgetProgression>("templates/ui/widget_progression");
        MakeManager();
    }
    // Four locations, the last the bonus one; 11 levels over the first three.
    void WriteLevels() {
        WriteData(R"([
            {"itemId": "LOCATION_1", "title": "A", "icon": "Locations/a", "so": "@graphs/location"},
            {"itemId": "LOCATION_2", "title": "B", "icon": "Locations/b", "so": "@graphs/location"},
            {"itemId": "LOCATION_3", "title": "C", "icon": "Locations/c", "so": "@graphs/location"},
            {"itemId": "BONUS_LOCATION_0", "title": "V", "icon": "Locations/v", "so": "@graphs/location"}])",
                  R"([
            {"type": "Normal", "levelIndex": 0, "location": 0},
            {"type": "Normal", "levelIndex": 1, "location": 0},
            {"type": "Ability", "levelIndex": 2, "location": 0},
            {"type": "Normal", "IsHard": true, "levelIndex": 3, "location": 0},
            {"type": "Normal", "levelIndex": 4, "location": 0},
            {"type": "Normal", "levelIndex": 5, "location": 1},
            {"type": "Normal", "levelIndex": 6, "location": 1},
            {"type": "Normal", "levelIndex": 7, "location": 1},
            {"type": "Bonus", "levelIndex": 8, "location": 1, "bonusContainer": {"location": "BONUS_LOCATION_0"}},
            {"type": "Boss", "levelIndex": 9, "location": 1},
            {"type": "Normal", "levelIndex": 10, "location": 2}])");
    }
    // The completion is also the zero-based number of the coming level: 2 makes the ability level
    // with levelIndex 2 current.
    void Fill(int completion) {
        Save().completion.Value().level = completion;
        Save().completion.Save();
        strip->ShowInstant();
    }

    std::vector<Status> Statuses(size_t count) const {
        std::vector<Status> out;
        // Stops at the shorter of the two, so a strip with too few marks fails the comparison and
        // doesn't read past its end.
        for (size_t i = 0; i < count && i < strip->Levels().size(); ++i)
            out.push_back(strip->Levels()[i]->status());
        return out;
    }
    WidgetProgressionLevel& Mark(size_t i) const { return *strip->Levels().at(i); }
    std::string Header() const {
        if (strip->_rootBonus->activeSelf()) return "bonus";
        if (strip->_rootAmbush->activeSelf()) return "ambush";
        return strip->_rootRegular->activeSelf() ? "regular" : "none";
    }
    bool TipShown() const { return overlay->_toolTipRoot->gameObject()->activeSelf(); }

    FTUEUtility* overlay = nullptr;
    WidgetProgression* strip = nullptr;
};

TEST_F(WidgetProgressionTest, MarksHeadersAndIconsFollowTheComingLevel) {
    WriteLevels();
    Make();
    constexpr auto P = Status::Passed, C = Status::Current, N = Status::Coming;
    struct Case {
        int completion;
        std::vector<Status> statuses;
        std::string header, current, next;
    };
    // The order matters, because one strip runs through them all. Completion 10 is the single
    // level of the third location, so it sets mark 0 alone, and marks 1 to 4 still hold C, N, N, N
    // from the row for 12. In the row for 7 the second location starts at level 5, so 7 is its
    // third mark.
    const std::vector<Case> cases = {
        {0, {C, N, N, N, N}, "regular", "Locations/a", "Locations/b"},
        {7, {P, P, C, N, N}, "regular", "Locations/b", "Locations/c"},
        {12, {P, C, N, N, N}, "regular", "Locations/a", "Locations/b"},  // the table repeats: 12 mod 11
        {10, {C, C, N, N, N}, "regular", "Locations/c", "Locations/a"},  // next to the bonus one: back to 0
        {3, {P, P, P, C, N}, "ambush", "Locations/a", "Locations/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completion);
        Fill(c.completion);
        // Marks beyond the location's levels keep what they showed.
        EXPECT_EQ(Statuses(5), c.statuses);
        EXPECT_EQ(Header(), c.header);
        EXPECT_EQ(strip->_currentLocationIcon->sprite(), c.current);
        EXPECT_EQ(strip->_nextLocationIcon->sprite(), c.next);
    }
    EXPECT_EQ(strip->Levels().size(), 5u) << "marks are made once and reused";

    // Hard normal: icon 4 while coming or current, the plain icon once passed; ability: its type.
    EXPECT_EQ(Mark(3).ShownIcon(), 4);
    EXPECT_EQ(Mark(2).ShownIcon(), 0);
    Fill(2);
    EXPECT_EQ(Mark(2).ShownIcon(), 2);
    EXPECT_EQ(Mark(3).ShownIcon(), 4);
    Fill(4);
    EXPECT_EQ(Mark(3).ShownIcon(), 0);
    EXPECT_FALSE(Mark(0).IsEvent());
    // Being an event level belongs to the level itself, so it outlasts the hard icon, gone since
    // Fill(4).
    EXPECT_TRUE(Mark(3).IsEvent());

    // A coming bonus level: only the header changes.
    Fill(7);
    // The fill for 7 has just set the marks of the second location; this one must leave them, or
    // mark 3 would be current.
    Fill(8);
    EXPECT_EQ(Header(), "bonus");
    EXPECT_EQ(Statuses(5), (std::vector<Status>{P, P, C, N, N}));
}

TEST_F(WidgetProgressionTest, TheCurrentMarkPulsesOnRealTimeFromItsOwnTintToTheComingOne) {
    WriteLevels();
    Make();
    // With scaled time stopped, movement in the pulse can only come from real time.
    engine::Time::SetTimeScale(0);
    Fill(1);
    WidgetProgressionLevel& current = Mark(1);
    auto* dot = current._normalRoot->GetComponent<engine::Image>();
    EXPECT_EQ(dot->color(), current._current);
    EXPECT_EQ(Mark(0).GetComponentInChildren<engine::Image>(true)->color(), Mark(0)._passed);
    Step(30);  // one half of the pulse: full size
    EXPECT_NEAR(current.transform()->localScale().y, 1.1f, 0.01f);
    // The tints are compared by their blue part alone, with some room as the step may not land
    // exactly on the peak.
    EXPECT_NEAR(dot->color().b, current._coming.b, 0.1f);
    Step(30);
    EXPECT_NEAR(current.transform()->localScale().y, 1.0f, 0.01f);
    EXPECT_NEAR(dot->color().b, current._current.b, 0.1f);
    // A new status stops it at rest.
    Step(10);
    Fill(2);
    EXPECT_FLOAT_EQ(current.transform()->localScale().y, 1);
    EXPECT_EQ(dot->color(), current._passed);
    // The time scale is global and would carry over into later tests.
    engine::Time::SetTimeScale(1);
}

TEST_F(WidgetProgressionTest, EachToolTipShowsOncePerSaveOverItsMark) {
    WriteLevels();
    Make();
    struct Case {
        int completion;
        bool shown;
    };
    // 7 is followed by the bonus level, 9 is the boss, 2 the ability level; each once.
    for (const Case& c :
         {Case{7, true}, Case{7, false}, Case{9, true}, Case{2, true}, Case{2, false}, Case{0, false}}) {
        SCOPED_TRACE(c.completion);
        // Hides the tip of the case before, so one that shows afterwards is new.
        overlay->_toolTipRoot->gameObject()->SetActive(false);
        Fill(c.completion);
        EXPECT_EQ(TipShown(), c.shown);
    }
    const auto& stages = Save().ftueStages.Value();
    EXPECT_TRUE(stages.bonusLevelToolTip);
    EXPECT_TRUE(stages.bossLevelToolTip);
    EXPECT_TRUE(stages.abilityLevelToolTip);
    // Completion 2 was the last to show a tip, and the later fills leave its text.
    EXPECT_EQ(overlay->_toolTipText->text(), "Win this level\nfor a new ability!");
}

// The shipped first location: twelve levels, the ability level at 3 and five more event levels.
TEST_F(WidgetProgressionTest, OnTheShippedLevelsTheTipSitsAtTheCurrentMarksCentreAndHidesAfterItsTime) {
    Make();
    Fill(4);
    // The mark's centre lies at 124 and half of 350 is 175, so the offset is -51.
    EXPECT_FLOAT_EQ(strip->ToolTipOffset(), (3 * 27 + 34 + 9) - 350 / 2.0f);
    EXPECT_TRUE(TipShown()) << "the bonus level follows";
    EXPECT_TRUE(Save().ftueStages.Value().bonusLevelToolTip);
    overlay->_toolTipRoot->gameObject()->SetActive(false);

    Fill(3);
    EXPECT_TRUE(TipShown());
    EXPECT_TRUE(Save().ftueStages.Value().abilityLevelToolTip);
    StepSeconds(7);
    EXPECT_FALSE(TipShown()) << "hidden after the shared time";
    // Mark reads with at(), which throws past the end, so the count is settled first.
    ASSERT_GE(strip->Levels().size(), 12u);
    for (int i : {3, 5, 6, 8, 10, 11}) EXPECT_TRUE(Mark(static_cast<size_t>(i)).IsEvent()) << i;
}

}  // namespace
}  // namespace ui_test
