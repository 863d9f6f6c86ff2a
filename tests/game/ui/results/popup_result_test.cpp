/*
 * Runs the level-result popup with no level behind it. The fixture loads the template, initialises
 * and hides it, and a test then shows it, taps it and reads its parts. Coins, playlist and time
 * scale live in singletons that the popup changes, so the checks read them there. A tap counts
 * only once the popup has finished appearing, so the tests let time pass between Show and Tap. The
 * last test loads a layout of its own and expects the load to throw.
 */
#include "game/ui/results/popup_result.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/ui/pointer_event_data.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/level_script.h"
#include "game/data/table_progression.h"
#include "game/save/inventory.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::PopupResult;

// The shipped popup after level 0, whose reward is 100 coins, with no level running.
class PopupResultTest : public UIFixture {
protected:
    PopupResultTest() {
        // Registered before any Show, because showing the popup makes this the current playlist.
        engine::AudioManager::AddPlaylist({"game-loose", {"loose_theme"}});
        popup = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/popup_result"))
                    ->GetComponent<PopupResult>();
        popup->InitializeScreen();
        popup->HideInstant();
    }

    // Null counts as off, so EXPECT_FALSE(On(...)) also passes for a reference that was left
    // empty. The flag read is the object's own; an inactive parent does not change it.
    static bool On(engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    void Tap() { popup->OnPointerClick(data); }

    PopupResult* popup = nullptr;
    engine::PointerEventData data;
};

TEST_F(PopupResultTest, PaysTheRewardFreezesTheGameAndTheFirstTapAfterItAppearedShowsTheCoins) {
    Inventory& save = *Inventory::Instance();
    save.Coins.SetValue(40);
    popup->Show();
    // Show itself pays, before any tap: 40 + 100 = 140.
    EXPECT_EQ(save.Coins.Value(), 140);
    EXPECT_EQ(engine::AudioManager::currentPlaylist(), "game-loose");
    for (const auto& part : popup->everything) EXPECT_FALSE(On(part.get()));

    // Still appearing: a tap shows nothing.
    Step(2);
    Tap();
    EXPECT_FALSE(On(popup->coinRoot.get()));
    // Lets the appearance finish, which sets showCompleted and makes the next tap count.
    StepSeconds(0.4);
    EXPECT_TRUE(popup->showCompleted);
    // Asks for the scale held under the popup as its owner; the overall scale is checked after
    // Hide.
    EXPECT_FLOAT_EQ(TimeManager::Instance()->GetTimeScale(popup), 0);

    Tap();
    EXPECT_TRUE(On(popup->coinRoot.get()));
    EXPECT_EQ(popup->coinCounter->text(), "100");
    EXPECT_TRUE(On(popup->coinAccent.get()));
    EXPECT_FALSE(On(popup->looserRoot.get()));
    EXPECT_TRUE(On(popup->looseRoot.get()));
    EXPECT_FALSE(On(popup->winRoot.get()));
    EXPECT_EQ(popup->looseRoot->GetChild(0)->GetComponent<engine::Text>()->text(), "WAVE 0");
    for (const auto& loot : popup->fakeLoot) EXPECT_TRUE(On(loot.get()));
    EXPECT_TRUE(On(popup->continueButton.get()));
    EXPECT_TRUE(popup->continueButton->interactable());

    // A second tap changes nothing; continue leads nowhere.
    popup->coinCounter->SetText("seen");
    Tap();
    // The marker text would be gone if the second tap had filled the counter again.
    EXPECT_EQ(popup->coinCounter->text(), "seen");
    popup->continueButton->Press();
    EXPECT_TRUE(popup->Shown());

    popup->Hide();
    // Hide clears the flag and gives up the freeze, which brings the overall scale back to 1.
    EXPECT_FALSE(popup->showCompleted);
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 1);
}

TEST_F(PopupResultTest, ALevelWithoutARewardShowsTheLoserGroupAndTakesNoCoin) {
    Inventory& save = *Inventory::Instance();
    // The -1 row catches a check for exactly zero, which would take a coin and leave 39.
    for (int reward : {0, -1}) {
        Orvik::Data::DB::Instance()->progression()->GetLevel(0).endLevelReward = reward;
        save.Coins.SetValue(40);
        // On the second pass the popup is still up from the first, so it is closed before being
        // set up again with the new reward.
        popup->HideInstant();
        popup->Setup();
        popup->Show();
        StepSeconds(0.4);
        Tap();
        EXPECT_EQ(save.Coins.Value(), 40) << reward;
        EXPECT_TRUE(On(popup->looserRoot.get())) << reward;
        EXPECT_FALSE(On(popup->coinRoot.get())) << reward;
        EXPECT_FALSE(On(popup->coinAccent.get())) << reward;
    }
}

TEST_F(PopupResultTest, ALayoutWithFewerThanThreeLootPartsFailsItsLoadNamingTheObject) {
    // Both references name children that exist, so the load has to object to the count of two and
    // not to a dangling reference.
    Write("templates/test/popup_result.json", R"({"type": "GameObject", "name": "Result", "components": [
        {"type": "CanvasGroup"},
        {"type": "PopupResult", "fakeLoot": ["#A", "#B"]}],
        "children": [{"name": "A"}, {"name": "B"}]})");
    try {
        engine::Assets::LoadObject("templates/test/popup_result");
        ADD_FAILURE() << "loaded";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("PopupResult on \"Result\": fakeLoot holds 2 parts"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("templates/test/popup_result.json"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace ui_test
