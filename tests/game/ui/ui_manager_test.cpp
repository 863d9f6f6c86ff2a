/*
 * Drives the UI manager from one composition to another and checks which calls reach which
 * screens, in what order and after how much time. Journal screens record the calls, the fixture
 * builds a manager over the screens added before it, and stepping frames lets the fades finish. In
 * the plain case a first switch is immediate, a switch between two compositions hides what it
 * leaves before it shows what is new, and requests made meanwhile wait in a queue. Later tests
 * cover lookups, menu buttons, the store review, layout, the hero base transition and scene
 * loading.
 */
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/scene_files.h"
#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/data/db.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/popup_no_energy.h"
#include "platform/debug/debug_console.h"
#include "platform/store_review/store_review.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using C = Composition;
using T = ScreenType;

// After lets a test prove the order of log lines by starting each search behind the line found
// before. A line that is not found gives -1, and a search after -1 starts at the top again, so the
// first index needs a check of its own.
class UIManagerTest : public UIFixture {
protected:
    // The index of the first log line holding the text after line `from`; -1 when none.
    static int After(const std::string& text, int from) { return LineOf(text, from + 1); }
};

TEST_F(UIManagerTest, TheFirstSwitchShowsTheHiddenScreensAtOnceAfterTellingThem) {
    AddScreen("A", T::GAME_TOP_HUD);
    JournalScreen* wave = AddScreen("B", T::WIDGET_WAVE, Mode::Object);
    AddScreen("C", T::COINS_COUNTER);
    UIManager* manager = MakeManager({{C::GAME_HUD_MAIN, {T::GAME_TOP_HUD, T::WIDGET_WAVE}}});
    wave->ShowInstant();
    journal.clear();
    manager->GoToComposition(C::GAME_HUD_MAIN);
    // B was up before the switch and belongs to the new composition, so it gets no call. C is
    // hidden and not wanted, so it hears nothing either.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:Changed", "A:ShowInstant"}));
    EXPECT_GE(LineOf("will switch to composition: NONE->GAME_HUD_MAIN"), 0);
    EXPECT_FALSE(manager->transiting);
    EXPECT_TRUE(screens[0]->Shown());
}

TEST_F(UIManagerTest, ATypeInBothCompositionsStaysWithoutAFadeAndASwitchToTheSameOneHidesNothing) {
    JournalScreen* kept = AddScreen("A", T::GAME_TOP_HUD);
    AddScreen("B", T::WIDGET_WAVE);
    AddScreen("C", T::COINS_COUNTER);
    UIManager* manager = MakeManager({{C::GAME_HUD_MAIN, {T::GAME_TOP_HUD, T::WIDGET_WAVE}},
                                      {C::GAME_WIN_RESULT, {T::GAME_TOP_HUD, T::COINS_COUNTER}}});
    manager->GoToComposition(C::GAME_HUD_MAIN);
    journal.clear();
    // A is in both sets, B only in the old one and C only in the new one, so one switch covers
    // staying, leaving and arriving.
    manager->GoToComposition(C::GAME_WIN_RESULT);
    EXPECT_TRUE(manager->transiting);
    StepSeconds(0.3);
    EXPECT_EQ(Of("C"), std::vector<std::string>{"Show"});  // only once B's hide has ended
    StepSeconds(0.3);
    EXPECT_FALSE(manager->transiting);
    EXPECT_EQ(Of("A"), (std::vector<std::string>{"ShowRe", "Changed"}));
    EXPECT_EQ(Of("B"), std::vector<std::string>{"Hide"});
    // At the earlier check C had only Show, so it is told of the change after its own fade and not
    // before.
    EXPECT_EQ(Of("C"), (std::vector<std::string>{"Show", "Changed"}));
    EXPECT_FLOAT_EQ(kept->CanvasGroup()->alpha(), 1);

    journal.clear();
    manager->GoToComposition(C::GAME_WIN_RESULT);
    // Both screens are refreshed before the first of them hears of the change. With nothing to
    // fade, the switch is over without a single frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:ShowRe", "C:ShowRe", "A:Changed", "C:Changed"}));
    EXPECT_FALSE(manager->transiting);
}

