#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// Where the player gets tokens in the hero base: a free gift on the first visit, which starts the
// building tutorial, then a rewarded video for each handful.
class WidgetLaboratoryGetTokensButton : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;

    // Until the free gift is taken: the free button highlighted with the finger, a tutorial step
    // running. In every case the button of the gift's state is the one shown.
    void FTUECheck();
    // Ignored while UI input is off.
    void GetTokens();
    void FinishGetTokens();

    engine::Ref<engine::Button> _btn;
    engine::Ref<engine::Button> noADS;
    engine::Ref<engine::Button> ADS;
    engine::Ref<engine::Text> noADSPrice;
    engine::Ref<engine::Text> ADSPrice;
    engine::Ref<engine::RectTransform> noADSTapPivot;
    int firstTimeTokens = 50;
    int tokensReward = 10;

private:
    static bool GiftTaken();
    void ShowButtonOfState();
    // `count` tokens of one each from the video button into the tokens counter.
    void FlyTokens(int count);
};

}  // namespace Orvik::UI
