/*
 * Deals three booster cards from a shuffled pool and runs the taking of them. The first take is
 * free and the later ones go through a rewarded video, but both end in ProcessBtnClick, which
 * raises and saves levels before it repaints the cards and works out the coins. Three parallel
 * arrays indexed by card place, adsButtonActive, boostLevel and boostTypes, hold the state; an
 * entry of adsButtonActive is true while that card can still be taken. Coins won are only noted in
 * addCoins and paid by ExitScreen, which runs from the NoThanks button, pressed by the player or
 * by FinishScreen after the last card.
 */
#include "game/ui/results/screen_booster.h"

#include <algorithm>

#include "engine/assets/instantiate.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/i18n/localisation.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/combat/character.h"
#include "game/combat/drop.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/core/utility/list_extension.h"
#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/data/table_boosters.h"
#include "game/data/table_progression.h"
#include "game/flow/booster_box.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/save/saturated_sum.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/button_scale_behaviour.h"

namespace Orvik::UI {

namespace {

using Orvik::Data::BoosterData;

// Gives a default value for an index outside the list, so lists set up in the editor may be
// shorter than the three card places; a missing button, tick or effect comes back as an empty
// reference that the callers test.
template <class T>
T At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : T{};
}

// An empty reference is skipped. The object is switched on before Play, and on the way out it is
// switched off as well as stopped.
void Activate(const engine::Ref<engine::ParticleSystem>& fx, bool on) {
    engine::ParticleSystem* system = fx.get();
    if (!system) return;
    system->gameObject()->SetActive(on);
    if (on)
        system->Play();
    else
        system->Stop();
}

}  // namespace

void BoosterLevel::Reflect(engine::Fields& f) {
    f("titleText", titleText);
    f("cardIcon", cardIcon);
    f("backgroundCardImage", backgroundCardImage);
    f("backgroundMiniCardImage", backgroundMiniCardImage);
    f("moneyText", moneyText);
    f("percentText", percentText);
    f("moneyCounter", moneyCounter);
    f("percentCounter", percentCounter);
    f("button", button);
}

void ScreenBooster::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("boosterSettings", boosterSettings);
    f("boosterPrefab", boosterPrefab);
    f("boosterSpawnPoints", boosterSpawnPoints);
    f("spriteBoosterBackgroundImages", spriteBoosterBackgroundImages);
    f("boosterBackgroundImagesColor", boosterBackgroundImagesColor);
    f("boosterBackgroundMiniImagesColor", boosterBackgroundMiniImagesColor);
    f("textTitleBoosterColor", textTitleBoosterColor);
    f("textPercentBoosterColor", textPercentBoosterColor);
    f("TitleObject", TitleObject);
    f("NoThanks", NoThanks);
    f("adsButtons", adsButtons);
    f("checkMarkObjects", checkMarkObjects);
    f("UpgradeFX", UpgradeFX);
    f("cardData", cardData);
    f("bouncePause", bouncePause);
    f("bounceLoopsUntilPause", bounceLoopsUntilPause);
    f("bounceScale", bounceScale);
    f("bounceDuration", bounceDuration);
    f("bounceCardToCardDelay", bounceCardToCardDelay);
    f("bounceEase", bounceEase);
    f("pauseAfterAllBoostersTaken", pauseAfterAllBoostersTaken);
    // These checks run only while the fields are being read in, so a bad setup is reported at load
    // and not in the middle of a deal.
    if (engine::ReadContext* ctx = f.reading()) {
        // Both exclusions of a deal may apply: three cards must remain without them.
        const auto others =
            std::count_if(boosterSettings.begin(), boosterSettings.end(), [](const CardSettings& c) {
                // REWARD and SUPERPOWER_FILL are left out of the count because Deal may drop
                // either or both. A pool of five that holds one of each still leaves three and
                // passes; a pool of four leaves two and fails.
                return c.boosterType != BoosterData::ItemID::REWARD &&
                       c.boosterType != BoosterData::ItemID::SUPERPOWER_FILL;
            });
        if (others < 3)
            ctx->Fail(engine::Format(
                "boosterSettings holds {0} cards besides REWARD and SUPERPOWER_FILL; a deal needs 3",
                others));
        // Paint indexes these lists by card level, which runs from 0 to 2.
        // boosterBackgroundImagesColor is not checked here because Paint leaves the colour alone
        // when that list has no entry for the level.
        const std::pair<const char*, size_t> levels[] = {
            {"spriteBoosterBackgroundImages", spriteBoosterBackgroundImages.size()},
            {"boosterBackgroundMiniImagesColor", boosterBackgroundMiniImagesColor.size()},
            {"textTitleBoosterColor", textTitleBoosterColor.size()},
            {"textPercentBoosterColor", textPercentBoosterColor.size()}};
        for (const auto& [name, size] : levels)
            if (size < 3)
                ctx->Fail(
                    engine::Format("{0} holds {1} entries; one per card level (3) is needed", name, size));
    }
}