TEST_F(UIManagerTest, RequestsDuringASwitchRunInTheirOrderAndTheMenuBackdropRisesAtOnce) {
    AddScreen("A", T::GAME_TOP_HUD);
    AddScreen("B", T::SCREEN_WIN_RESULT);
    AddScreen("C", T::SCREEN_DEFEAT_RESULT);
    AddScreen("D", T::META_LOCATION_LIST);
    UIManager* manager = MakeManager({{C::GAME_HUD_MAIN, {T::GAME_TOP_HUD}},
                                      {C::GAME_WIN_RESULT, {T::SCREEN_WIN_RESULT}},
                                      {C::GAME_DEFEAT_RESULT, {T::SCREEN_DEFEAT_RESULT}},
                                      {C::META_MAIN, {T::META_LOCATION_LIST}}});
    engine::GameObject* back = MakeObject("FadeBack");
    auto* backdrop = back->AddComponent<engine::CanvasGroup>();
    backdrop->SetAlpha(0);
    manager->fadeBack = back->transform();
    engine::Time::SetTimeScale(0);  // the interface switches while the game stands still
    // Out of NONE this switch completes at once. The next one starts its fades and keeps the
    // manager busy, so just the last two requests land in the queue.
    manager->GoToComposition(C::GAME_HUD_MAIN);
    manager->GoToComposition(C::GAME_WIN_RESULT);
    manager->GoToComposition(C::GAME_DEFEAT_RESULT);
    manager->GoToComposition(C::META_MAIN);
    EXPECT_EQ(manager->queue, (std::vector<C>{C::GAME_DEFEAT_RESULT, C::META_MAIN}));
    // The backdrop is already up although META_MAIN still waits in the queue and no frame has run
    // since alpha was 0.
    EXPECT_FLOAT_EQ(backdrop->alpha(), 1);
    StepSeconds(3);
    const int first = LineOf("will switch to composition: GAME_HUD_MAIN->GAME_WIN_RESULT");
    const int second = After("will switch to composition: GAME_WIN_RESULT->GAME_DEFEAT_RESULT", first);
    const int third = After("will switch to composition: GAME_DEFEAT_RESULT->META_MAIN", second);
    EXPECT_GE(first, 0);
    EXPECT_GT(third, second);
    EXPECT_GT(second, first);
    EXPECT_EQ(manager->CurrentComposition(), C::META_MAIN);
    EXPECT_TRUE(screens[3]->Shown());
    EXPECT_FALSE(screens[1]->Shown() || screens[2]->Shown());
}

