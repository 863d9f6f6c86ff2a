/*
 * Checks the talent cards on their own, without the full menu: what they show for a given mix of
 * save, table and clock, and what a tap pays for. The main fixture fixes the time and starts ads
 * and analytics, then fills the save; a test adjusts save or tables, calls MakeWidget, and calls
 * Refresh on a card after later edits. Two tests need no such widget: one feeds damaged data files
 * to the loaders and expects a named refusal, the other checks the gain texts as plain strings.
 */
#include "game/meta/talent_widget.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/manual_clock.h"
#include "engine/i18n/localisation.h"
#include "engine/prefs/prefs.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/data/table_game_plus.h"
#include "game/data/table_talents.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/talent_list_item.h"
#include "game/save/inventory.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/screen_quests.h"
#include "platform/ads/ad_sdk.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/load_failure.h"

namespace {

using Orvik::Data::TableGamePlus;
using Orvik::Data::TalentData;
using Orvik::UI::Composition;
using Orvik::UI::ScreenQuests;
using Orvik::UI::ScreenType;
using Orvik::UI::TalentListItem;
using Orvik::UI::TalentWidget;
using Orvik::UI::UIManager;
using ItemID = TalentData::ItemID;

// In the unit of cooldownForAds, which a test adds to it directly.
constexpr int64_t kNow = 1'800'000'000;

// The shipped widget alone over a player at completion 7 with 500 coins, the tutorial step done,
// in group 1, with videos to be had and the calendar clock in the test's hand.
class TalentWidgetTest : public ui_test::UIFixture {
protected:
    // The manual clock goes in before the body asks for ads and analytics, so both run on the
    // test's time from there on. The clock member is a reference and has to be bound here; the
    // clock object itself is handed over to engine::Clock.
    TalentWidgetTest() : clock(engine::Clock::Set(std::make_unique<engine::ManualClock>(kNow))) {
        Orvik::Ads::AdsManager::Instance();
        platform::PublisherSdk::Instance().settings.reportDelay = 0;
        Orvik::Analytics::AnalyticsAggregator::Instance();
        // Analytics gets at most ten steps to finish its settings, so a failure there can't hang
        // the test.
        for (int i = 0; i < 10 && !Orvik::Analytics::AnalyticsAggregator::isSettingsComplit; ++i) Step();
        Step(2);
        Inventory& save = Save();
        save.ABGroupSprint20.SetValue(1);
        save.SetCompletion(7, 0, 0);
        save.Coins.SetValue(500);
        save.ftueStages.Value().talentsUpgrade = true;
        save.ftueStages.Save();
    }

    static Inventory& Save() { return *Inventory::Instance(); }
    static Orvik::Data::DB& Data() { return *Orvik::Data::DB::Instance(); }
    // Hands out the live record, so a test's edit reaches the cards at their next Refresh.
    static TalentData& Record(ItemID id) { return Data().talents()->GetItem(id); }

