/*
 * Plays through the hero base's own screen: the free token gift with its building tutorial, the
 * looks and places of the item buttons, the weekend offer, the way out and presses on the models
 * in the room. Each test calls EnterBase, which writes a prepared save, loads the menu and presses
 * the bar's button. It then acts on the screen and checks the interface, the inventory and the
 * stored preferences together. Time comes from a manual clock, so whether the offer runs is
 * decided by the test. Waiting is done by stepping until a state is reached or for a set number of
 * seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/date_time.h"
#include "engine/core/manual_clock.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/flow/eye.h"
#include "game/flow/ftue_utility.h"
#include "game/flow/location.h"
#include "game/meta/herobase/laboratory_3d_clickable.h"
#include "game/meta/herobase/laboratory_unlock_item.h"
#include "game/meta/herobase/laboratory_upgrade_item.h"
#include "game/meta/herobase/main_nav_bar_btn_hero_base.h"
#include "game/meta/herobase/screen_laboratory.h"
#include "game/meta/herobase/widget_laboratory_get_tokens_button.h"
#include "game/meta/herobase/widget_laboratory_item_description_popup.h"
#include "game/meta/herobase/widget_laboratory_level_progress_bar.h"
#include "game/meta/herobase/widget_laboratory_rewards_bar.h"
#include "game/meta/main_nav_bar.h"
#include "game/services/purchasing/weekend_offer_screen.h"
#include "tests/game/meta/herobase/hero_base_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::LaboratoryItemState;
using Orvik::UI::LaboratoryUnlockItem;
using Orvik::UI::LaboratoryUpgradeItem;
using Orvik::UI::ScreenLaboratory;
using Orvik::UI::WeekendOfferScreen;
using Orvik::UI::WidgetLaboratoryGetTokensButton;
using Orvik::UI::WidgetLaboratoryItemDescriptionPopup;
using Orvik::UI::WidgetLaboratoryLevelProgressBar;
using Orvik::UI::WidgetLaboratoryRewardsBar;

constexpr auto kPopup = ScreenType::WIDGET_LABORATORY_ITEM_DESCRIPTION_POPUP;
// 2021-03-14 was a Sunday (offer running), 2021-03-10 a Wednesday.
const int64_t kSunday = engine::DateTime::ToUnixSeconds(2021, 3, 14, 12, 0, 0);
const int64_t kWednesday = engine::DateTime::ToUnixSeconds(2021, 3, 10, 12, 0, 0);

// Holds the entry into the base and short textual views of its buttons. The screen pointer is set
// by EnterAgain, so the helpers that read it work only once the base has been entered.
class HeroBaseScreenTest : public HeroBaseFixture {
protected:
    // Starts on the Wednesday, when no weekend offer runs, so that a test gets one only by moving
    // the clock. The engine takes the clock itself; the member is a plain pointer for setting its
    // time.
    HeroBaseScreenTest() { clock = &engine::Clock::Set(std::make_unique<engine::ManualClock>(kWednesday)); }

    // Straight into the base (locks open, the room seen before) with these saved levels.
    void EnterBase(int tokens, bool giftTaken, std::vector<int> levels = {0, 0, 0, 0}) {
        Inventory* save = Inventory::Instance();
        auto& status = save->laboratoryStatus.Value();
        // The save is prepared in full before LoadMenu, since loading the scene replaces the
        // inventory object. From here the locks count as open, so the bar's button leads past the
        // locks screen.
        status._laboratoryOpened = status._keysReceived = true;
        status._openedLocks = {true, true, true};
        // The position in levels is the numeric value of the item: 0 HEARTS, 1 BERSERK, 2
        // TOSSABLES, 3 WEAPONS. Four entries are read, so a caller has to pass all four.
        for (int i = 0; i < 4; ++i) status.GetItem(static_cast<ItemID>(i)).level = levels[i];
        save->laboratoryStatus.Save();
        auto& stages = save->ftueStages.Value();
        stages.laboratoryButton = stages.laboratoryKeys = true;
        // Without the gift both tutorial steps are still to come; with it both are over and the
        // screen opens without guidance.
        stages.laboratoryTokens = stages.laboratoryBuilding = giftTaken;
        save->ftueStages.Save();
        save->Tokens.SetValue(tokens);
        engine::Prefs::SetInt(Laboratory::kFirstTimeKey, 1);
        LoadMenu();
        EnterAgain();
    }
    // Needs the menu loaded with the bar on show. The screen pointer is fetched again on each
    // entry.
    void EnterAgain() {
        manager->GetScreen<Orvik::UI::MainNavBar>()->_baseBtn->_btn->Press();
        ASSERT_TRUE(
            StepUntil([this] { return manager->CurrentComposition() == Composition::META_LABORATORY; }, 120));
        StepSeconds(0.7);
        screen = manager->GetScreen<ScreenLaboratory>();
    }
    bool Settle(Composition composition) {
        return StepUntil(
            [this, composition] {
                // The composition alone is not enough, because it can already be the new one while
                // the transition still runs. The result is false if both conditions are not met
                // within the step limit.
                return manager->CurrentComposition() == composition && !manager->transiting;
            },
            120);
    }
    static engine::Button* Face(engine::GameObject* look) {
        return look->transform()->Find("Face")->gameObject()->GetComponent<engine::Button>();
    }
    // What a button shows: 'L'ocked, 'U'nlocked, 'I'nfo (no look), '-' hidden.
    static char Look(const Orvik::UI::LaboratoryItemButton* button) {
        // The order matters: a hidden button is reported as hidden whatever its child looks are
        // set to, and 'I' is left for a visible button with neither look active.
        if (!button->gameObject()->activeSelf()) return '-';
        if (button->_unlockedState->activeSelf()) return 'U';
        if (button->_lockedState->activeSelf()) return 'L';
        return 'I';
    }
    // Gives three characters per item, the build button, the upgrade button and a space, in the
    // order of the ids. Item i therefore starts at 3 * i, which is where the substr calls in the
    // tests come from: 3 is BERSERK, 6 is TOSSABLES.
    std::string Looks() const {
        std::string shown;
        for (int i = 0; i < 4; ++i) {
            shown += Look(screen->GetUnlockItem(static_cast<ItemID>(i)));
            shown += Look(screen->GetUpgradeItem(static_cast<ItemID>(i)));
            shown += ' ';
        }
        return shown;
    }
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text->text(); }
    WidgetLaboratoryItemDescriptionPopup* Popup() const {
        return manager->GetScreen<WidgetLaboratoryItemDescriptionPopup>();
    }

    engine::ManualClock* clock = nullptr;
    ScreenLaboratory* screen = nullptr;
};

TEST_F(HeroBaseScreenTest, TheFreeGiftLandsAsTheBuildingTutorialAndFiveTapsBuildTheHearts) {
    EnterBase(0, false);
    auto* gift = manager->GetScreen<WidgetLaboratoryGetTokensButton>();
    FTUEUtility* ftue = FTUEUtility::Instance();
    ASSERT_TRUE(gift->noADS->gameObject()->activeSelf());
    EXPECT_FALSE(gift->ADS->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(gift->noADSPrice), "+ 50");
    EXPECT_EQ(ftue->Highlighted(), gift->noADS->gameObject());
    EXPECT_TRUE(screen->ftueInProgress);
    EXPECT_GE(Count("LogToAmp Ftue_start"), 1);
    // With no tokens only the build button of HEARTS shows, and it is locked; the other three
    // items show nothing yet.
    EXPECT_EQ(Looks(), "L- -- -- -- ");

    auto& store = static_cast<engine::MemoryPrefsStore&>(*engine::Prefs::Store());
    // Forgets the writes made while entering, so that the order examined below comes from this one
    // press.
    store.ClearCalls();
    gift->noADS->Press();
    // The taken gift and the tokens in flight reach the store in one batch.
    int begin = -1, stages = -1, inFlight = -1, commit = -1;
    const auto& calls = store.Calls();
    // For begin and commit the first call is kept, for the two writes the last, so even a repeated
    // write has to fall inside the first batch. A write that never happens stays at -1 and fails
    // the comparison with begin.
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        using Op = engine::PrefsCall::Op;
        if (calls[i].op == Op::BeginBatch && begin < 0) begin = i;
        if (calls[i].op == Op::Set && calls[i].key == inventory->ftueStages.Key()) stages = i;
        if (calls[i].op == Op::Set && calls[i].key == "TOKENS_IN_FLIGHT") inFlight = i;
        if (calls[i].op == Op::CommitBatch && commit < 0) commit = i;
    }
    EXPECT_LT(begin, stages);
    EXPECT_LT(begin, inFlight);
    EXPECT_LT(stages, commit);
    EXPECT_LT(inFlight, commit);
    EXPECT_NE(engine::Prefs::GetString(inventory->ftueStages.Key()).find("\"laboratoryTokens\":true"),
              std::string::npos);
    // The 50 tokens are recorded as in flight before any has been added to the balance, and input
    // stays off until the first one lands.
    EXPECT_EQ(inventory->TokensInFlight.Value(), 50);
    EXPECT_FALSE(manager->inputAllowed);
    EXPECT_FALSE(screen->_backBtn->interactable());
    EXPECT_TRUE(gift->ADS->gameObject()->activeSelf());
    EXPECT_FALSE(gift->noADS->gameObject()->activeSelf());
    EXPECT_EQ(ftue->Highlighted(), nullptr);

    // The first token to land starts the building tutorial.
    ASSERT_TRUE(StepUntil([this] { return inventory->Tokens.Value() > 0; }, 600));
    // The balance grows while the tokens land, so at this moment it is above 0 but not yet the
    // full 50.
    EXPECT_LT(inventory->Tokens.Value(), 50);
    LaboratoryUnlockItem* hearts = screen->GetUnlockItem(ItemID::HEARTS);
    EXPECT_EQ(hearts->State(), LaboratoryItemState::Unlocked);
    ASSERT_TRUE(StepUntil([this] { return manager->inputAllowed; }, 10));
    StepSeconds(0.35);
    EXPECT_EQ(ftue->Highlighted(), hearts->gameObject());
    EXPECT_TRUE(ftue->isTapActive());
    // All tokens must be in before investing, or the count of 45 further down would mix with
    // tokens still landing.
    ASSERT_TRUE(StepUntil([this] { return inventory->Tokens.Value() == 50; }, 600));

    engine::Button* invest = Face(hearts->_unlockedState.get());
    invest->Press();
    EXPECT_TRUE(inventory->ftueStages.Value().laboratoryBuilding);
    EXPECT_FALSE(screen->ftueInProgress);
    EXPECT_TRUE(screen->_backBtn->interactable());
    EXPECT_EQ(Count("LogToAmp Ftue_finish"), 1);
    // The first tap already pays one token of the five and ends the tutorial, although the hearts
    // are not built yet.
    EXPECT_EQ(TextOf(hearts->_unlockedUnlockText), "1/5");
    StepSeconds(0.5);  // the finger fades out
    EXPECT_FALSE(ftue->isTapActive());
    EXPECT_EQ(ftue->Highlighted(), nullptr);
    // Four more taps complete 5/5: the balance goes from 50 to 45 and the level from 0 to 1.
    for (int tap = 0; tap < 4; ++tap) invest->Press();

    EXPECT_EQ(inventory->Tokens.Value(), 45);
    EXPECT_EQ(inventory->laboratoryStatus.Value().GetItem(ItemID::HEARTS).level, 1);
    EXPECT_NE(engine::Prefs::GetString(inventory->ftueStages.Key()).find("\"laboratoryBuilding\":true"),
              std::string::npos);
    EXPECT_EQ(Count("LogToAmp Base_room_upgrade"), 1);
    // The build button gives way to the upgrade one; everything is locked for the second.
    EXPECT_EQ(Looks().substr(0, 3), "-U ");
    EXPECT_FALSE(screen->_backBtn->interactable());
    EXPECT_FALSE(screen->GetUpgradeItem(ItemID::HEARTS)->CanvasGroup()->interactable());
    EXPECT_FALSE(manager->PopupPresent(kPopup));
    // The two waits bracket the popup's delay: still absent after 0.9 s, present after 1.05 s. The
    // buttons become usable again together with it.
    StepSeconds(0.9);
    EXPECT_FALSE(manager->PopupPresent(kPopup));
    StepSeconds(0.15);
    ASSERT_TRUE(manager->PopupPresent(kPopup));
    EXPECT_TRUE(screen->_backBtn->interactable());
    EXPECT_TRUE(screen->GetUpgradeItem(ItemID::HEARTS)->CanvasGroup()->interactable());
    EXPECT_EQ(TextOf(Popup()->_captionText), "HEARTS");
    EXPECT_EQ(TextOf(Popup()->_descriptionText), "A heart heals 20% of your health.");
    EXPECT_EQ(TextOf(Popup()->_nextLevelDescriptionText), "Next level: a heart heals 30%.");
    EXPECT_EQ(TextOf(manager->GetScreen<WidgetLaboratoryRewardsBar>()->GetItem(ItemID::HEARTS)->_itemLevel),
              "1");
    EXPECT_EQ(TextOf(manager->GetScreen<WidgetLaboratoryLevelProgressBar>()->_levelNum), "1");
    EXPECT_NE(laboratory->_sections[ItemID::HEARTS].get(), nullptr);
}

TEST_F(HeroBaseScreenTest, ButtonsStandOverTheirItemsInTheLookOfTheBalanceAndTheLevel) {
    // HEARTS mid-way, BERSERK buildable, TOSSABLES not yet available, WEAPONS at its last level.
    EnterBase(1, true, {2, 0, 0, 3});
    // Read in pairs: HEARTS at level 2 shows its upgrade button, BERSERK at level 0 its build
    // button, TOSSABLES nothing, and WEAPONS at its last level an upgrade button that only
    // informs.
    EXPECT_EQ(Looks(), "-U U- -- -I ");
    // Only the balance changes here and no refresh is called, so the buttons have to follow the
    // value by themselves.
    inventory->Tokens.SetValue(0);
    EXPECT_EQ(Looks(), "-L L- -- -I ");
    inventory->Tokens.SetValue(3);
    EXPECT_EQ(Looks(), "-U U- -- -I ");

    // Over the room's button points: (250, 1000) and (830, 1000) of the canvas, from the top.
    const auto near = [](const engine::Component* button, float x, float y) {
        // Converts a point measured from the top left into an offset from the centre (540, 960)
        // with y pointing up: (250, 1000) becomes (-290, -40). Each axis may be off by less than
        // 40 units.
        const engine::Vector2 at = engine::RectTransform::Of(*button->gameObject())->anchoredPosition();
        return std::abs(at.x - (x - 540)) < 40 && std::abs(at.y - (960 - y)) < 40;
    };
    EXPECT_TRUE(near(screen->GetUpgradeItem(ItemID::HEARTS), 250, 1000));
    EXPECT_TRUE(near(screen->GetUnlockItem(ItemID::BERSERK), 830, 1000));
    EXPECT_TRUE(near(screen->GetUpgradeItem(ItemID::WEAPONS), 830, 1350));

    // Placed by hand: level 0, mid-way, last level, and an item of a single level.
    struct Case {
        int level;
        int levels;  // entries of the progression; 0 keeps the table's
        const char* looks;
    };
    // A reference to the loaded table itself, so the shortened progression and the hidden flag set
    // below stay in force for the rest of the test.
    auto& table = *Orvik::Data::DB::Instance()->laboratory();
    // The case that cuts the progression to one entry comes last, as the others rely on the
    // table's own length. With a single level even level 0 is the last one, so the item only
    // informs.
    for (const Case c : {Case{0, 0, "U-"}, Case{2, 0, "-U"}, Case{4, 0, "-I"}, Case{0, 1, "-I"}}) {
        SCOPED_TRACE(c.level);
        auto& record = table.GetItem(ItemID::BERSERK);
        if (c.levels) record.progression.resize(c.levels);
        inventory->laboratoryStatus.Value().GetItem(ItemID::BERSERK).level = c.level;
        // Placing an item also refreshes its look, so the level written just before shows up. The
        // point is relative to the centre: {10, 20} is what the check below gives as (550, 940).
        screen->SetItemUIPos(ItemID::BERSERK, {10, 20, 0});
        EXPECT_EQ(Looks().substr(3, 2), c.looks);
        EXPECT_TRUE(near(screen->GetUpgradeItem(ItemID::BERSERK), 550, 940));
    }

    // A hidden item's level-up changes neither bar nor the room.
    auto& tossables = table.GetItem(ItemID::TOSSABLES);
    tossables.hide = true;
    inventory->laboratoryStatus.Value().GetItem(ItemID::TOSSABLES).level = 1;
    bool called = false;
    const std::string levelShown = TextOf(manager->GetScreen<WidgetLaboratoryLevelProgressBar>()->_levelNum);
    // The level is already raised in the save; the call only reports it. For a hidden item the
    // callback is not run either, so a caller cannot count on it as a sign of completion.
    screen->ItemLevelChanged(ItemID::TOSSABLES, 1, [&] { called = true; });
    StepSeconds(0.6);
    EXPECT_FALSE(called);
    EXPECT_EQ(TextOf(manager->GetScreen<WidgetLaboratoryLevelProgressBar>()->_levelNum), levelShown);
    EXPECT_EQ(laboratory->_sections[ItemID::TOSSABLES].get(), nullptr);
    EXPECT_EQ(Looks().substr(6, 2), "--");
}

TEST_F(HeroBaseScreenTest, ATapWithoutTokensLeadsToTheWeekendOfferOnlyInGroupOneWithTheOfferRunning) {
    // HEARTS at level 1 offers its upgrade button and BERSERK at level 0 its build button, so one
    // entry serves both kinds of button. The balance of 0 makes each tap one that cannot be paid.
    EnterBase(0, true, {1, 0, 0, 0});
    // The menu's own offer screen, which the base's buttons find.
    auto* offer = manager->GetScreen<WeekendOfferScreen>();
    ASSERT_NE(offer, nullptr);
    struct Case {
        int group;
        int64_t now;
        bool tutorial;
        bool upgrade;
        bool tryInvest;
        bool opens;
    };
    // Opening needs group 1 and the Sunday clock. A running tutorial also holds it back on the
    // build button, but not on the upgrade button, as the fourth case shows.
    const Case cases[] = {
        {1, kSunday, false, false, false, true},   {1, kSunday, false, false, true, true},
        {1, kSunday, false, true, false, true},    {1, kSunday, true, true, true, true},
        {1, kSunday, true, false, false, false},   {1, kSunday, true, false, true, false},
        {0, kSunday, false, true, false, false},   {2, kSunday, false, false, true, false},
        {1, kWednesday, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.group << " tutorial " << c.tutorial << " upgrade " << c.upgrade
                                          << " try " << c.tryInvest);
        inventory->ABGroupSprint20.SetValue(c.group);
        clock->SetNow(c.now);
        screen->ftueInProgress = c.tutorial;
        // The flag would stay set from an earlier case that opened the offer, so it is cleared
        // before each tap.
        offer->openedFromLab = false;
        if (c.upgrade) {
            LaboratoryUpgradeItem* button = screen->GetUpgradeItem(ItemID::HEARTS);
            c.tryInvest ? button->TryInvestToken() : button->InvestToken();
        } else {
            LaboratoryUnlockItem* button = screen->GetUnlockItem(ItemID::BERSERK);
            c.tryInvest ? button->TryInvestToken() : button->InvestToken();
        }
        EXPECT_EQ(offer->openedFromLab, c.opens);
        // When nothing should open, this confirms that the screen is still the base and no
        // transition is under way.
        ASSERT_TRUE(Settle(c.opens ? Composition::WEEKEND_OFFER : Composition::META_LABORATORY));
        if (c.opens) {
            // Returns to the base, so that the next case starts from the same place.
            manager->GoToComposition(Composition::META_LABORATORY);
            ASSERT_TRUE(Settle(Composition::META_LABORATORY));
        }
    }
    // The taps led to the offer or to nothing; none of them may have moved the balance or the
    // investment in HEARTS.
    EXPECT_EQ(inventory->Tokens.Value(), 0);
    EXPECT_EQ(inventory->laboratoryStatus.Value().GetItem(ItemID::HEARTS)._tokensInvested, 0);
}

TEST_F(HeroBaseScreenTest, LeavingShowsTheWeekendOfferOnceAndTheBoosterPoseOnAHardLevel) {
    EnterBase(0, true);
    // Not before: the lobby itself would open a running offer.
    clock->SetNow(kSunday);
    auto& offer = inventory->weekendOfferStatus.Value();
    screen->Back();
    ASSERT_TRUE(Settle(Composition::WEEKEND_OFFER));
    EXPECT_FALSE(laboratory->_shown);

    // Seen once, leaving leads to the menu; on a hard level the hero takes the booster pose.
    offer.seenAtLeastOnce = true;
    manager->GoToComposition(Composition::META_MAIN);
    ASSERT_TRUE(Settle(Composition::META_MAIN));
    EnterAgain();
    Orvik::RuntimeFlow::Location* location = ::Runtime::Instance()->CurrentLocation();
    ASSERT_NE(location, nullptr);
    // Set by hand on the current location, so that the way out meets a hard level whatever the
    // save would lead to.
    location->isHard = true;
    engine::AnimatorController poses;
    engine::AnimatorControllerLayer layer;
    // A controller with just these two named states is enough to tell the ordinary idle from the
    // booster one.
    for (const char* name : {"MainMenuIdle0", "Booster Idle"}) {
        layer.states.push_back({});
        layer.states.back().name = name;
    }
    poses.layers.push_back(layer);
    engine::Animator* animator = location->Character()->Animator();
    animator->SetRuntimeAnimatorController(&poses);
    screen->Back();
    ASSERT_TRUE(Settle(Composition::META_MAIN));
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Booster Idle"));
    // The controller is a local variable, so the animator has to let go of it before the test ends
    // and it is destroyed.
    animator->SetRuntimeAnimatorController(nullptr);
}

TEST_F(HeroBaseScreenTest, APressOnAnItemsModelDescribesItOnlyOnItsLayerAndWithinReach) {
    EnterBase(1, true, {1, 0, 0, 0});
    engine::GameObject* model = laboratory->_sections[ItemID::HEARTS]->gameObject();
    auto* collider = model->GetComponentInChildren<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    engine::Camera* camera = Eye::Instance()->Camera();
    // Presses at the place where the collider appears on screen and tells whether the popup
    // opened. An opened popup is hidden at once, so the next press starts without one.
    const auto press = [&] {
        const engine::Vector3 at = camera->WorldToScreenPoint(collider->transform()->position());
        Step();  // the physics world takes the moved and relayered collider
        engine::PointerEventData data;
        data.position = {at.x, at.y};
        screen->OnPointerDown(data);
        const bool opened = manager->PopupPresent(kPopup);
        if (opened) manager->HidePopupInstant(kPopup);
        return opened;
    };
    ASSERT_TRUE(press());
    EXPECT_EQ(Popup()->_itemId, ItemID::HEARTS);

    const int layer = collider->gameObject()->layer();
    // The collider stays where it is and only changes its layer, so a miss here can come from
    // nothing but the layer.
    collider->gameObject()->SetLayer(0);
    EXPECT_FALSE(press());
    collider->gameObject()->SetLayer(layer);
    // Pushed back along the view past 100 units.
    const engine::Vector3 position = model->transform()->position();
    const engine::Vector3 away = position - camera->transform()->position();
    // Moves the model 120 units farther along the line from the camera, by scaling that vector to
    // length 120. It stays in nearly the same spot on screen, so only the distance can make the
    // press miss.
    model->transform()->SetPosition(position + away * (120.0f / engine::Magnitude(away)));
    EXPECT_FALSE(press());
    model->transform()->SetPosition(position);
    // Repeated after layer and position are restored, which shows that the misses came from those
    // changes and not from lasting damage to the setup.
    EXPECT_TRUE(press());

    // The press still hits the model but finds no item to describe; that must open nothing and be
    // logged exactly once.
    model->GetComponent<Orvik::UI::Laboratory3DClickable>()->item = ItemID::NONE;
    EXPECT_FALSE(press());
    EXPECT_EQ(Count("ScreenLaboratory: the pressed model's Laboratory3DClickable names no item"), 1);
}

}  // namespace
}  // namespace ui_test
