#include "game/ui/screen_quests.h"

#include <gtest/gtest.h>

#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::ScreenQuests;

class ScreenQuestsLockTest : public UIFixture {};

TEST_F(ScreenQuestsLockTest, ALockedScreenStaysHiddenButCallsBackAndShowsOnceTheLockClears) {
    engine::GameObject* go = MakeObject("Quests");
    go->AddComponent<engine::CanvasGroup>();
    auto* quests = go->AddComponent<ScreenQuests>();
    quests->screenType = ScreenType::QUESTS;
    quests->HideInstant();

    quests->lockForFTUE = true;
    int called = 0;
    quests->Show([&] { ++called; });
    quests->ShowInstant();
    StepSeconds(1);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(quests->Shown());
    EXPECT_FALSE(go->activeSelf());

    quests->lockForFTUE = false;
    quests->ShowInstant();
    EXPECT_TRUE(quests->Shown());
}

}  // namespace
}  // namespace ui_test