void ScreenBooster::Start() {
    Deal();
}

// Finds the place of the coin card, or -1 when none was dealt. A coin card that has been taken
// still counts, since its type stays in boostTypes.
int ScreenBooster::CoinCard() const {
    for (int i = 0; i < 3; ++i)
        if (boostTypes[i] == BoosterData::ItemID::REWARD && boosterCards[i]) return i;
    return -1;
}

// Levels here start at 0 while the table is read one entry further on: a fresh card at level 0
// shows entry 1, a card raised twice shows entry 3. An entry past the end of the table shows as 0.
float ScreenBooster::ShownPercent(int index) const {
    const auto& record = Orvik::Data::DB::Instance()->boosters()->GetItem(boostTypes[index]);
    return At(record.fakeProgression, boostLevel[index] + 1);
}

// Sets only what depends on the card's level, so it can be called again after each raise; icon,
// title and numbers are set elsewhere. A place without a card is skipped.
void ScreenBooster::Paint(int index) {
    BoosterLevel* card = boosterCards[index].get();
    if (!card) return;
    const int level = boostLevel[index];
    if (engine::Image* background = card->backgroundCardImage.get()) {
        background->SetSprite(At(spriteBoosterBackgroundImages, level));
        // The flat colour is optional: with a shorter list the image keeps the colour it has.
        if (level < static_cast<int>(boosterBackgroundImagesColor.size()))
            background->SetColor(boosterBackgroundImagesColor[level]);
    }
    if (card->backgroundMiniCardImage)
        card->backgroundMiniCardImage->SetColor(At(boosterBackgroundMiniImagesColor, level));
    if (card->titleText) card->titleText->SetColor(At(textTitleBoosterColor, level));
    if (card->percentText) card->percentText->SetColor(At(textPercentBoosterColor, level));
}

