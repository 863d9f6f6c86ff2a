#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/booster_data.h"
#include "game/ui/screen.h"
#include "game/ui/widgets/value_counter.h"

namespace Orvik::UI {

// One booster card of the pool the screen deals from.
struct CardSettings {
    Orvik::Data::BoosterData::ItemID boosterType = Orvik::Data::BoosterData::ItemID::NONE;
    std::string title;  // localisation term
    std::string icon;   // sprite
    bool showPercent = true;

    void Reflect(engine::Fields& f) {
        f("boosterType", boosterType);
        f("title", title);
        f("icon", icon);
        f("showPercent", showPercent);
    }
};

// The effects and bounce of one card place of the screen.
struct CardData {
    engine::Ref<engine::Transform> bounceRoot;
    engine::Ref<engine::ParticleSystem> rareTopFx;
    engine::Ref<engine::ParticleSystem> rareBottomFx;
    engine::Ref<engine::ParticleSystem> legendaryTopFx;
    engine::Ref<engine::ParticleSystem> legendaryBottomFx;
    engine::Sequence bounceSeq;

    void Reflect(engine::Fields& f) {
        f("bounceRoot", bounceRoot);
        f("rareTopFx", rareTopFx);
        f("rareBottomFx", rareBottomFx);
        f("legendaryTopFx", legendaryTopFx);
        f("legendaryBottomFx", legendaryBottomFx);
    }
};

// The parts of a dealt card.
class BoosterLevel : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f);

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> cardIcon;
    engine::Ref<engine::Image> backgroundCardImage;
    engine::Ref<engine::Image> backgroundMiniCardImage;  // the percent badge
    engine::Ref<engine::GameObject> moneyText;
    engine::Ref<engine::Text> percentText;
    engine::Ref<ValueCounter> moneyCounter;
    engine::Ref<ValueCounter> percentCounter;
    engine::Ref<engine::Button> button;
};

// The boosters offered before a hard level: three cards dealt from the pool, the first take free,
// each take raising the cards still on the table, which can then be taken for a rewarded video.
// A taken card's level is saved as its booster's level for the coming level; the coin card pays
// coins when the screen ends.
class ScreenBooster : public Screen {
public:
    using BoosterID = Orvik::Data::BoosterData::ItemID;

    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::START_BOOSTER_BTN; }
    // Deals the cards.
    void Start() override;
    void Hide(Action onComplete = {}) override;

    // The coins of the coin card at a booster level; -1 for the saved one.
    int GetBoostersCoinsReward(int level);
    void BoosterButtonClick(int index);
    void ProcessBtnClick(int index);
    void UpgradeAllBoosters();
    void UpdateAllBoosterCard();
    void ShowAdsButton();
    void ExitScreen();
    void FinishScreen();
    void LogRVAppear();

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<ValueCounter> moneyText;
    std::vector<CardSettings> boosterSettings;
    engine::Ref<engine::GameObject> boosterPrefab;
    std::vector<engine::Ref<engine::Transform>> boosterSpawnPoints;
    std::vector<engine::Ref<BoosterLevel>> boosterCards = std::vector<engine::Ref<BoosterLevel>>(3);
    std::vector<std::string> spriteBoosterBackgroundImages;
    // The card background's flat colour per card level, beside its sprite.
    std::vector<engine::Color> boosterBackgroundImagesColor;
    std::vector<engine::Color> boosterBackgroundMiniImagesColor;
    std::vector<engine::Color> textTitleBoosterColor;
    std::vector<engine::Color> textPercentBoosterColor;
    engine::Ref<engine::GameObject> TitleObject;
    engine::Ref<engine::Button> NoThanks;
    std::vector<engine::Ref<engine::Button>> adsButtons;
    std::vector<engine::Ref<engine::GameObject>> checkMarkObjects;
    std::vector<engine::Ref<engine::ParticleSystem>> UpgradeFX;
    std::vector<CardData> cardData = std::vector<CardData>(3);
    std::array<bool, 3> adsButtonActive{true, true, true};
    std::array<int, 3> boostLevel{0, 0, 0};
    std::array<BoosterID, 3> boostTypes{BoosterID::NONE, BoosterID::NONE, BoosterID::NONE};
    uint16_t clickedCount = 0;
    float bouncePause = 3;
    int bounceLoopsUntilPause = 3;
    float bounceScale = 1.07f;
    float bounceDuration = 0.3f;
    float bounceCardToCardDelay = 0.1f;
    engine::Ease bounceEase = engine::Ease::InOutBounce;
    float pauseAfterAllBoostersTaken = 1;
    int addCoins = 0;
    int selectedIndex = 0;
    std::string tier = "Common";

private:
    void Deal();
    void Paint(int index);
    float ShownPercent(int index) const;
    int CoinCard() const;
    std::map<std::string, std::string> BoosterEventParameters() const;

    uint64_t rvStartedListener_ = 0;
};

}  // namespace Orvik::UI