    // The widget under a manager that shows it with the quests screen in the main menu.
    TalentWidget* MakeWidget() {
        // Overlay, widget and quests screen have to exist before GoToComposition shows the
        // screens, as the tutorial can highlight a card and lock the quests as soon as they
        // appear.
        overlay = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/ftue_overlay"))
                      ->GetComponent<FTUEUtility>();
        widget = AddTemplate<TalentWidget>("templates/ui/talent_widget");
        engine::GameObject* go = MakeObject("Quests");
        go->AddComponent<engine::CanvasGroup>();
        quests = go->AddComponent<ScreenQuests>();
        quests->screenType = ScreenType::QUESTS;
        screens.push_back(quests);
        MakeManager({{Composition::META_MAIN, {ScreenType::TALENT_WIDGET, ScreenType::QUESTS}}});
        UIManager::Instance()->GoToComposition(Composition::META_MAIN);
        StepSeconds(0.5);
        return widget;
    }
    TalentListItem* Card(ItemID id) const {
        // Skips empty slots; an id without a card gives null.
        for (const auto& item : widget->Items())
            if (item && item->Type() == id) return item.get();
        return nullptr;
    }
    static bool On(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

    engine::ManualClock& clock;
    FTUEUtility* overlay = nullptr;
    TalentWidget* widget = nullptr;
    ScreenQuests* quests = nullptr;
};

TEST_F(TalentWidgetTest, CardsShowTheTableInOrderWithThePriceOfTheNextLevel) {
    MakeWidget();
    ASSERT_TRUE(widget->Shown());
    ASSERT_EQ(widget->Items().size(), 3u);
    const ItemID order[] = {ItemID::HEALTH, ItemID::DAMAGE, ItemID::ATTACK_SPEED};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(widget->Items()[i]->Type(), order[i]);
    TalentListItem* health = Card(ItemID::HEALTH);
    // Level 0 in the save reads as 1 on the card, and its price is entry 0 of the list.
    EXPECT_EQ(health->levelLabel_unlocked->text(), "1");
    EXPECT_EQ(health->priceText->text(), std::to_string(Record(ItemID::HEALTH).upgradePrices[0]));
    EXPECT_EQ(health->talentName_unlocked->text(),
              engine::Localisation::GetTranslation("TALENT_HEALTH_TITLE"));
    EXPECT_TRUE(On(health->buyUnlocked));
}

TEST_F(TalentWidgetTest, PricesComeFromTheListThenFromTheGamePlusRuleRoundedHalfToEven) {
    TalentData& record = Record(ItemID::HEALTH);
    // Five entries make 4 the last level of the table, so save level 7 is game-plus level 3.
    record.progression.assign(5, {});
    record.upgradePrices = {100, 200, 300, 400, 1000};
    auto& rules = Data().gamePlus()->talents;
    rules.clear();
    TableGamePlus::Talent rule;
    rule.id = ItemID::HEALTH;
    rule.typeProgression = TableGamePlus::Talent::Type::Steped;
    rules.push_back(rule);
    MakeWidget();
    // Game-plus level 3 adds two steps to the multiplier, 1 + 0.2 x 2 = 1.4, and the last list
    // price is what gets multiplied. The rows for level 5 have a step of 0, so the multiplier
    // stands alone: 1.25 x 1002 = 1252.5, an exact tie that goes down to 1252, while 1257.5 goes
    // up to 1258.
    const struct {
        float multiplier, step, last;
        int level, price;
    } cases[] = {
        {1, 0.2f, 1000, 3, 400},    // an edited level
        {1, 0.2f, 1000, 7, 1400},   // game-plus level 3: 1.4 x 1000
        {1.25f, 0, 1002, 5, 1252},  // 1252.5 to the even neighbour
        {1.25f, 0, 1006, 5, 1258},  // 1257.5 likewise
    };
    TalentListItem* card = Card(ItemID::HEALTH);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        rules[0].cost = {c.multiplier, c.step};
        record.upgradePrices.back() = static_cast<int>(c.last);
        Save().TalentSetLevel(ItemID::HEALTH, c.level);
        card->Refresh();
        EXPECT_EQ(card->NextUpgradeCost(), c.price);
        EXPECT_EQ(card->priceText->text(), std::to_string(c.price));
    }
}

TEST_F(TalentWidgetTest, TheMaximumLevelDependsOnTheGamePlusKindAndLocksTheCard) {
    TalentData& record = Record(ItemID::HEALTH);
    record.progression.assign(5, {});
    // One price for each step between the five levels, so level 4 is the end of the table.
    record.upgradePrices = {100, 200, 300, 400};
    auto& rules = Data().gamePlus()->talents;
    MakeWidget();
    TalentListItem* card = Card(ItemID::HEALTH);
    TableGamePlus::Talent rule;
    rule.id = ItemID::HEALTH;
    // Adds three levels to the table's 4 for the Liniar kind, which ends at 7; the Steped kind
    // isn't held by it, as level 1000 is still open.
    rule.maxAdditiveLevel = 3;
    const struct {
        const char* kind;
        bool hasRule;
        TableGamePlus::Talent::Type type;
        int level;
        bool max;
    } cases[] = {{"none", false, {}, 4, true},
                 {"Liniar", true, TableGamePlus::Talent::Type::Liniar, 4, false},
                 {"Liniar", true, TableGamePlus::Talent::Type::Liniar, 7, true},
                 {"Steped", true, TableGamePlus::Talent::Type::Steped, 1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.level));
        rules.clear();
        rule.typeProgression = c.type;
        if (c.hasRule) rules.push_back(rule);
        Save().TalentSetLevel(ItemID::HEALTH, c.level);
        card->Refresh();
        EXPECT_EQ(card->MaxLvlReached(), c.max);
        // The label runs one ahead of the saved level even at the maximum.
        EXPECT_EQ(card->levelLabel_unlocked->text(), std::to_string(c.level + 1));
        EXPECT_EQ(On(card->maxLvlRoot), c.max);
        if (!c.max) continue;
        EXPECT_TRUE(On(card->priceRootLocked));
        for (const auto* off : {&card->priceRootUnlocked, &card->buyUnlocked, &card->priceLockedRoot,
                                &card->priceLockedByLevelRoot, &card->adsButton})
            EXPECT_FALSE(On(*off));
        card->btn->onClick.Invoke();
        EXPECT_EQ(Save().TalentGetLevel(ItemID::HEALTH), c.level);
        EXPECT_EQ(Save().Coins.Value(), 500);
    }
}