void ScreenBooster::Deal() {
    addCoins = 0;
    _canvas = GetComponentInParent<engine::Canvas>(true);
    // The code below and the click handlers index places 0 to 2 directly, so both lists are
    // brought to at least three entries first.
    if (boosterCards.size() < 3) boosterCards.assign(3, {});
    if (cardData.size() < 3) cardData.resize(3);
    Inventory& save = *Inventory::Instance();
    const int completed = save.completion.Value().level;
    // Works on a copy, so that removing and shuffling cards leaves the configured pool as it was.
    std::vector<CardSettings> candidates = boosterSettings;
    const auto& taken = save.boosterStatus.Value().receivedCoinsOnLvls;
    // The coin card is offered once per completed level: ProcessBtnClick adds the level to this
    // list when the card is taken, and from then on the card is left out of the deal.
    if (std::find(taken.begin(), taken.end(), completed) != taken.end())
        std::erase_if(candidates,
                      [](const CardSettings& c) { return c.boosterType == BoosterData::ItemID::REWARD; });
    // With no superpower selected there is nothing for this card to fill, so it is not offered.
    if (save.selectedSuperpower.Value() == Inventory::SuperpowerID::NONE)
        std::erase_if(candidates, [](const CardSettings& c) {
            return c.boosterType == BoosterData::ItemID::SUPERPOWER_FILL;
        });
    ListExtension::Shuffle(candidates);
    for (int i = 0; i < 3 && i < static_cast<int>(candidates.size()); ++i) {
        const CardSettings& candidate = candidates[i];
        if (engine::Transform* root = cardData[i].bounceRoot.get()) {
            // The wait before and the wait after the bounce add up to the same time for each card,
            // so the endless loops never drift apart. With the defaults, card 0 waits 0 and then
            // 3.2 seconds, card 1 waits 0.1 and 3.1, card 2 waits 0.2 and 3.0: the bounce keeps
            // running from left to right.
            cardData[i].bounceSeq =
                engine::Tweens::Sequence(root)
                    .AppendInterval(bounceCardToCardDelay * static_cast<float>(i))
                    .Append(engine::TransformTweens::Scale(root, bounceScale, bounceDuration)
                                .SetEase(bounceEase)
                                .SetLoops(bounceLoopsUntilPause, engine::LoopType::Yoyo))
                    .AppendInterval(bouncePause + bounceCardToCardDelay * static_cast<float>(2 - i));
            cardData[i].bounceSeq.SetLoops(-1).SetUpdate(true);
        }
        engine::Transform* point = At(boosterSpawnPoints, i).get();
        // Without a prefab or a spawn point the place stays empty: its card reference remains null
        // and its type NONE, which the later steps check for.
        if (!boosterPrefab || !point) continue;
        auto* copy = engine::Instantiate(boosterPrefab.get(), point);
        copy->SetName(boosterPrefab->name());  // the automatic player presses by name
        BoosterLevel* card = copy->GetComponent<BoosterLevel>();
        boosterCards[i] = card;
        if (!card) continue;
        // The type must be stored before ShownPercent is called below, because that looks the
        // booster up through boostTypes.
        boostTypes[i] = candidate.boosterType;
        Paint(i);
        if (card->cardIcon) card->cardIcon->SetSprite(candidate.icon);
        if (card->titleText) card->titleText->SetText(engine::Localisation::GetTranslation(candidate.title));
        const float shown = ShownPercent(i);
        if (ValueCounter* percent = card->percentCounter.get()) {
            // A number below zero already prints its own minus sign, so the format is just the
            // number and the percent sign.
            if (shown < 0) percent->_format = "{0}%";
            percent->SetValue(shown);
        }
        if (card->backgroundMiniCardImage)
            card->backgroundMiniCardImage->gameObject()->SetActive(candidate.showPercent);
        // The coin card shows an amount instead of a percentage, so its badge is hidden whatever
        // showPercent says. Its counter is kept in moneyText for later updates; the other cards
        // hide their money part.
        if (candidate.boosterType == BoosterData::ItemID::REWARD) {
            moneyText = card->moneyCounter;
            if (card->backgroundMiniCardImage) card->backgroundMiniCardImage->gameObject()->SetActive(false);
        } else if (card->moneyText) {
            card->moneyText->SetActive(false);
        }
    }
    // Done after the loop, once the types and cards are in place. The level passed is one above
    // the card's own, the same number that would be saved if the card were taken now.
    if (const int coin = CoinCard(); coin >= 0 && moneyText)
        moneyText->SetValue(static_cast<float>(GetBoostersCoinsReward(boostLevel[coin] + 1)));
    if (NoThanks) NoThanks->onClick.AddListener([this] { ExitScreen(); });
    for (int i = 0; i < 3; ++i) {
        Paint(i);
        // The card itself and its ads button lead to the same handler, which decides by the count
        // of takes whether a video is needed.
        if (BoosterLevel* card = boosterCards[i].get(); card && card->button)
            card->button->onClick.AddListener([this, i] { BoosterButtonClick(i); });
        if (engine::Button* ads = At(adsButtons, i).get())
            ads->onClick.AddListener([this, i] { BoosterButtonClick(i); });
    }
}

// The table value is a percentage of the end-of-level reward for the saved completion level, and 0
// means the plain reward. With a base of 50, a value of 150 gives 75 coins and a value of 33 gives
// 16, as the fraction is cut off.
int ScreenBooster::GetBoostersCoinsReward(int level) {
    Inventory& save = *Inventory::Instance();
    auto& db = *Orvik::Data::DB::Instance();
    const int base = db.progression()->GetLevel(save.completion.Value().level).endLevelReward;
    const float v = save.boosterStatus.Value().GetValue(BoosterData::ItemID::REWARD, level);
    return v == 0 ? base : static_cast<int>(v * static_cast<float>(base) / 100);
}

std::map<std::string, std::string> ScreenBooster::BoosterEventParameters() const {
    const auto& names = Orvik::Data::DB::Instance()->boosters()->boosterNames;
    const auto name = names.find(boostTypes[selectedIndex]);
    return {{"boosters_ad_count", std::to_string(Orvik::Ads::AdsManager::Instance()->boostersShownCount)},
            {"booster_type", name != names.end() ? name->second : std::string()},
            {"tier_value", tier}};
}

