/*
 * Gathers the game's shared tuning numbers, texts, curves and animation names in one data asset.
 * Reflect ties each member to its name in the data, and the initialisers below give the values of
 * a freshly constructed object. The class does no calculation and checks no ranges, so readers get
 * the values as they were stored. A new setting needs both a member and a line in Reflect.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Orvik::Data {

// Tuning values many parts read. Times are seconds, levels completion levels.
class SharedGameData : public engine::DataAsset {
public:
    // A member missing from this list stays at its initialiser, whatever the data file says.
    void Reflect(engine::Fields& f) {
        f("damageColorCurve", damageColorCurve);
        f("damageColorDuration", damageColorDuration);
        f("damageColor", damageColor);
        f("damageTrimmer", damageTrimmer);
        f("levelStartX2", levelStartX2);
        f("grayColor", grayColor);
        f("levelShowRate", levelShowRate);
        f("reserveLevelShowRate", reserveLevelShowRate);
        f("levelStartTalentRV", levelStartTalentRV);
        f("levelStartRV", levelStartRV);
        f("levelStartInter", levelStartInter);
        f("interCooldown", interCooldown);
        f("delayBetweenWaves", delayBetweenWaves);
        f("characterFlyDelay", characterFlyDelay);
        f("boosterBox", boosterBox);
        f("boosterOffset", boosterOffset);
        f("boosterAngle", boosterAngle);
        f("tossableRadius", tossableRadius);
        f("monetaryEventLevelPeriod", monetaryEventLevelPeriod);
        f("startTossablesAtLevel", startTossablesAtLevel);
        f("tossRemoveArea", tossRemoveArea);
        f("startVerticalizationAtLevel", startVerticalizationAtLevel);
        f("shopStarterTokenDistToCamera", shopStarterTokenDistToCamera);
        f("shopStarterCoinDistToCamera", shopStarterCoinDistToCamera);
        f("labTokenDistToCamera", labTokenDistToCamera);
        f("arcadeTokenDistToCamera", arcadeTokenDistToCamera);
        f("questDistToCamera", questDistToCamera);
        f("mainNavBarUnlockLevel", mainNavBarUnlockLevel);
        // Spelled "ftui", unlike the "ftue" names around it; the data uses the same spelling, so
        // correcting it here alone would lose the stored value.
        f("ftuiAttackTimeOut", ftuiAttackTimeOut);
        f("ftueProgressWidgetTiming", ftueProgressWidgetTiming);
        f("ftueAbilityLevelText", ftueAbilityLevelText);
        f("ftueBossLevelText", ftueBossLevelText);
        f("ftueBonusLevelText", ftueBonusLevelText);
        f("ftueToolTipShowTime", ftueToolTipShowTime);
        f("ftueToolTipHideTime", ftueToolTipHideTime);
        f("ftueToolTipShowCurve", ftueToolTipShowCurve);
        f("ftueToolTipHideCurve", ftueToolTipHideCurve);
        f("maxIdle0RepeatTimes", maxIdle0RepeatTimes);
        f("idle0AnimName", idle0AnimName);
        f("rareIdleAnimNames", rareIdleAnimNames);
    }

    // The hit flash.
    engine::AnimationCurve damageColorCurve{{0, 0, 0, 0}, {1, 1, 0, 0}};
    float damageColorDuration = 0.3f;
    engine::Color damageColor = engine::Color::white;
    int damageTrimmer = 5;  // random spread of the damage the hero takes
    int levelStartX2 = 3;
    engine::Color grayColor = engine::Color::gray;
    // Separate from the reserve level below: these start at 4 and 8, and nothing here keeps them
    // in that order.
    int levelShowRate = 4;  // the store-review request, once and only online
    int reserveLevelShowRate = 8;
    int levelStartTalentRV = 5;
    int levelStartRV = 1;
    int levelStartInter = 5;  // default of the save's first level with interstitials
    // Whole seconds, since it is an int; the wave and flight delays below are floats and can hold
    // fractions.
    int interCooldown = 40;   // seconds between two interstitials
    float delayBetweenWaves = 2;
    float characterFlyDelay = 1;
    // Has no default object, so the template has to come from the asset's data.
    engine::Ref<engine::GameObject> boosterBox;
    engine::Vector3 boosterOffset{0, 0, 0};
    float boosterAngle = 45;
    float tossableRadius = 15;
    int monetaryEventLevelPeriod = 4;
    // Shares its default of 2 with startVerticalizationAtLevel, but the two are independent and
    // can be tuned apart.
    int startTossablesAtLevel = 2;
    float tossRemoveArea = 2;
    int startVerticalizationAtLevel = 2;
    // Each place has its own camera distance, so changing one leaves the others alone; the
    // defaults range from 11 in the shop to 2 for the arcade and quests.
    float shopStarterTokenDistToCamera = 11;
    float shopStarterCoinDistToCamera = 11;
    float labTokenDistToCamera = 7;
    float arcadeTokenDistToCamera = 2;
    float questDistToCamera = 2;
    int mainNavBarUnlockLevel = 4;
    float ftuiAttackTimeOut = 3;
    float ftueProgressWidgetTiming = 5;
    // These three texts start empty and get their wording from the data.
    std::string ftueAbilityLevelText;
    std::string ftueBossLevelText;
    std::string ftueBonusLevelText;
    float ftueToolTipShowTime = 0.3f;
    float ftueToolTipHideTime = 0.2f;
    // Unlike damageColorCurve, the two tooltip curves are given no keys here, so their shape has
    // to come from the data. Their durations are the separate show and hide times above.
    engine::AnimationCurve ftueToolTipShowCurve;
    engine::AnimationCurve ftueToolTipHideCurve;
    int maxIdle0RepeatTimes = 2;
    // This and the names below are plain strings that the compiler cannot check, so renaming an
    // animation means updating them here and in the data.
    std::string idle0AnimName = "PlayArcade";
    std::vector<std::string> rareIdleAnimNames{"UpKick", "Uppercut", "TreeShotCombo", "HeroBase_Hearts"};
};

}  // namespace Orvik::Data
