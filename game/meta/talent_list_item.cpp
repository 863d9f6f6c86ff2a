/*
 * Each card keeps its state in two layers: Refresh reads the saved level, sets the looks and the
 * maximum flag, then hands over to CheckUpgrade, which works out price, lock, coins and video
 * offer. A tap re-runs CheckUpgrade and goes straight to FinishUpgrade when coins suffice, or
 * through WatchVideo, whose reward callback ends in the same place. FinishUpgrade shows and logs
 * the upgrade while the save still holds the old level, and only then writes coins and level. The
 * coin subscription and Update keep the price state current between taps.
 */
#include "game/meta/talent_list_item.h"

#include <cmath>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/i18n/localisation.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/table_game_plus.h"
#include "game/data/table_talents.h"
#include "game/flow/cutscene.h"
#include "game/flow/ftue_utility.h"
#include "game/flow/location.h"
#include "game/meta/talent_widget.h"
#include "game/save/inventory.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/screen_quests.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

using Orvik::Ads::AdScreen;
using Orvik::Analytics::AnalyticsAggregator;
using Orvik::Data::DB;
using Orvik::Data::TalentData;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* label = text.get()) label->SetText(value);
}

const TalentData& Record(TalentData::ItemID id) {
    return DB::Instance()->talents()->GetItem(id);
}

// The title's translation; the key itself when the texts have none.
std::string Translated(const std::string& key) {
    std::string text;
    return engine::Localisation::TryGetTranslation(key, text) ? text : key;
}

// Tells the ads manager which upgrade the video was watched for; a talent without its own case
// goes out as DEFAULT.
AdScreen Placement(TalentData::ItemID id) {
    switch (id) {
        case TalentData::ItemID::HEALTH:
            return AdScreen::HEALTH_UPGRADE;
        case TalentData::ItemID::DAMAGE:
            return AdScreen::POWER_UPGRADE;
        case TalentData::ItemID::ATTACK_SPEED:
            return AdScreen::ATTACK_SPEED_UPGRADE;
    }
    return AdScreen::DEFAULT;
}

}  // namespace

void TalentListItem::Awake() {
    talentWidjet = GetComponentInParent<TalentWidget>(true);
    // Both handlers hold a Ref and resolve it on each call, so one that finds no card does
    // nothing.
    const engine::Ref<TalentListItem> self(this);
    if (engine::Button* button = btn.get())
        button->onClick.AddListener([self] {
            if (TalentListItem* card = self.get()) card->OnTap();
        });
    coinsSubscription_ = Inventory::Instance()->Coins.OnChange.Subscribe([self](const int& value) {
        if (TalentListItem* card = self.get()) card->CoinsChanged(value);
    });
}

void TalentListItem::Initialize(const TalentData& talentData) {
    _type = talentData.itemId;
    // Only the id is taken from the argument; the cooldown comes from the table. It has to be set
    // before Refresh, because CheckUpgrade compares against it.
    adsCooldown = Record(_type).cooldownForAds;
    Refresh();
}

void TalentListItem::Refresh() {
    const TalentData& record = Record(_type);
    const int level = Inventory::Instance()->TalentGetLevel(_type);
    const int maxLevel =
        DB::Instance()->gamePlus()->GetTalentMaxLevel(_type, static_cast<int>(record.progression.size()));
    // Saved levels count from 0 and shown ones from 1: with a maximum of 10, saved level 9 shows
    // as 10 and is the last. CheckUpgrade reads this flag without working it out again, so it must
    // be set first.
    maxLvlReached = maxLevel == level + 1;
    const std::string shownLevel = std::to_string(level + 1);
    const std::string title = Translated(record.Title());
    if (engine::Image* image = talentImage_unlocked.get()) image->SetSprite(record.Icon());
    SetText(talentName_unlocked, title);
    SetText(levelLabel_unlocked, shownLevel);
    if (engine::Image* image = talentImage_locked.get()) image->SetSprite(record.Icon_Inactive());
    SetText(talentName_locked, title);
    SetText(levelLabel_locked, shownLevel);
    CheckUpgrade();
}

