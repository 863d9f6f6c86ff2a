#include "game/flow/ftue_menu.h"

#include <gtest/gtest.h>

#include "engine/core/exception.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "game/meta/screen_location_list.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

// Hands the menu whatever button Make has put in; the screen itself does not create one.
class TalentsScreen : public JournalScreen, public IFTUEMenuTalents {
public:
    engine::GameObject* UpgradeSkillButtonRoot() override { return button; }
    engine::GameObject* button = nullptr;
};

// Counts the calls rather than setting a flag, so a second call on a repeated talent change would
// show.
class NavigationScreen : public JournalScreen, public IFTUEMenuNavigation {
public:
    void EnableWorldFxFTUE() override { ++worldEffects; }
    int worldEffects = 0;
};

// The menu's three screens of the talents step, the tutorial fade up and the upgrade button
// lifted above it.
class FTUEMenuTest : public UIFixture {
protected:
    // Switching a screen off leaves its pointer null, so Lifted, which reads talents, may only be
    // called when the talents screen was made.
    void Make(bool withTalents = true, bool withNavigation = true) {
        if (withTalents) {
            talents = AddScreen<TalentsScreen>("talents", ScreenType::META_UPGRADES_ROULETTE);
            talents->button = MakeObject("Upgrade", talents->transform());
            talents->button->AddComponent<engine::Canvas>();
            talents->button->AddComponent<engine::GraphicRaycaster>();
        }
        if (withNavigation)
            navigation = AddScreen<NavigationScreen>("navigation", ScreenType::META_NAVIGATION);
        engine::GameObject* listObject = MakeObject("list");
        // Starts out not interactable, so that the handler's turning it on can be seen.
        listObject->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
        list = listObject->AddComponent<Orvik::UI::ScreenLocationList>();
        // The list is built by hand instead of through AddScreen, so it has to be entered among
        // the screens before MakeManager runs, and it gets its type separately below.
        screens.push_back(list);
        manager = MakeManager();
        list->screenType = ScreenType::META_LOCATION_LIST;
        fade = MakeObject("fade")->AddComponent<engine::Image>();
        fade->SetColor(engine::Color(0, 0, 0, 0.8f));
        manager->ftueFade = fade;
        menu = MakeObject("FTUEMenu")->AddComponent<FTUEMenu>();
    }
    // Nothing in the talents is altered: the save alone is what the menu hears as a change.
    void ChangeTalents() { Inventory::Instance()->talents.Save(); }
    // True while either part remains, so a false result proves that both the canvas and the
    // raycaster are gone.
    bool Lifted() const {
        return talents->button->GetComponent<engine::Canvas>() ||
               talents->button->GetComponent<engine::GraphicRaycaster>();
    }

    TalentsScreen* talents = nullptr;
    NavigationScreen* navigation = nullptr;
    Orvik::UI::ScreenLocationList* list = nullptr;
    UIManager* manager = nullptr;
    engine::Image* fade = nullptr;
    FTUEMenu* menu = nullptr;
};

TEST_F(FTUEMenuTest, AnyStateButNoneChangesNothing) {
    Make();
    EXPECT_TRUE(FTUEMenu::Exists());
    menu->ApplyState(Inventory::FTUEState::FIRST_SESSION);
    StepSeconds(0.3);
    // A talent change after the wait shows that no listener was set up, beyond the lift and the
    // fade being untouched.
    ChangeTalents();
    EXPECT_TRUE(Lifted());
    EXPECT_TRUE(fade->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(fade->color().a, 0.8f);
    EXPECT_EQ(navigation->worldEffects, 0);
    EXPECT_FALSE(list->needButtonFx);
}

TEST_F(FTUEMenuTest, NoneDropsTheLiftFadesTheFadeOutAndLightsTheWayAtTheFirstTalentChangeOnly) {
    Make();
    menu->ApplyState(Inventory::FTUEState::NONE);
    // One frame lets the removal of the components take effect, while the fade is still on its
    // way.
    Step();
    EXPECT_FALSE(Lifted());
    EXPECT_TRUE(fade->gameObject()->activeSelf()) << "fading";
    StepSeconds(FTUEMenu::kFadeDuration);
    EXPECT_FLOAT_EQ(fade->color().a, 0);
    EXPECT_FALSE(fade->gameObject()->activeSelf());
    EXPECT_EQ(navigation->worldEffects, 0) << "not before a talent changes";

    // Two changes against one expected call: the handler answers the first and ignores the second.
    ChangeTalents();
    ChangeTalents();
    EXPECT_EQ(navigation->worldEffects, 1);
    EXPECT_TRUE(list->needButtonFx);
    EXPECT_TRUE(list->CanvasGroup()->interactable());
}

TEST_F(FTUEMenuTest, AButtonNeverLiftedStillFadesAndListens) {
    Make();
    // Both parts go at once, in the reverse order of Make, so ApplyState already finds a bare
    // button.
    engine::DestroyImmediate(talents->button->GetComponent<engine::GraphicRaycaster>());
    engine::DestroyImmediate(talents->button->GetComponent<engine::Canvas>());
    menu->ApplyState(Inventory::FTUEState::NONE);
    StepSeconds(FTUEMenu::kFadeDuration);
    EXPECT_FALSE(fade->gameObject()->activeSelf());
    ChangeTalents();
    EXPECT_EQ(navigation->worldEffects, 1);
}

TEST_F(FTUEMenuTest, WithoutTheTalentsScreenItStopsBeforeTheFade) {
    Make(false, false);
    // The exception leaves ApplyState before its later steps, so the fade keeps its object active
    // and a talent change finds no listener.
    EXPECT_THROW(menu->ApplyState(Inventory::FTUEState::NONE), engine::Exception);
    StepSeconds(0.3);
    EXPECT_TRUE(fade->gameObject()->activeSelf());
    ChangeTalents();
    EXPECT_FALSE(list->needButtonFx) << "nor listens";
}

// Here the talents screen exists, so ApplyState runs through, and the gap is met only when a
// talent changes. The error then ends up in the log instead of reaching the code that saves, and
// the fade already under way still finishes.
TEST_F(FTUEMenuTest, WithoutTheNavigationScreenTheHandlerStopsBeforeTheListAndTheStepsBeforeStayDone) {
    Make(true, false);
    menu->ApplyState(Inventory::FTUEState::NONE);
    Step();
    ChangeTalents();
    EXPECT_NE(Count("FTUEMenu: no META_NAVIGATION screen"), 0);
    EXPECT_FALSE(list->needButtonFx);
    EXPECT_FALSE(Lifted());
    StepSeconds(FTUEMenu::kFadeDuration);
    EXPECT_FALSE(fade->gameObject()->activeSelf());
}

}  // namespace
}  // namespace ui_test