void ScreenBooster::BoosterButtonClick(int index) {
    // adsButtonActive turns false as soon as a card is tapped, so a second tap on it is ignored
    // while its video is still pending.
    if (index < 0 || index > 2 || !adsButtonActive[index]) return;  // a taken card does nothing
    adsButtonActive[index] = false;
    // The first take costs nothing and is not logged as a video.
    if (clickedCount == 0) {
        ProcessBtnClick(index);
        clickedCount = 1;
        return;
    }
    selectedIndex = index;
    // The tier follows the number of takes so far: the second card taken is reported as Rare, the
    // third as Epic.
    tier = clickedCount == 1 ? "Rare" : "Epic";
    auto* ads = Orvik::Ads::AdsManager::Instance();
    // The listener id doubles as a flag, with 0 meaning none, so that at most one listener is
    // registered at a time.
    if (rvStartedListener_ == 0) rvStartedListener_ = ads->rvStarted.AddListener([this] { LogRVAppear(); });
    engine::Ref<ScreenBooster> self(this);
    ads->ShowRewardedVideo(
        [self, index] {
            ScreenBooster* screen = self.get();
            if (!screen) return;
            auto* manager = Orvik::Ads::AdsManager::Instance();
            // Logged before the counter goes up, so the event carries the number of booster videos
            // finished before this one.
            Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp("Rewardable_video_boosters_shown",
                                                                        screen->BoosterEventParameters());
            manager->boostersShownCount += 1;
            screen->ProcessBtnClick(index);
            screen->clickedCount += 1;
        },
        [self, index](Orvik::Ads::AdResult result) {
            ScreenBooster* screen = self.get();
            if (!screen) return;
            // A video that failed may never have started, in which case LogRVAppear has not
            // removed the listener; it is removed here so that a later video does not trigger it.
            if (screen->rvStartedListener_ != 0) {
                Orvik::Ads::AdsManager::Instance()->rvStarted.RemoveListener(screen->rvStartedListener_);
                screen->rvStartedListener_ = 0;
            }
            // Gives the card back, so the player can try it again. clickedCount was not raised, so
            // the tier stays the same too.
            screen->adsButtonActive[index] = true;
            UIManager::OnAdManagerFailed(result);
        },
        Orvik::Ads::AdScreen::BOOSTER);
}

void ScreenBooster::LogRVAppear() {
    // Removes itself at the first start signal, so one request logs one appearance.
    if (rvStartedListener_ != 0) {
        Orvik::Ads::AdsManager::Instance()->rvStarted.RemoveListener(rvStartedListener_);
        rvStartedListener_ = 0;
    }
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp("Rewardable_video_boosters_appear",
                                                                BoosterEventParameters());
}

// The card just taken must already be false in adsButtonActive, or it would be raised instead of
// saved. Taking A first saves A at 1 and raises B and C to level 1; taking B then saves B at 2 and
// raises C to 2; taking C saves it at 3. Cards taken earlier are written again with the same
// level, as theirs no longer changes.
void ScreenBooster::UpgradeAllBoosters() {
    Inventory& save = *Inventory::Instance();
    auto& status = save.boosterStatus.Value();
    for (int j = 0; j < 3; ++j) {
        if (adsButtonActive[j]) {
            boostLevel[j] += 1;
        } else if (Inventory::Booster* booster = status.GetItem(boostTypes[j])) {
            booster->level = boostLevel[j] + 1;
        }
    }
    save.boosterStatus.Save();
}

// Needs the levels already raised by UpgradeAllBoosters. Taken cards are skipped and keep their
// last look.
void ScreenBooster::UpdateAllBoosterCard() {
    for (int j = 0; j < 3; ++j) {
        BoosterLevel* card = boosterCards[j].get();
        if (!adsButtonActive[j] || !card) continue;
        Paint(j);
        if (ValueCounter* percent = card->percentCounter.get()) percent->DoValue(ShownPercent(j));
        const CardData& data = cardData[j];
        // The first raise turns the rare effects on, the second swaps them for the legendary ones.
        if (boostLevel[j] == 1) {
            Activate(data.rareTopFx, true);
            Activate(data.rareBottomFx, true);
        } else if (boostLevel[j] == 2) {
            Activate(data.rareTopFx, false);
            Activate(data.rareBottomFx, false);
            Activate(data.legendaryTopFx, true);
            Activate(data.legendaryBottomFx, true);
        }
    }
    // This also runs when the coin card has been taken; its level is then fixed, so the amount
    // stays the same.
    if (const int coin = CoinCard(); coin >= 0 && moneyText)
        moneyText->DoValue(static_cast<float>(GetBoostersCoinsReward(boostLevel[coin] + 1)));
}

void ScreenBooster::ShowAdsButton() {
    for (int i = 0; i < 3; ++i) {
        if (engine::Button* ads = At(adsButtons, i).get()) ads->gameObject()->SetActive(adsButtonActive[i]);
        if (engine::GameObject* tick = At(checkMarkObjects, i).get()) tick->SetActive(!adsButtonActive[i]);
    }
}