// Upgradable (U), at the maximum (M), enough coins (E), a video offered (A): each state object's
// rule, reached through the save as a player would.
TEST_F(TalentWidgetTest, StateObjectsFollowTheFourConditions) {
    TalentData& record = Record(ItemID::HEALTH);
    record.progression.assign(5, {});
    // Entry 2 blocks the upgrade from level 2, while level 1 stays open.
    record.progression[2] = {0, true, 20};  // waits for completion 19
    record.upgradePrices = {100, 100, 100, 100};
    Data().gamePlus()->talents.clear();
    MakeWidget();
    TalentListItem* card = Card(ItemID::HEALTH);
    struct Row {
        bool U, M, E, A;
        // priceRootUnlocked, buyUnlocked, priceRootLocked, priceLockedRoot, priceLockedByLevelRoot,
        // maxLvlRoot, adsButton
        bool shown[7];
    };
    // Coins win over a video, which is offered just when the upgrade is open and the coins fall
    // short. A talent waiting for a completion or at its maximum shows its own lock whatever the
    // coins and the video say. No row is both upgradable and at the maximum, because level 4 has
    // no upgrade left.
    const Row rows[] = {
        {true, false, true, true, {true, true, false, false, false, false, false}},
        {true, false, true, false, {true, true, false, false, false, false, false}},
        {true, false, false, true, {true, false, false, false, false, false, true}},
        {true, false, false, false, {false, false, true, true, false, false, false}},
        {false, false, true, true, {false, false, true, false, true, false, false}},
        {false, false, false, true, {false, false, true, false, true, false, false}},
        {false, false, false, false, {false, false, true, false, true, false, false}},
        {false, true, true, true, {false, false, true, false, false, true, false}},
        {false, true, false, false, {false, false, true, false, false, true, false}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "U" << r.U << " M" << r.M << " E" << r.E << " A" << r.A);
        // Level 4 is the maximum, 1 is open and 2 is held back by the progression entry above.
        Save().TalentSetLevel(ItemID::HEALTH, r.M ? 4 : r.U ? 1 : 2);
        // A timestamp of this moment starts the cooldown, and 0 is long past, so a video is on
        // offer.
        Save().SetTalentTimestamp(ItemID::HEALTH, r.A ? 0 : kNow);
        // The price is 100, so 99 is one short. At level 4 the list has no entry left, yet the
        // coins are still measured against 100.
        Save().Coins.SetValue(r.E ? 100 : 99);
        card->Refresh();
        ASSERT_EQ(card->CanBeUpgraded(), r.U);
        ASSERT_EQ(card->MaxLvlReached(), r.M);
        ASSERT_EQ(card->EnoughMoney(), r.E);
        ASSERT_EQ(card->AdsActive(), r.A);
        const engine::Ref<engine::GameObject>* objects[] = {
            &card->priceRootUnlocked,      &card->buyUnlocked, &card->priceRootLocked, &card->priceLockedRoot,
            &card->priceLockedByLevelRoot, &card->maxLvlRoot,  &card->adsButton};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(On(*objects[i]), r.shown[i]) << "object " << i;
    }
    Save().TalentSetLevel(ItemID::HEALTH, 2);
    card->Refresh();
    std::string reach = engine::Localisation::GetTranslation("common_reach_lvl");
    // Seven is the length of %VALUE%; a translation without it would make replace throw, as find
    // gives npos. The card names 20, the entry's own number, not the completion of 19 that opens
    // it.
    EXPECT_EQ(card->lockedByLevelText->text(), reach.replace(reach.find("%VALUE%"), 7, "20"));
}