TEST_F(UIManagerTest, ASwitchToNoneHidesWhatShowsAndTheNextSwitchBringsBackScreensStillFadingOut) {
    AddScreen("A", T::GAME_TOP_HUD);
    JournalScreen* loose = AddScreen("D", T::COINS_COUNTER);
    UIManager* manager = MakeManager({{C::GAME_HUD_MAIN, {T::GAME_TOP_HUD}}});
    manager->GoToComposition(C::GAME_HUD_MAIN);
    // D belongs to no composition and is shown by hand. NONE has to hide it all the same, because
    // it goes by what shows and not by the table.
    loose->ShowInstant();
    journal.clear();
    manager->GoToComposition(C::NONE);
    EXPECT_GE(LineOf("switched to NONE composition!!"), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:Hide", "D:Hide"}));
    // No frame runs between the two requests, so A is still on its way out when it is wanted
    // again.
    manager->GoToComposition(C::GAME_HUD_MAIN);
    EXPECT_TRUE(screens[0]->Hiding());
    StepSeconds(0.35);
    EXPECT_TRUE(screens[0]->Shown());
    EXPECT_TRUE(screens[0]->gameObject()->activeSelf());
    EXPECT_EQ(Of("A"), (std::vector<std::string>{"Hide", "Changed", "ShowInstant"}));
    EXPECT_FALSE(loose->Shown());
}

TEST_F(UIManagerTest, RequestsQueuedBehindNoneRunAsSoonAsItIsDone) {
    AddScreen("A", T::GAME_TOP_HUD);
    AddScreen("B", T::SCREEN_WIN_RESULT);
    AddScreen("C", T::SCREEN_DEFEAT_RESULT);
    UIManager* manager = MakeManager({{C::GAME_HUD_MAIN, {T::GAME_TOP_HUD}},
                                      {C::GAME_WIN_RESULT, {T::SCREEN_WIN_RESULT}},
                                      {C::GAME_DEFEAT_RESULT, {T::SCREEN_DEFEAT_RESULT}}});
    manager->GoToComposition(C::GAME_HUD_MAIN);
    manager->GoToComposition(C::GAME_WIN_RESULT);
    // NONE and GAME_DEFEAT_RESULT both wait behind the running switch. NONE has no new screen
    // whose arrival could move the queue on, so the request behind it would stay stuck unless NONE
    // starts it.
    manager->GoToComposition(C::NONE);
    manager->GoToComposition(C::GAME_DEFEAT_RESULT);
    StepSeconds(1.5);
    EXPECT_GT(LineOf("will switch to composition: NONE->GAME_DEFEAT_RESULT"),
              LineOf("switched to NONE composition!!"));
    EXPECT_EQ(manager->CurrentComposition(), C::GAME_DEFEAT_RESULT);
    EXPECT_TRUE(manager->queue.empty());
    EXPECT_TRUE(screens[2]->Shown());
    EXPECT_FALSE(screens[0]->Shown() || screens[1]->Shown());
}

TEST_F(UIManagerTest, SwitchesEndWhenTheSetBeingLeftIsEmptyOrTheTargetHasNoEntry) {
    JournalScreen* wave = AddScreen("B", T::WIDGET_WAVE);
    // The first composition has an empty list. With no screen to hide, no hide can report its end,
    // so the switch has to go on without one.
    UIManager* manager = MakeManager({{C::GAME_HUD_MAIN, {}}, {C::GAME_WIN_RESULT, {T::WIDGET_WAVE}}});
    manager->GoToComposition(C::GAME_HUD_MAIN);
    manager->GoToComposition(C::GAME_WIN_RESULT);  // nothing to leave
    StepSeconds(0.35);
    EXPECT_FALSE(manager->transiting);
    EXPECT_TRUE(wave->Shown());

    manager->GoToComposition(C::SHOP);  // no entry: counts as showing nothing
    StepSeconds(0.35);
    EXPECT_FALSE(manager->transiting);
    EXPECT_EQ(manager->CurrentComposition(), C::SHOP);
    EXPECT_FALSE(wave->Shown());

    manager->GoToComposition(C::GAME_WIN_RESULT);
    StepSeconds(0.35);
    EXPECT_FALSE(manager->transiting);
    EXPECT_TRUE(wave->Shown());
}

TEST_F(UIManagerTest, ASwitchEndsWhenAScreenItLeavesWasAlreadyFadingOut) {
    JournalScreen* hud = AddScreen("A", T::GAME_TOP_HUD);
    JournalScreen* result = AddScreen("B", T::SCREEN_WIN_RESULT);
    UIManager* manager =
        MakeManager({{C::GAME_HUD_MAIN, {T::GAME_TOP_HUD}}, {C::GAME_WIN_RESULT, {T::SCREEN_WIN_RESULT}}});
    manager->GoToComposition(C::GAME_HUD_MAIN);
    // This fade starts outside the manager and with an empty callback, and 5 frames leave it
    // unfinished. The switch below must still get past A, or it would stay in transit for good.
    hud->Hide({});
    Step(5);
    manager->GoToComposition(C::GAME_WIN_RESULT);
    StepSeconds(0.7);
    EXPECT_FALSE(manager->transiting);
    EXPECT_TRUE(result->Shown());
    EXPECT_FALSE(hud->Shown());
}

TEST_F(UIManagerTest, ScreensAreFoundByExactClassOrByType) {
    auto* other = AddScreen<OtherJournalScreen>("O", T::WIDGET_WAVE);
    JournalScreen* plain = AddScreen("A", T::GAME_TOP_HUD);
    UIManager* manager = MakeManager();
    EXPECT_EQ(manager->GetScreen<OtherJournalScreen>(), other);
    // O comes first in the list and is a JournalScreen too, so an is-a search would return it
    // here. Only the exact class leads to A, and no screen is exactly a Screen.
    EXPECT_EQ(manager->GetScreen<JournalScreen>(), plain);
    EXPECT_EQ(manager->GetScreen<Screen>(), nullptr);
    EXPECT_EQ(manager->GetScreen(T::WIDGET_WAVE), other);
    EXPECT_EQ(manager->GetScreen(T::QUESTS), nullptr);
    try {
        manager->ShowPopup<Orvik::UI::PopupNoEnergy>();
        FAIL() << "a popup the scene does not have opened";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "popup TResult is not found");
    }
}

