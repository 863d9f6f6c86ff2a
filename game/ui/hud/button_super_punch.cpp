/*
 * Mirrors the hero's punch meter onto a button and turns a press into a launch. Update compares
 * the meter's fill with the fill the image still shows from the frame before; the difference
 * drives the fades and the shake, and then the image catches up. Reaching full arms the button
 * through _isFull, and Press disarms it once the controls accept the launch. Until the saved
 * first-use flag is set, a full meter also starts a slowdown, registered in the time manager with
 * this button as owner, which Press releases.
 */
#include "game/ui/hud/button_super_punch.h"

#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/math/scalar.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/abilities/super_punch_meter.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/flow/ftue_utility.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/ui/hud/screen_controls.h"

engine::Ref<ButtonSuperPunch> ButtonSuperPunch::Instance;

namespace {

engine::StaticReset resetInstance{[] { ButtonSuperPunch::Instance = nullptr; }};

using SuperpowerID = Orvik::Data::SuperpowerData::ItemID;

Orvik::RuntimeFlow::Character* Hero() {
    Runtime* runtime = Runtime::Instance();
    Runtime::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    return location ? location->Character() : nullptr;
}

bool InputEnabled() {
    Runtime* runtime = Runtime::Instance();
    return runtime && runtime->inputEnabled;
}

bool FirstUseDone() {
    return Inventory::Instance()->ftueStages.Value().superpowerUse;
}

}  // namespace

void ButtonSuperPunch::Reflect(engine::Fields& f) {
    f("canvas", canvas);
    f("owner", owner);
    f("punchTarget", punchTarget);
    f("fillSource", fillSource);
    f("punchReady", punchReady);
    f("fillHighlight", fillHighlight);
    f("ftueAnimation", ftueAnimation);
    f("fadeinTime", fadeinTime);
    f("fadeinEase", fadeinEase);
    f("fadeoutTime", fadeoutTime);
    f("fadeoutEase", fadeoutEase);
    f("shakeTime", shakeTime);
    f("shakeStrength", shakeStrength);
    f("shakeVibrato", shakeVibrato);
    f("ftueSlowmoCurve", ftueSlowmoCurve);
    f("ftueSlowmoDuration", ftueSlowmoDuration);
}

void ButtonSuperPunch::Awake() {
    Instance = this;
    if (!canvas) return;
    Inventory& inventory = *Inventory::Instance();
    // A fill carried over in the save brings the button in at once; otherwise it starts
    // transparent and Update fades it in when the meter leaves 0.
    if (inventory.completion.Value().superPunchFill > 0 &&
        inventory.selectedSuperpower.Value() != SuperpowerID::NONE)
        engine::UITweens::Fade(canvas.get(), 1, fadeinTime).SetEase(fadeinEase).SetUpdate(true);
    else
        canvas->SetAlpha(0);
}

bool ButtonSuperPunch::HighlightPlaying() const {
    return fillHighlight ? fillHighlight->isPlaying() : highlightOn_;
}

void ButtonSuperPunch::Update() {
    // In the test range, the control screen's choice.
    const SuperpowerID selected = Orvik::RuntimeFlow::SuperPunchMeter::GetSelectedSuperpower();
    // Once gone it stays so until the scene loads again: its Update no longer runs.
    gameObject()->SetActive(selected != SuperpowerID::NONE);
    if (selected == SuperpowerID::NONE) return;
    Orvik::RuntimeFlow::Character* hero = Hero();
    Orvik::RuntimeFlow::SuperPunchMeter* meter = hero ? hero->superPunchMeter() : nullptr;
    if (!meter) return;
    const float a = meter->fill;
    // Read before the image is written below, or a and f would be equal and no fade or shake would
    // start. With f 0 and a 0.1 the meter has just started to fill; with f 0.6 and a 0 it has just
    // emptied.
    const float f = fillSource ? fillSource->fillAmount() : 0.0f;

    if (punchReady) punchReady->SetActive(a >= 1);
    // The highlight doubles as the memory that full was already handled, so this block runs on the
    // change to full and not again while the glow plays.
    if (a >= 1 && !HighlightPlaying()) {
        if (fillHighlight) fillHighlight->Play(true);
        highlightOn_ = true;
        // _isShowTapFTUE limits the slowdown to one start per button instance, as the saved flag
        // stays unset until the press.
        if (!FirstUseDone() && !_isShowTapFTUE) {
            StartFtueSlowmo();
            _isShowTapFTUE = true;
        }
        if (ftueAnimation) ftueAnimation->Play();
        _isFull = true;
    }
    if (a < 1 && HighlightPlaying()) {
        if (fillHighlight) fillHighlight->Stop(true);
        highlightOn_ = false;
    }
    // Follows the shown fill, so the button catches taps one frame after the meter fills.
    if (canvas) canvas->SetBlocksRaycasts(engine::Approximately(f, 1));
    if (a > 0 && engine::Approximately(f, 0)) {
        // A finished fade-out leaves the scale at 0, so it must be restored here or the button
        // would fade in unseen.
        transform()->SetLocalScale({1, 1, 1});
        if (canvas) {
            engine::Tweens::Kill(canvas.get());
            engine::UITweens::Fade(canvas.get(), 1, fadeinTime).SetEase(fadeinEase).SetUpdate(true);
        }
    } else if (f > 0 && engine::Approximately(a, 0)) {
        if (canvas) {
            engine::Tweens::Kill(canvas.get());
            // The scale drops to 0 only when the fade ends, so the button does not vanish midway;
            // the Ref covers a button destroyed in the meantime.
            engine::Ref<engine::Transform> self(transform());
            engine::UITweens::Fade(canvas.get(), 0, fadeoutTime)
                .SetEase(fadeoutEase)
                .SetUpdate(true)
                .OnComplete([self] {
                    if (engine::Transform* t = self.get()) t->SetLocalScale({0, 0, 0});
                });
        }
    }
    // A rise from 0.3 to 0.35 shakes the button; further gains during that shake do not stack a
    // second one on the same position.
    if (a > f && !shakeTween.IsActive()) {
        shakeTween = engine::TransformTweens::ShakePosition(transform(), shakeTime, shakeStrength,
                                                            shakeVibrato, 90, false, true)
                         .SetUpdate(true)
                         .OnComplete([this] { shakeTween = {}; });
    }
    if (fillSource) fillSource->SetFillAmount(a);

    // Space is one press of the button, with its checks, and only while a tap would be taken.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space) && (!canvas || canvas->blocksRaycasts())) Press();
}