TEST_F(TalentWidgetTest, NoVideoIsOfferedBeforeTheVideoLevel) {
    // One below the first video level and with no coins, so neither way to pay is open.
    Save().SetCompletion(Data().sharedGameData()->levelStartTalentRV - 1, 0, 0);
    Save().Coins.SetValue(0);
    MakeWidget();
    TalentListItem* card = Card(ItemID::HEALTH);
    EXPECT_FALSE(card->AdsActive());
    EXPECT_TRUE(On(card->priceRootLocked));
    EXPECT_TRUE(On(card->priceLockedRoot));
    EXPECT_FALSE(On(card->adsButton));
}

TEST_F(TalentWidgetTest, CoinsPayWheneverTheySufficeEvenWithAVideoOnOffer) {
    MakeWidget();
    TalentListItem* card = Card(ItemID::HEALTH);
    // Without a video on offer here the test would not show that coins come first.
    ASSERT_TRUE(card->AdsActive());
    const int price = card->NextUpgradeCost();
    const int spent = Save().analytics.Value().spentTalents;
    const size_t from = engine::Log::Lines().size();
    card->btn->onClick.Invoke();
    Step(3);
    EXPECT_EQ(Save().Coins.Value(), 500 - price);
    EXPECT_EQ(Save().TalentGetLevel(ItemID::HEALTH), 1);
    EXPECT_EQ(Save().GetTalentTimestamp(ItemID::HEALTH), 0) << "no video was watched";
    EXPECT_EQ(Save().analytics.Value().spentTalents, spent + price);
    EXPECT_FALSE(On(card->adsButton));
    EXPECT_TRUE(card->btn->interactable());
    EXPECT_EQ(card->levelLabel_unlocked->text(), "2");
    bool logged = false;
    for (size_t i = from; i < engine::Log::Lines().size(); ++i)
        logged = logged || engine::Log::Lines()[i].text == "AnalyticsAggregator: LogToAmp Talent_upgrade";
    EXPECT_TRUE(logged);
}

