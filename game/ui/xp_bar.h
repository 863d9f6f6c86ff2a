#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Orvik::UI {

// The in-level experience bar: kills of the wave towards the next experience level. A fill of
// exactly the requirement levels up (the bar empties, the label moves on, a punch); kills beyond
// it show a full bar without. Game time throughout.
class XPBar : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("filler", filler);
        f("level", level);
        f("levelMax", levelMax);
        f("timeToFill", timeToFill);
        f("fillEase", fillEase);
        f("timeToEmpty", timeToEmpty);
        f("emptyEase", emptyEase);
        f("punchAmount", punchAmount);
        f("timeToPunch", timeToPunch);
        f("fill", fill);
        f("fillNonMax", fillNonMax);
        f("maxFillSprite", maxFillSprite);
    }

    void Start() override;
    // Reads the kill counter and the experience level of the game state.
    void Refresh();

    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> levelMax;
    float timeToFill = 0.15f;
    engine::Ease fillEase = engine::Ease::OutExpo;
    float timeToEmpty = 0.4f;
    engine::Ease emptyEase = engine::Ease::OutExpo;
    float punchAmount = 1.4f;
    float timeToPunch = 0.15f;
    engine::Ref<engine::Image> fill;
    engine::Color fillNonMax{0, 0, 1, 1};
    std::string maxFillSprite;

private:
    void ShowLevel(int shown);
    void ShowMax();
    void LevelUp(int expLevel, int levels);

    engine::Subscription killed_;
};

}  // namespace Orvik::UI