void TalentListItem::CheckUpgrade() {
    Inventory& inventory = *Inventory::Instance();
    DB& db = *DB::Instance();
    const TalentData& record = Record(_type);
    const int level = inventory.TalentGetLevel(_type);

    // At the maximum, or when neither source has a price for this level, nextUpgradeCost keeps its
    // earlier value.
    if (!maxLvlReached && !record.upgradePrices.empty()) {
        const float lastPrice = static_cast<float>(record.upgradePrices.back());
        int price = 0;
        // The game-plus table goes first, scaling from the last listed price; otherwise the saved
        // level indexes the list, so level 2 costs the third entry.
        if (db.gamePlus()->GetTalentCost(_type, lastPrice, level, price))
            nextUpgradeCost = price;
        else if (level >= 0 && level < static_cast<int>(record.upgradePrices.size()))
            nextUpgradeCost = record.upgradePrices[static_cast<size_t>(level)];
    }
    SetText(priceText, std::to_string(nextUpgradeCost));
    SetText(priceLockedText, std::to_string(nextUpgradeCost));

    int blockingStage = 0;
    const bool locked = inventory.TalentUpgradeLocked(_type, blockingStage);
    canBeUpgraded = !locked;
    enoughMoney = nextUpgradeCost <= inventory.Coins.Value();
    timeDiff = SecondsSinceVideo();
    // The offer needs all three: a high enough completed level, the cooldown passed and a video
    // ready to play.
    adsActive = inventory.completion.Value().level >= db.sharedGameData()->levelStartTalentRV &&
                timeDiff >= adsCooldown && Orvik::Ads::AdsManager::Instance()->RVAvailable();

    if (locked) {
        std::string text = engine::Localisation::GetTranslation("common_reach_lvl");
        const size_t at = text.find("%VALUE%");
        // 7 is the length of %VALUE%; a translation without the placeholder is shown unchanged.
        if (at != std::string::npos) text.replace(at, 7, std::to_string(blockingStage));
        SetText(lockedByLevelText, text);
    }

    // priceRootUnlocked and priceRootLocked are exact opposites, so one of them is always on.
    // Under the locked root exactly one of grey price, awaited level or maximum shows. For
    // example, upgradable, below the maximum, short of coins and with a video ready gives
    // priceRootUnlocked and adsButton only.
    const bool U = canBeUpgraded, M = maxLvlReached, E = enoughMoney, A = adsActive;
    SetShown(priceRootUnlocked, U && !M && (E || A));
    SetShown(buyUnlocked, U && !M && E);
    SetShown(priceRootLocked, M || !U || (!E && !A));
    SetShown(priceLockedRoot, U && !M && !E && !A);
    SetShown(priceLockedByLevelRoot, !U && !M);
    SetShown(maxLvlRoot, M);
    SetShown(adsButton, U && !E && A);
}

int64_t TalentListItem::SecondsSinceVideo() const {
    const int64_t now = TimeManager::Instance()->CurrentDeviceTimestamp();
    const int64_t then = Inventory::Instance()->GetTalentTimestamp(_type);
    // Saved at 1000 with the clock now at 400 gives 600, so a cooldown of 500 counts as passed.
    return now >= then ? now - then : then - now;
}

void TalentListItem::Update() {
    if (maxLvlReached) return;
    // This can only withdraw the offer, as soon as no video is available. It comes back through
    // CheckUpgrade, which Refresh runs below once the cooldown has passed.
    adsActive = adsActive && Orvik::Ads::AdsManager::Instance()->RVAvailable();
    SetShown(adsButton, adsActive && !enoughMoney && canBeUpgraded);
    if (canBeUpgraded && !enoughMoney) {
        timeDiff = SecondsSinceVideo();
        if (timeDiff >= adsCooldown) Refresh();
    }
}

void TalentListItem::CoinsChanged(int /*value*/) {
    // The new balance is read from the inventory, so the argument is not needed. The level has not
    // changed, so the looks can stay.
    CheckUpgrade();
}

void TalentListItem::SetInteractable(bool interactable) {
    if (engine::Button* button = btn.get()) button->SetInteractable(interactable);
}

bool TalentListItem::HasAdButton() const {
    const engine::GameObject* go = adsButton.get();
    return go && go->activeSelf();
}

void TalentListItem::OnTap() {
    // Decides on the state at the moment of the tap, not on what the last refresh left behind.
    CheckUpgrade();
    if (!canBeUpgraded || (!adsActive && !enoughMoney)) return;

    Inventory& inventory = *Inventory::Instance();
    // The first accepted tap ends the talent tutorial: it takes down the highlight, bounce and tap
    // hint that TalentWidget::BeginTutorial put up and releases the quests screen it locked. The
    // flag is saved, so this block runs once.
    if (!inventory.ftueStages.Value().talentsUpgrade) {
        FTUEUtility* overlay = FTUEUtility::Instance();
        overlay->EndHighlight(gameObject());
        overlay->EndBounce(gameObject());
        overlay->HideTap();
        inventory.ftueStages.Value().talentsUpgrade = true;
        inventory.ftueStages.Save();
        AnalyticsAggregator::Instance()->SendFTUEFinishEvent(Orvik::Analytics::FTUEType::talant);
        if (ScreenQuests* quests = UIManager::Instance()->GetScreen<ScreenQuests>()) {
            quests->lockForFTUE = false;
            quests->Show();
        }
    }

    // Blocks a second tap while a video is running. FinishUpgrade or the failure callback turns
    // the button on again.
    SetInteractable(false);
    if (enoughMoney) {
        FinishUpgrade(false);
        return;
    }
    WatchVideo();
}