TEST_F(TalentWidgetTest, AVideoUpgradeChargesNothingAndHidesTheOfferForTheCooldown) {
    Save().Coins.SetValue(0);
    const int64_t cooldown = Record(ItemID::HEALTH).cooldownForAds;
    ASSERT_EQ(cooldown, 600);
    MakeWidget();
    TalentListItem* card = Card(ItemID::HEALTH);
    ASSERT_TRUE(card->HasAdButton());
    auto& sdk = platform::AdSdk::Instance();
    sdk.settings.showOutcome = platform::AdSdkSettings::ShowOutcome::Watched;
    card->btn->onClick.Invoke();
    EXPECT_FALSE(card->btn->interactable()) << "no second tap while the video runs";
    Step(5);
    EXPECT_EQ(Save().TalentGetLevel(ItemID::HEALTH), 1);
    EXPECT_EQ(Save().Coins.Value(), 0);
    EXPECT_EQ(Save().GetTalentTimestamp(ItemID::HEALTH), kNow);
    EXPECT_TRUE(card->btn->interactable());

    // The cooldown ends at exactly 600: at 599 the offer is hidden, at 600 it is back. A clock set
    // back to 700 before the video brings the offer back too, so turning the time back that far
    // doesn't lengthen the wait.
    const struct {
        int64_t at;
        bool offered;
    } times[] = {{kNow + cooldown - 1, false}, {kNow + cooldown, true}, {kNow - cooldown - 100, true}};
    for (const auto& t : times) {
        SCOPED_TRACE(t.at - kNow);
        clock.SetNow(t.at);
        // No Refresh here: the card has to notice the new time in its own step.
        Step();
        EXPECT_EQ(card->HasAdButton(), t.offered);
    }
}

TEST_F(TalentWidgetTest, AFailedVideoOnlyGivesTheButtonBack) {
    Save().Coins.SetValue(0);
    MakeWidget();
    TalentListItem* card = Card(ItemID::HEALTH);
    platform::AdSdk::Instance().settings.showOutcome = platform::AdSdkSettings::ShowOutcome::Skipped;
    card->btn->onClick.Invoke();
    Step(5);
    EXPECT_TRUE(card->btn->interactable());
    EXPECT_EQ(Save().TalentGetLevel(ItemID::HEALTH), 0);
    // The cooldown starts with a watched video, so a skipped one leaves the offer in place.
    EXPECT_EQ(Save().GetTalentTimestamp(ItemID::HEALTH), 0);
    EXPECT_TRUE(card->HasAdButton());
}

// A kill between the payment and the raise must keep both or neither.
TEST_F(TalentWidgetTest, CoinsCooldownAndLevelAreOneWrite) {
    // The coin pass comes first and raises DAMAGE to 1; the video pass reuses the same widget with
    // no coins left.
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "coins");
        Save().Coins.SetValue(video ? 0 : 500);
        if (!widget) MakeWidget();
        TalentListItem* card = Card(ItemID::DAMAGE);
        // The save's coins were set directly, so the card must read them again before the tap.
        card->Refresh();
        platform::AdSdk::Instance().settings.showOutcome = platform::AdSdkSettings::ShowOutcome::Watched;
        // Swapped in last, so the recorded calls hold this tap and not the set-up.
        auto& store = engine::Prefs::UseInMemory();
        card->btn->onClick.Invoke();
        Step(5);
        std::vector<std::string> keys;
        // Counts open batches, so nested ones are handled; a write at depth 0 would reach the
        // store on its own.
        int depth = 0;
        for (const auto& call : store.Calls()) {
            if (call.op == engine::PrefsCall::Op::BeginBatch) ++depth;
            if (call.op == engine::PrefsCall::Op::CommitBatch) --depth;
            if (call.op != engine::PrefsCall::Op::Set) continue;
            if (call.key == "TALENTS" || call.key == "COINS" || call.key == "TALENTS_COOLDOWNS" ||
                call.key == "analytics") {
                EXPECT_GT(depth, 0) << call.key << " written outside the batch";
                keys.push_back(call.key);
            }
        }
        // The cost goes in first and the level last. A video costs no coins, so it writes the
        // cooldown instead and leaves COINS and the spending record alone.
        const std::vector<std::string> expected =
            video ? std::vector<std::string>{"TALENTS_COOLDOWNS", "TALENTS"}
                  : std::vector<std::string>{"COINS", "analytics", "TALENTS"};
        EXPECT_EQ(keys, expected);
    }
}