// Expects adsButtonActive[index] to be false already. The levels are saved first because the
// repainting, the buttons and the coin amount below all read the result.
void ScreenBooster::ProcessBtnClick(int index) {
    UpgradeAllBoosters();
    UpdateAllBoosterCard();
    if (TitleObject) TitleObject->SetActive(false);
    if (NoThanks) NoThanks->gameObject()->SetActive(true);
    ShowAdsButton();
    if (BoosterLevel* card = boosterCards[index].get(); card && card->button) {
        card->button->onClick.RemoveAllListeners();
        if (auto* scale = card->button->GetComponent<ButtonScaleBehaviour>()) scale->allow = false;
    }
    if (engine::ParticleSystem* fx = At(UpgradeFX, index).get()) fx->Play();
    ::Runtime* runtime = ::Runtime::Instance();
    Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    if (location && location->Character())
        if (auto* pool = Orvik::FX::FXPool::Instance())
            pool->Play(Orvik::FX::FXType::BoosterPickup, location->Character()->transform()->position(),
                       nullptr);
    CardData& data = cardData[index];
    // The endless bounce has to end before the card is scaled back to 1, or both would drive the
    // same scale.
    data.bounceSeq.Kill();
    data.bounceSeq = {};
    if (engine::Transform* root = data.bounceRoot.get())
        engine::TransformTweens::Scale(root, 1, bounceDuration).SetUpdate(true);
    if (boostTypes[index] == BoosterData::ItemID::REWARD) {
        // -1 reads the level that UpgradeAllBoosters has just saved for the coin card, so this
        // must come after that call.
        addCoins = GetBoostersCoinsReward(-1);
        // The thrown coins carry the wave's escrow, none before the first wave: they show the
        // win, and addCoins pays it at the exit.
        if (location && location->boosterBox)
            Orvik::RuntimeFlow::Drop::Instance()->DropBossMoney(
                location->boosterBox->transform()->position());
        else
            engine::Log::Warning(
                "ScreenBooster: the coin card was taken in a level without a booster box; no coins thrown");
        Inventory& save = *Inventory::Instance();
        auto& levels = save.boosterStatus.Value().receivedCoinsOnLvls;
        const int completed = save.completion.Value().level;
        // Keeps one entry per level, however often the card is taken.
        if (std::find(levels.begin(), levels.end(), completed) == levels.end()) levels.push_back(completed);
        save.boosterStatus.Save();
    }
    // With no card left there is nothing to choose, so the screen closes itself after a pause. The
    // reference is tested again because the screen may be gone by then.
    if (std::none_of(adsButtonActive.begin(), adsButtonActive.end(), [](bool b) { return b; })) {
        engine::Ref<ScreenBooster> self(this);
        engine::Tweens::DelayedCall(pauseAfterAllBoostersTaken, [self] {
            if (self) self->FinishScreen();
        }).SetUpdate(true);
    }
}

void ScreenBooster::ExitScreen() {
    if (Orvik::RuntimeFlow::Drop* drop = Orvik::RuntimeFlow::Drop::Instance()) drop->CollectWaveDrops();
    Inventory& save = *Inventory::Instance();
    // Declared before the saves, so that it stays alive until the last of them at the end of the
    // function.
    engine::PrefsBatch batch;
    if (addCoins != 0) {
        // One write of the sum: a count written step by step would overwrite coins landing meanwhile.
        save.Coins.SetValue(SaturatedSum(save.Coins.Value(), addCoins));
        save.analytics.Value().AddReceivedBoosters(addCoins);
        save.analytics.Save();
    }
    // Cleared after paying, so a second press of the button adds no coins.
    addCoins = 0;
    save.boosterStatus.Save();
}

void ScreenBooster::FinishScreen() {
    // Goes through the button instead of calling ExitScreen directly, so everything listening to
    // it runs just as for a tap by the player.
    if (NoThanks) NoThanks->Press();
}

// Stops the card effects before the base class hides the screen and takes over the callback.
void ScreenBooster::Hide(Action onComplete) {
    for (const CardData& data : cardData)
        for (const auto* fx :
             {&data.rareTopFx, &data.rareBottomFx, &data.legendaryTopFx, &data.legendaryBottomFx})
            if (fx->get()) (*fx)->Stop();
    Screen::Hide(std::move(onComplete));
}

}  // namespace Orvik::UI