void ButtonSuperPunch::OnPointerDown(engine::PointerEventData&) {
    Press();
}

void ButtonSuperPunch::Press() {
    if (!superPunchEnabled || !_isFull) return;
    Inventory& inventory = *Inventory::Instance();
    if (!inventory.ftueStages.Value().superpowerUse) {
        // The slowdown tween is killed before its owner is removed, or its next step would set the
        // time scale again.
        ftueTimeTweener.Kill();
        FTUEUtility::Instance()->HideTap();
        FTUEUtility::Instance()->EndHighlight(gameObject());
        TimeManager::Instance()->RemoveOwner(this);
        inventory.ftueStages.Value().superpowerUse = true;
        inventory.ftueStages.Save();
    }
    if (ftueAnimation) {
        ftueAnimation->Kill();
        ftueAnimation->transform()->SetLocalScale({1, 1, 1});
    }
    if (!InputEnabled()) return;
    Orvik::RuntimeFlow::Character* hero = Hero();
    Orvik::RuntimeFlow::SuperPunchMeter* meter = hero ? hero->superPunchMeter() : nullptr;
    if (!meter || !owner) return;
    const float before = meter->fill;
    // From 1 this leaves 0.999, which fails the a >= 1 test in Update, so the drop alone keeps the
    // highlight and _isFull from coming straight back on after a launch.
    meter->fill -= 0.001f;
    if (!owner->DoSuperPunch()) {
        // Nothing launched: the meter stays full and the button pressable.
        meter->fill = before;
        return;
    }
    // Update arms the button only when the highlight is not playing, so it must stop here for the
    // next full meter to count.
    if (fillHighlight) fillHighlight->Stop(true);
    highlightOn_ = false;
    if (punchTarget) {
        _tweener.Kill();
        punchTarget->SetLocalScale({1, 1, 1});
        _tweener = engine::TransformTweens::PunchScale(punchTarget.get(), {0.1f, 0.1f, 0.1f}, 0.3f, 10, 1)
                       .SetUpdate(true);
    }
    _isFull = false;
}

// Takes the time scale from 1 to 0 along the curve, then shows the tap hint. The tween runs on
// unscaled time, since on game time it would slow itself down and never reach the end.
void ButtonSuperPunch::StartFtueSlowmo() {
    FTUEUtility::Instance()->BeginHighlight(gameObject(), FTUEType::Default);
    // On the heap and shared by both lambdas, because the tween outlives this call.
    auto t = std::make_shared<float>(1.0f);
    engine::Ref<ButtonSuperPunch> self(this);
    ftueTimeTweener = engine::Tweens::To([t] { return *t; },
                                         [t, self](float v) {
                                             *t = v;
                                             if (ButtonSuperPunch* button = self.get())
                                                 TimeManager::Instance()->SetTimeScale(button, v);
                                         },
                                         0.0f, ftueSlowmoDuration, this)
                          .SetEase(ftueSlowmoCurve)
                          .SetUpdate(true)
                          .OnComplete([self] {
                              if (ButtonSuperPunch* button = self.get())
                                  FTUEUtility::Instance()->ShowTap(button->transform(), 0.1f);
                          });
}