TEST_F(TalentWidgetTest, TheFirstAffordableCardCarriesTheTutorialUntilItsTap) {
    Save().ftueStages.Value().talentsUpgrade = false;
    Save().ftueStages.Save();
    Save().Coins.SetValue(Record(ItemID::HEALTH).upgradePrices[0]);
    MakeWidget();
    TalentListItem* card = Card(ItemID::HEALTH);
    EXPECT_EQ(overlay->Highlighted(), card->gameObject());
    EXPECT_TRUE(overlay->isTapActive());
    // While the tutorial waits for its tap the quests screen is locked and hidden; the tap lifts
    // both.
    EXPECT_TRUE(quests->lockForFTUE);
    EXPECT_FALSE(quests->Shown());
    card->btn->onClick.Invoke();
    StepSeconds(0.5);
    EXPECT_TRUE(Save().ftueStages.Value().talentsUpgrade);
    EXPECT_FALSE(overlay->isTapActive());
    EXPECT_FALSE(quests->lockForFTUE);
    EXPECT_TRUE(quests->Shown());
}

TEST_F(TalentWidgetTest, TheWidgetStaysHiddenUntilTheTalentsShow) {
    Save().ftueStages.Value().talentsUpgrade = false;
    Save().ftueStages.Save();
    Save().SetCompletion(6, 0, 0);  // the first blocked level waits for 8
    MakeWidget();
    EXPECT_FALSE(widget->Shown());
}

// Without the widget fixture: it has loaded the shipped data before a test could change it.
class TalentDataTest : public GameFixture {
protected:
    // A file that can't be opened gives an empty string, which the JSON parser rejects with an
    // exception.
    std::string ReadSource(const std::string& path) const {
        std::ifstream in(source / path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(TalentDataTest, TablesThatCannotPriceEveryLevelAndWidgetsWithoutABarStyleAreRefused) {
    // DAMAGE loses its last prices and has no game-plus rule to price those levels.
    nlohmann::json talents = nlohmann::json::parse(ReadSource("tables/talents.json"));
    for (auto& record : talents["items"])
        if (record["itemId"] == "DAMAGE") record["upgradePrices"] = {100, 200};
    Write("tables/talents.json", talents.dump());
    Write("tables/game_plus.json", R"({"type": "TableGamePlus", "talents": []})");
    ExpectLoadFailure<Orvik::Data::DB>("resources/Services/[DB]", "tables/talents.json: talent DAMAGE");

    nlohmann::json layout = nlohmann::json::parse(ReadSource("templates/ui/talent_widget.json"));
    // Drops the third style, the one ATTACK_SPEED needs, so the load must fail by naming that
    // talent.
    for (auto& component : layout["components"])
        if (component["type"] == "TalentWidget") component["barStyles"].erase(2);
    Write("templates/ui/talent_widget.json", layout.dump());
    ExpectLoadFailure<engine::GameObject>("templates/ui/talent_widget",
                                          "talent ATTACK_SPEED has no bar style");
}

TEST(TalentGainTextTest, GainsReadAsTheirEffectsShowThem) {
    // Health and damage gains round up to whole numbers: 0.2 gives +1 and 1.5 gives +2. Attack
    // speed is a percentage rounded up to a tenth, and a gain of 0.1 is lifted to the minimum of
    // 0.5 passed in below. A talent id with no text of its own gets an empty string.
    const struct {
        ItemID talent;
        float newValue, oldValue;
        const char* text;
    } cases[] = {
        {ItemID::HEALTH, 10, 0, "+10 HP"},
        {ItemID::HEALTH, 10.2f, 10, "+1 HP"},
        {ItemID::DAMAGE, 3, 1.5f, "+2 DMG"},
        {ItemID::ATTACK_SPEED, 1.011f, 1.0f, "+1.2% SPD"},  // in floats; doubles give 1.1
        {ItemID::ATTACK_SPEED, 1.05f, 1.0f, "+5% SPD"},
        {ItemID::ATTACK_SPEED, 1.001f, 1.0f, "+0.5% SPD"},  // under the smallest shown gain
        {static_cast<ItemID>(9), 2, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TalentWidget::GainText(c.talent, c.newValue, c.oldValue, 0.5f), c.text);
}

}  // namespace