TEST_F(UIManagerTest, MenuButtonsLockTogetherButTheOneThatLocksThem) {
    UIManager* manager = MakeManager();
    std::vector<engine::Button*> buttons;
    for (const char* name : {"Play", "Shop", "Skins"}) {
        buttons.push_back(MakeObject(name)->AddComponent<engine::Button>());
        UIManager::mainMenuButtons.push_back(buttons.back());
    }
    // The button passed in stays usable. The list and both calls are static, so they are reached
    // without the manager pointer.
    UIManager::LockMainMenuButtons(buttons[1]);
    EXPECT_FALSE(buttons[0]->interactable());
    EXPECT_TRUE(buttons[1]->interactable());
    EXPECT_FALSE(buttons[2]->interactable());
    UIManager::UnlockMainMenuButtons();
    for (engine::Button* button : buttons) EXPECT_TRUE(button->interactable());
    (void)manager;
}

TEST_F(UIManagerTest, TheStoreReviewIsAskedOnceAtTheSharedDatasLevelsAndOnlyOnline) {
    const auto* shared = Orvik::Data::DB::Instance()->sharedGameData();
    struct Case {
        int completed;
        bool online;
        bool shownBefore;
        bool asked;
    };
    // The question is due at exactly levelShowRate and again from reserveLevelShowRate on. With
    // rates of 5 and 8, for example, 5, 8 and 13 ask while 4 and 6 do not. Being offline or having
    // asked before rules it out. The second row is computed because the two rates may lie next to
    // each other in the data.
    const Case cases[] = {
        {shared->levelShowRate, true, false, true},
        {shared->levelShowRate + 1, true, false, shared->levelShowRate + 1 >= shared->reserveLevelShowRate},
        {shared->reserveLevelShowRate, true, false, true},
        {shared->reserveLevelShowRate + 5, true, false, true},
        {shared->levelShowRate - 1, true, false, false},
        {shared->levelShowRate, false, false, false},
        {shared->levelShowRate, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.completed) + (c.online ? " online" : " offline"));
        Inventory* inventory = Inventory::Instance();
        inventory->completion.Value().level = c.completed;
        inventory->completion.Save();
        inventory->rateUsShown.SetValue(c.shownBefore);
        engine::Application::internetReachability =
            c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                     : engine::NetworkReachability::NotReachable;
        // Requests and log lines pile up over the cases, so each case compares with the counts
        // taken before it.
        const int before = platform::StoreReview::requests();
        const int events = Count("AnalyticsAggregator: LogToAmp Rate_us_appear");
        // The review is asked during a manager's set-up, so each case drops the old instance and
        // builds a new one, after the inventory and the network state are in place.
        UIManager::ResetInstance();
        MakeManager();
        EXPECT_EQ(platform::StoreReview::requests() - before, c.asked ? 1 : 0);
        EXPECT_EQ(Count("AnalyticsAggregator: LogToAmp Rate_us_appear") - events, c.asked ? 1 : 0);
        EXPECT_EQ(inventory->rateUsShown.Value(), c.shownBefore || c.asked);
    }
}

TEST_F(UIManagerTest, PagedScreensAreLaidOutOnceTheCanvasHasAnySizeAndTheSettingsAreComplete) {
    UIManager* manager = MakeManager();
    engine::RectTransform* canvas = engine::RectTransform::Create("Canvas");
    canvas->SetSizeDelta({0, 0});
    manager->canvasTransform = canvas;
    Step(3);
    EXPECT_TRUE(manager->layouting);
    canvas->SetSizeDelta({1000, 1000});  // square
    Step(3);
    // A size other than zero ends the wait, even a square one and even while the settings are
    // still incomplete.
    EXPECT_FALSE(manager->layouting);
    EXPECT_EQ(Count("please Iphone die a horrible death EPIC"), 0);
    Orvik::Analytics::AnalyticsAggregator::isSettingsComplit = true;
    Step(3);
    canvas->SetSizeDelta({1080, 1920});
    Step(3);
    EXPECT_EQ(Count("please Iphone die a horrible death EPIC"), 1);
}

