/*
 * Runs the super-punch meter on two values: nextFill is the target that hits add to, and fill is
 * the shown value that tweens carry towards it. UpdateMeter turns a hit into an amount and Fill
 * applies it, while Update starts the drain once the idle timer has run out. Stored tweens are
 * stopped before a new change, because each of them writes fill. The interactable flag gates hits
 * and draining, and callers freeze and unfreeze it around waves.
 */
#include "game/abilities/super_punch_meter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/exception.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "engine/tween/tweens.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/super_punch_meter_settings.h"
#include "game/save/inventory.h"
#include "game/tools/screen_polygon_control.h"

namespace Orvik::RuntimeFlow {

bool SuperPunchMeter::isAlwaysFill = false;

namespace {

engine::StaticReset resetAlwaysFill{[] { SuperPunchMeter::isAlwaysFill = false; }};

float GameDeltaTime() {
    if (Runtime* runtime = Runtime::Instance()) return runtime->DeltaTime();
    return static_cast<float>(engine::Time::deltaTime());
}

}  // namespace

void SuperPunchMeter::Start() {
    fill = nextFill = Runtime::IsPolygon() ? 1.0f : Inventory::Instance()->completion.Value().superPunchFill;
    interactable = false;
}

void SuperPunchMeter::Update() {
    if (!interactable) return;
    idleTimer = std::max(0.0f, idleTimer - GameDeltaTime());
    // A drain starts only from a partly filled meter: a full one waits for its super punch, and an
    // empty one has nothing to lose. The active check keeps one drain from being started anew each
    // frame.
    if (!engine::Approximately(idleTimer, 0) || fill <= 0 || fill >= 1 || depleteTween.IsActive()) return;
    // Speed based: a meter at 0.5 drains in 5 s.
    depleteTween =
        engine::Tweens::To([this] { return fill; }, [this](float v) { fill = v; }, 0.0f, depleteSpeed, this)
            .SetSpeedBased()
            .SetEase(depleteEase)
            .SetUpdate(true)
            .OnUpdate([this] { nextFill = fill; });
}

void SuperPunchMeter::UpdateMeter(bool isCrit, bool isFinisher, bool isAnyDead) {
    if (!interactable) return;
    if (Runtime* runtime = Runtime::Instance(); runtime && runtime->IsMuteRuntimeSound()) return;
    if (GetSelectedSuperpower() == SuperpowerID::NONE) return;
    // Counted before Fill, whose bounds must already include this kill.
    if (isAnyDead && !FirstUseDone()) ++ftueDeathEnemy;
    idleTimer = idleToStartDeplete;
    StopTweens();
    const Orvik::Data::SuperPunchMeterSettings* settings =
        Orvik::Data::DB::Instance()->superPunchMeterSettings();
    const float punchFill = settings ? settings->punchFill : 0.1f;
    const float finisherPunchFill = settings ? settings->finisherPunchFill : 0.15f;
    float amount = isFinisher ? finisherPunchFill : punchFill;
    if (isCrit) amount = isFinisher ? criticalFinisherPunchFill : criticalPunchFill;
    Fill(amount);
}

void SuperPunchMeter::Fill(float by) {
    if (GetSelectedSuperpower() == SuperpowerID::NONE) return;
    if (Runtime::IsPolygon() || isAlwaysFill) {
        fill = nextFill = 1;
        return;
    }
    const bool firstUseDone = FirstUseDone();
    float step = ftueFillPerHit;
    if (firstUseDone) {
        const float boost = BoosterValue();
        // A booster value is a percentage: 25 turns a step of 0.1 into 0.125.
        step = boost == 0 ? by : by * (1 + boost / 100);
    }
    nextFill = engine::Clamp01(nextFill + step);
    if (!firstUseDone && ftueNeedCountEnemy > 0) {
        const float n = static_cast<float>(ftueNeedCountEnemy);
        const float d = static_cast<float>(ftueDeathEnemy);
        // With four kills needed, the count d starts at 1 and the target is held between 0 and
        // 0.2. After one kill d is 2 and the bounds are 0.25 and 0.4; after three they are 0.75
        // and 0.8; after four both are 1.
        const float lower = (d - 1) / n;
        const float upper = d / (n + 1);
        if (nextFill < lower)
            nextFill = lower;
        else if (nextFill > upper)
            nextFill = upper;
        // The lower bound passes 1 after a fifth kill; the meter never stands above full.
        nextFill = engine::Clamp01(nextFill);
    }
    fillTween.Kill();
    // The duration grows with the distance: from 0.3 to 0.5 at secondsToFill 2 takes 0.4 s.
    fillTween = engine::Tweens::To([this] { return fill; }, [this](float v) { fill = v; }, nextFill,
                                   std::abs(nextFill - fill) * secondsToFill, this)
                    .SetEase(fillEase)
                    .SetUpdate(true);
}

void SuperPunchMeter::DepleteMeter() {
    if (!interactable || engine::Approximately(fill, 1)) return;
    idleTimer = idleToStartDeplete;
    StopTweens();
    Fill(-depletePerHit);
}

void SuperPunchMeter::Empty() {
    interactable = false;
    nextFill = 0;
    idleTimer = 0;
    // A fill still running goes on; being made later, the spend's writes win.
    engine::Tweens::To([this] { return fill; }, [this](float v) { fill = v; }, 0.0f, spendDuration, this)
        .SetEase(spendEase)
        .SetUpdate(true)
        .OnComplete([this] { interactable = true; });
}

void SuperPunchMeter::SetFull() {
    StopTweens();
    fill = nextFill = 1;
    idleTimer = idleToStartDeplete;
}

void SuperPunchMeter::Freeze() {
    interactable = false;
}

// Grants a whole idle period again, so the drain does not begin the moment a wave starts.
void SuperPunchMeter::UnFreeze() {
    interactable = true;
    idleTimer = idleToStartDeplete;
}

SuperPunchMeter::SuperpowerID SuperPunchMeter::GetSelectedSuperpower() {
    // In the test range its screen decides; without a screen instance the saved selection is used.
    if (Runtime::IsPolygon())
        if (auto* range = Orvik::Polygon::ScreenPolygonControl::Instance()) return range->selectedSuperpower;
    return Inventory::Instance()->selectedSuperpower.Value();
}

void SuperPunchMeter::StopTweens() {
    depleteTween.Kill();
    depleteTween = {};
    fillTween.Kill();
    fillTween = {};
}

float SuperPunchMeter::BoosterValue() {
    try {
        return Inventory::Instance()->boosterStatus.Value().GetValue(
            Orvik::Data::BoosterData::ItemID::SUPERPOWER_FILL);
    } catch (const engine::Exception&) {
        return 0;
    }
}

bool SuperPunchMeter::FirstUseDone() {
    return Inventory::Instance()->ftueStages.Value().superpowerUse;
}

}  // namespace Orvik::RuntimeFlow
