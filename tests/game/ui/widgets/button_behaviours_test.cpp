/*
 * Drives the small button widgets by hand: the tests call pointer handlers or activate an object,
 * step frames, and then read scale, colour, tween count or played sounds. The shared fixture
 * supplies objects and stepping, and time is measured in frames at 60 per second. Several widgets
 * are assembled on an inactive object and switched on afterwards, because activation is what sets
 * them going. Time scale, the input gate and the ads answer are global state that a test changes
 * for its own phases, so the order of the phases matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/services/ads/ads_manager.h"
#include "game/ui/widgets/button_ads_available.h"
#include "game/ui/widgets/button_scale_behaviour.h"
#include "game/ui/widgets/button_sound_behaviour.h"
#include "game/ui/widgets/button_yoyo.h"
#include "game/ui/widgets/notification_mark.h"
#include "game/ui/widgets/tab_toggle.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::UI::ButtonAdsAvailable;
using Orvik::UI::ButtonYoyo;
using Orvik::UI::NotificationMark;
using Orvik::UI::TabToggle;

// Compares the local scale axis by axis within 0.001, so a tween's rounding does not fail it, and
// prints the phase name so that a failure in a test with many phases can be placed.
void ExpectScale(engine::Transform* t, float x, float y, float z, const char* when) {
    EXPECT_NEAR(t->localScale().x, x, 1e-3) << when;
    EXPECT_NEAR(t->localScale().y, y, 1e-3) << when;
    EXPECT_NEAR(t->localScale().z, z, 1e-3) << when;
}

class ButtonBehaviourTest : public UIFixture {
protected:
    // One default event serves every handler call; GoogleTest builds a new fixture for each test,
    // so nothing written to it carries over.
    engine::PointerEventData data;
};

TEST_F(ButtonBehaviourTest, APressShrinksTheButtonOnRealTimeAndLeavingItBringsItBackToOne) {
    engine::GameObject* go = MakeObject("button");
    // Whatever the size at waking, the rest size is one.
    go->transform()->SetLocalScale({2, 2, 2});
    auto* press = go->AddComponent<ButtonScaleBehaviour>();
    // With game time standing still, the scale can reach 0.85 only if the press tween runs on real
    // time.
    engine::Time::SetTimeScale(0);
    press->OnPointerDown(data);
    StepSeconds(0.3);
    ExpectScale(go->transform(), 0.85f, 0.85f, 1, "held");
    press->OnPointerExit(data);
    StepSeconds(0.3);
    ExpectScale(go->transform(), 1, 1, 1, "dragged off");

    // Closed gate or switched off: the press changes nothing.
    UIManager::Instance()->inputAllowed = false;
    press->OnPointerDown(data);
    StepSeconds(0.3);
    ExpectScale(go->transform(), 1, 1, 1, "gate closed");
    // The gate opens again before allow is switched off, so that one condition at a time is
    // holding the press back.
    UIManager::Instance()->inputAllowed = true;
    press->allow = false;
    press->OnPointerDown(data);
    StepSeconds(0.3);
    ExpectScale(go->transform(), 1, 1, 1, "not allowed");

    // A release in the middle of the shrink turns back from where it is.
    press->allow = true;
    // With a scaleObject set, the press acts on that inner object, and the button's own transform
    // has to stay at one.
    press->scaleObject = MakeObject("inner", go->transform())->transform();
    press->OnPointerDown(data);
    // Three frames are about 0.05 s, well short of the 0.3 s that the full press above was given.
    Step(3);
    press->OnPointerUp(data);
    StepSeconds(0.3);
    ExpectScale(press->scaleObject.get(), 1, 1, 1, "released early");
    ExpectScale(go->transform(), 1, 1, 1, "own object untouched");
    // The time scale is static, so it is put back to normal before the test ends.
    engine::Time::SetTimeScale(1);
}

TEST_F(ButtonBehaviourTest, TheClickSoundPlaysOnceWhileItPlaysAndNeverAfterADragOfItsScroller) {
    engine::AudioManager::AddSoundGroup({"click", "", 0.2f});
    engine::AudioManager::SetRecording(true);
    engine::GameObject* scroller = MakeObject("scroller");
    scroller->AddComponent<engine::RectTransform>();
    auto* scroll = scroller->AddComponent<engine::ScrollRect>();
    // The button is a child of the scroller; that parentage is the one link through which its
    // sound can learn of the scroller's drag.
    engine::GameObject* go = MakeObject("button", scroller->transform());
    auto* sound = go->AddComponent<ButtonSoundBehaviour>();
    // Counts over the whole record, so the number never drops between checks: the expected run is
    // 1, 2, 2, 2, and a silent click shows as an unchanged count.
    auto clicks = [] {
        int n = 0;
        for (const auto& played : engine::AudioManager::PlayedSounds()) n += played == "click";
        return n;
    };
    sound->OnPointerClick(data);
    // The second click falls in the same frame, while the first sound still plays, and must add
    // nothing.
    sound->OnPointerClick(data);
    EXPECT_EQ(clicks(), 1);
    StepSeconds(0.3);
    sound->OnPointerClick(data);
    EXPECT_EQ(clicks(), 2);
    // Lets the second sound end, so that the silence checked next comes from the drag and not from
    // a sound still playing.
    StepSeconds(0.3);

    // The scroller saw a drag: the click that ends it is silent.
    scroll->SetContent(MakeObject("content", scroller->transform())->AddComponent<engine::RectTransform>());
    scroll->OnBeginDrag(data);
    // Fatal on purpose: if the scroller had not noted the drag, the silent click below would prove
    // nothing.
    ASSERT_TRUE(scroll->lastPressWasDrag());
    sound->OnPointerClick(data);
    EXPECT_EQ(clicks(), 2);
    sound->allow = false;
    scroll->OnInitializePotentialDrag(data);
    sound->OnPointerClick(data);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(ButtonBehaviourTest, TheIdlePulseGrowsAfterItsDelayAndStopsAtItsEndSize) {
    engine::GameObject* go = MakeObject("button");
    go->SetActive(false);
    auto* yoyo = go->AddComponent<ButtonYoyo>();
    // The curve is set while the object is inactive, so it is in place when activation starts the
    // pulse.
    yoyo->easeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    go->SetActive(true);
    // The three half seconds trace one pulse: at 0.5 s the size is still one, at 1.0 s it is above
    // 1.05, and at 1.5 s it is on its way back below 1.05.
    StepSeconds(0.5);
    ExpectScale(go->transform(), 1, 1, 1, "still in its delay");
    StepSeconds(0.5);
    EXPECT_GT(go->transform()->localScale().x, 1.05f);
    StepSeconds(0.5);
    EXPECT_LT(go->transform()->localScale().x, 1.05f);
    yoyo->Stop();
    EXPECT_FALSE(yoyo->yoyoTween.IsActive());
    // Read after Stop, so it includes whatever size Stop leaves behind; the second that follows
    // shows that no tween still writes to the scale.
    const float stopped = go->transform()->localScale().x;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, stopped);
}

TEST_F(ButtonBehaviourTest, AVideoButtonGreysWithTheSharedGreyWhileNoVideoIsAvailable) {
    // The expected grey is read from the shared data, so a new shade there does not break the
    // test.
    const engine::Color gray = Orvik::Data::DB::Instance()->sharedGameData()->grayColor;
    const engine::Color green{0.2f, 0.65f, 0.3f, 1}, gold{1, 0.8f, 0.2f, 1};
    engine::GameObject* go = MakeObject("video");
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(green);
    auto* button = go->AddComponent<engine::Button>();
    // The label sits on a child object: greying has to reach the graphics below the button as well
    // as its own image.
    auto* label = MakeObject("label", go->transform())->AddComponent<engine::Text>();
    label->SetColor(gold);
    auto* ads = go->AddComponent<ButtonAdsAvailable>();
    go->SetActive(true);

    auto* manager = Orvik::Ads::AdsManager::Instance();
    // The change is not announced to the widget; it has two frames to notice it.
    manager->rvAvailable = false;
    Step(2);
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(ads->Interactable());
    EXPECT_EQ(image->color(), gray);
    EXPECT_EQ(label->color(), gray);

    manager->rvAvailable = true;
    manager->rvAvailableCache = true;
    manager->lastAvailableTime = 1e9;  // the answer stays cached
    Step(2);
    EXPECT_TRUE(button->interactable());
    // Green and gold were set before activation and differ from each other, so each graphic must
    // get its own colour back, not one common colour.
    EXPECT_EQ(image->color(), green);
    EXPECT_EQ(label->color(), gold);

    // Without its check the button keeps what its screen sets.
    ads->enableCheck = false;
    manager->rvAvailable = false;
    Step(2);
    EXPECT_TRUE(ads->Interactable());
}

TEST_F(ButtonBehaviourTest, ABadgeActivatedTwicePulsesOnceAndDeactivatingItEndsAtItsSize) {
    engine::GameObject* go = MakeObject("badge");
    go->SetActive(false);
    auto* mark = go->AddComponent<NotificationMark>();
    // ActiveCount covers tweens from everywhere, so the test compares with a baseline instead of
    // expecting a fixed number.
    const int before = engine::Tweens::ActiveCount();
    mark->Activate();
    mark->Activate();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(engine::Tweens::ActiveCount(), before + 1);
    // Nothing during the delay, then a punch that swells the badge and ends at its size.
    auto widest = [&](double seconds) {
        float most = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Step();
            most = std::max(most, std::abs(go->transform()->localScale().x - 1));
        }
        return most;
    };
    // 0.95 s is 57 quiet frames; the next 0.6 s, 36 frames, must contain a swell of more than 0.05
    // and end back at one.
    EXPECT_LT(widest(0.95), 1e-4f);
    EXPECT_GT(widest(0.6), 0.05f);
    ExpectScale(go->transform(), 1, 1, 1, "between punches");
    EXPECT_TRUE(mark->Pulsing());
    // Another 66 frames lead into a later punch, so that Deactivate meets a swollen badge and has
    // to reset its size as well as end the tween.
    widest(1.1);
    mark->Deactivate();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(mark->Pulsing());
    ExpectScale(go->transform(), 1, 1, 1, "deactivated mid-punch");
    EXPECT_EQ(engine::Tweens::ActiveCount(), before);
}

TEST_F(ButtonBehaviourTest, ATabJoinsItsRowSwitchedOffAndReportsEachChangeOnce) {
    engine::ToggleGroup* row = MakeObject("row")->AddComponent<engine::ToggleGroup>();
    // Lets the row stand without a tab switched on, the state expected right after Init.
    row->SetAllowSwitchOff(true);
    engine::GameObject* go = MakeObject("tab");
    auto* toggle = go->AddComponent<engine::Toggle>();
    auto* tab = go->AddComponent<TabToggle>();
    tab->_titleText = MakeObject("title", go->transform())->AddComponent<engine::Text>();
    tab->_notification = MakeObject("badge", go->transform())->AddComponent<engine::Image>();
    std::vector<bool> raised;
    auto sub = tab->OnActivateTab.Subscribe([&](bool on) { raised.push_back(on); });
    tab->Init("menu_play", row);
    // A repeated Init must not add a second listener; if it did, the single change below would be
    // raised twice.
    tab->Init("menu_play", row);
    EXPECT_EQ(toggle->group().get(), row);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(tab->_notification->gameObject()->activeSelf());
    EXPECT_EQ(tab->_titleText->text(), "PLAY");
    // Drops whatever Init raised, so that the one entry expected next belongs to SetIsOn.
    raised.clear();
    toggle->SetIsOn(true);
    EXPECT_EQ(raised, std::vector<bool>{true});
    tab->ShowNotification(true);
    EXPECT_TRUE(tab->_notification->gameObject()->activeSelf());
}

}  // namespace
}  // namespace ui_test
