/*
 * Drives the XP bar and the level widget, both from shipped templates, by changing the game state
 * or the save and reading back what they draw. For the bar, a Runtime with its kill requirements
 * is in place before the bar is instantiated; the cases then set kills or a level, step time and
 * compare fill, label and max marker. The widget case needs only the saved completion.
 */
#include "game/ui/xp_bar.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "game/core/runtime.h"
#include "game/save/inventory.h"
#include "game/ui/widget_level.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using Orvik::UI::XPBar;

// The shipped bar over a game state that asks 3 kills for the first level and 5 for the second.
class XPBarTest : public ui_test::UIFixture {
protected:
    XPBarTest() {
        runtime = MakeObject("game")->AddComponent<::Runtime>();
        runtime->enemiesToLevelUp = {3, 5};
        bar = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/top_hud"))
                  ->GetComponentInChildren<XPBar>();
        Step();
    }
    float Fill() const { return bar->filler->fillAmount(); }
    std::string Level() const {
        return bar->level->gameObject()->activeSelf() ? bar->level->text() : "(hidden)";
    }
    bool MaxShown() const { return bar->levelMax->gameObject()->activeSelf(); }

    ::Runtime* runtime = nullptr;
    XPBar* bar = nullptr;
};

TEST_F(XPBarTest, KillsFillTheBarAndExactlyTheRequirementLevelsUp) {
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_FALSE(MaxShown());
    runtime->SetKilledEnemiesAtWave(1);
    StepSeconds(0.2);
    EXPECT_NEAR(Fill(), 1.0f / 3, 1e-4);
    EXPECT_EQ(Level(), "LVL 1");
    runtime->SetKilledEnemiesAtWave(3);
    // Long enough for the fill and the label's 0.1 s delay, yet short of the emptying, so the full
    // bar can still be seen.
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_EQ(Level(), "LVL 2") << "the label moves on 0.1 s after the fill";
    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(Fill(), 0) << "and the bar empties for the next level";
}

TEST_F(XPBarTest, KillsBeyondTheRequirementShowAFullBarWithoutALevelUp) {
    runtime->SetKilledEnemiesAtWave(2);
    // Going from 2 to 4 skips the required 3, so the count never equals it: the fill stops at 1
    // and the label stays.
    runtime->SetKilledEnemiesAtWave(4);
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_EQ(Level(), "LVL 1");
    runtime->SetKilledEnemiesAtWave(0);
    EXPECT_FLOAT_EQ(Fill(), 0);
}

TEST_F(XPBarTest, TheLastLevelUpTurnsToMaxAndThenEveryKillKeepsTheBarFull) {
    // Index 1 selects the second requirement, 5, which is the last in the list.
    runtime->SetCurrentExpLevel(1);
    runtime->SetKilledEnemiesAtWave(5);
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(Fill(), 1) << "no emptying before the last level";
    EXPECT_TRUE(MaxShown());
    EXPECT_EQ(Level(), "(hidden)");
    // Level 2 lies past the end of the two requirements, so there is no target left to measure 6
    // kills against.
    runtime->SetCurrentExpLevel(2);
    runtime->SetKilledEnemiesAtWave(6);
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_TRUE(MaxShown());
    EXPECT_EQ(bar->fill->sprite(), bar->maxFillSprite);
}

class WidgetLevelTest : public ui_test::UIFixture {};

TEST_F(WidgetLevelTest, TheLabelShowsTheNextLevelOfTheSavedCompletion) {
    auto* widget = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/widget_level"))
                       ->GetComponent<Orvik::UI::WidgetLevel>();
    Inventory::Instance()->SetCompletion(6, 0, 0);
    widget->ShowInstant();
    // The saved level counts from zero, so 6 reads as 7.
    EXPECT_EQ(widget->label->text(), "LEVEL 7");
}

}  // namespace