TEST_F(UIManagerTest, TheHeroBaseTransitionCallsBackOnceTheScreenIsCoveredAndEndsLarger) {
    UIManager* manager = MakeManager();
    int covered = 0;
    manager->TransitionToHeroBase([&] { ++covered; });  // no image: straight on
    EXPECT_EQ(covered, 1);

    engine::RectTransform* rect = engine::RectTransform::Create("Transition");
    rect->SetSizeDelta({0, 0});
    manager->transitionImage = rect->gameObject()->AddComponent<engine::Image>();
    // Off at first, so the check right after the call shows that the transition switches the
    // object on itself, before any frame.
    rect->gameObject()->SetActive(false);
    const float third = Orvik::Data::DB::Instance()->laboratory()->transitionDuration / 3;
    manager->TransitionFromHeroBase([&] { ++covered; });
    EXPECT_TRUE(rect->gameObject()->activeSelf());
    // The callback is due after one third of the duration, with the image at 4096. StepSeconds
    // adds a spare frame, so the exact size also shows that it does not grow on immediately.
    StepSeconds(third);
    EXPECT_EQ(covered, 2);
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(4096, 4096));
    StepSeconds(2 * third);
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(8096, 8096));
    EXPECT_FALSE(rect->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, TheGameSceneHasEveryCompositionAndAnOptionForEachCompositionAndPopup) {
    engine::SceneManager::LoadScene("Menu");
    Step();
    UIManager* manager = UIManager::Instance();
    // Walking the whole enum makes a newly added composition fail here, by name, until the scene
    // has a table entry and a debug option for it.
    for (const auto& entry : engine::EnumValues<C>()) {
        EXPECT_TRUE(manager->compositions.count(entry.value)) << entry.name;
        EXPECT_NE(platform::DebugConsole::Find("UI composition " + std::string(entry.name)), nullptr);
    }
    for (const char* type : {"POPUP_NO_ENERGY", "POPUP_NO_INTERNET", "POPUP_CONTINUE"}) {
        SCOPED_TRACE(type);
        const std::string option = std::string("UI popup ") + type;
        // The option works as a toggle: this press opens the popup and the second one below closes
        // it.
        ASSERT_TRUE(platform::DebugConsole::Press(option));
        EXPECT_EQ(Count(std::string("showing popup: ") + type), 1);
        StepSeconds(0.5);
        Screen* popup = manager->popupsObjects.back().get();
        EXPECT_TRUE(popup->Shown());
        ASSERT_TRUE(platform::DebugConsole::Press(option));
        StepSeconds(0.5);
        EXPECT_FALSE(popup->Shown());
    }
    EXPECT_EQ(platform::DebugConsole::Find("UI popup LOADER_NODE"), nullptr);
    EXPECT_EQ(manager->GetScreen(T::LOADER_NODE)->GetScreenType(), T::LOADER_NODE);
}

TEST_F(UIManagerTest, UnknownCompositionsScreenTypesAndScreensFailTheSceneWithTheirPlace) {
    struct Case {
        const char* fields;
        const char* message;
    };
    // In the second case 6 is accepted and 48 is not, so the message has to point at index 1. The
    // third case names an object that the scene does not contain.
    const Case cases[] = {
        {R"("compositions": {"7": []})", "compositions.7: 7 names no Composition"},
        {R"("compositions": {"GAME_HUD_MAIN": [6, 48]})",
         "compositions.GAME_HUD_MAIN[1]: 48 names no ScreenType"},
        {R"("screens": ["#Nowhere:PopupNoEnergy"])", "screens[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // One file per case: a file is read once.
        const std::string name = "scenes/BadUI" + std::to_string(&c - cases);
        Write(name + ".json", std::string(R"({"type": "Scene", "objects": [
            {"name": "UIManager", "components": [{"type": "UIManager", )") +
                                  c.fields + "}]}]}");
        try {
            engine::SceneFiles::Check(name);
            FAIL() << "loaded";
        } catch (const engine::Exception& e) {
            const std::string what = e.what();
            // The error leads from the outside in: file, object, component and then the field,
            // which the next check looks for.
            EXPECT_NE(what.find(name + ".json: objects[0].components[0]."), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace ui_test