void TalentListItem::WatchVideo() {
    const engine::Ref<TalentListItem> self(this);
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self] {
            TalentListItem* card = self.get();
            if (!card) return;
            // The cooldown, the level and what the upgrade writes land together or not at all.
            engine::PrefsBatch batch;
            // Stamped before FinishUpgrade, whose closing refresh reads it: the elapsed time then
            // starts near 0 and the cooldown applies to the next offer.
            Inventory::Instance()->SetTalentTimestamp(card->_type,
                                                      TimeManager::Instance()->CurrentDeviceTimestamp());
            card->FinishUpgrade(true);
        },
        [self](Orvik::Ads::AdResult result) {
            UIManager::OnAdManagerFailed(result);
            // Nothing has been written at this point, so making the card tappable again is all
            // there is to undo.
            if (TalentListItem* card = self.get()) card->SetInteractable(true);
        },
        Placement(_type));
}

void TalentListItem::FinishUpgrade(bool forAds) {
    Inventory& inventory = *Inventory::Instance();
    const int level = inventory.TalentGetLevel(_type);
    TalentWidget* widget = talentWidjet.get();

    // Chooses the presentation. With a group value of 0 or less, the first upgrade sends the lobby
    // cut-scene out and further ones, while talentUpgradeInProgress is set, play the plain pillar.
    // Above 0, the talent's own effect and bar play.
    if (inventory.ABGroupSprint20.Value() <= 0) {
        if (widget && !widget->talentUpgradeInProgress) {
            ::Runtime* runtime = ::Runtime::Instance();
            Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
            auto* lobby = location ? location->GetNode<Orvik::RuntimeFlow::Cutscene>() : nullptr;
            if (lobby) {
                widget->talentUpgradeInProgress = true;
                lobby->TalentOut();
            } else {
                engine::Log::Warning(
                    "TalentListItem: no lobby cut-scene in the level graph; the upgrade shows no cut-scene");
            }
        } else if (widget) {
            widget->PlayPillarFX();
        }
    } else if (widget) {
        // Must come before the level is raised: PlayPillarFX takes the saved level as the old
        // value and the one after it as the new.
        widget->PlayPillarFX(_type);
    }

    // Logs the level before the upgrade, counted from 0, and the coin price even when a video
    // paid.
    AnalyticsAggregator::Instance()->LogToAmp("Talent_upgrade",
                                              {{"talent_name", engine::EnumToString(_type)},
                                               {"talent_upgrade_cost", std::to_string(nextUpgradeCost)},
                                               {"talent_level", std::to_string(level)}});

    {
        // Coins, spending counters and level are one write: a kill between them would lose the
        // coins or the upgrade.
        engine::PrefsBatch batch;
        if (!forAds) {
            // The level goes up last. A CheckUpgrade set off by the coin change then still finds
            // the old level, so the counters get the same price that was taken.
            inventory.Coins.SetValue(inventory.Coins.Value() - nextUpgradeCost);
            inventory.analytics.Value().AddSpentTalents(nextUpgradeCost);
            inventory.analytics.Save();
        }
        inventory.TalentIncreaseLevel(_type);
    }

    if (engine::ParticleSystem* glow = upgradeGlow.get()) glow->Play();
    // Runs after the write, so the cards read the new level and balance.
    if (widget)
        widget->RefreshTalents();
    else
        Refresh();
    SetInteractable(true);
}

// The last sibling is drawn over the others: among 5 children the card moves to index 4.
void TalentListItem::Emerge() {
    engine::Transform* self = transform();
    if (engine::Transform* parent = self->parent())
        self->SetSiblingIndex(static_cast<int>(parent->childCount()) - 1);
}

void TalentListItem::Upgraded() {
    // Raised before ShowUpgraded, because its Refresh reads the saved level. No coins are taken
    // here.
    Inventory::Instance()->TalentIncreaseLevel(_type);
    ShowUpgraded();
}

void TalentListItem::ShowUpgraded() {
    Emerge();
    Refresh();
    if (engine::ParticleSystem* effect = _buyEffect.get()) effect->Play();
    if (engine::Transform* root = _punchRoot.get()) {
        // Ends a punch still running, so that two tweens do not drive the same scale.
        engine::Tweens::Kill(root);
        engine::TransformTweens::PunchScale(root, engine::Vector3(0.1f, 0.1f, 0.1f), 0.3f, 10, 1);
    }
}

}  // namespace Orvik::UI
