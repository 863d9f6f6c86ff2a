/*
 * Runs a repeating lesson as per-frame steps that hand over to each other through a few flags.
 * Update finds the partner, slows the game and raises the prompt; the left tap closes the round
 * and starts a countdown, whose end lets the thug strike. The end of the strike clears the round's
 * flags, so the same partner goes through it again until its death saves the stage. The steps and
 * the tap write the time scale under one owner name.
 */
#include "game/flow/ftue_backdash.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "game/combat/character.h"
#include "game/combat/punch_attack.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"
#include "game/enemies/thug_ai.h"
#include "game/flow/ftue_type.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/hud/button_super_punch.h"
#include "game/ui/hud/screen_controls.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

namespace {

// The tutorial in ftue_game.cpp uses the same name, so both write one entry of the time-scale
// registry.
constexpr const char* kOwner = "FTUE";

// An enemy without an AI counts as FindTarget, which none of the steps here looks for, so it is
// passed over.
AI::State StateOf(Enemy& enemy) {
    class AI* ai = enemy.AI();
    return ai ? ai->AIState() : AI::State::FindTarget;
}

ThugAI* ThugOf(Enemy& enemy) {
    return dynamic_cast<ThugAI*>(enemy.AI());
}

void AllowSuperPunch(bool allow) {
    if (ButtonSuperPunch* button = ButtonSuperPunch::Instance.get()) button->EnableSuperPunch(allow);
}

}  // namespace

void FTUEBackdash::Awake() {
    screenControls = Orvik::UI::UIManager::Instance()->GetScreen<Orvik::UI::ScreenControls>();
    ::Runtime* runtime = ::Runtime::Instance();
    // Looked up once: without a location the hero stays empty, and FindPartner then never picks a
    // partner.
    Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    character = location ? location->Character() : nullptr;
}

void FTUEBackdash::OnEnable() {
    if (_partnerDead) return;
    _onAction = Orvik::UI::ScreenControls::OnAction.Subscribe([this](engine::Vector2Int d) { OnAction(d); });
}

void FTUEBackdash::OnDisable() {
    _onAction.Reset();
}

void FTUEBackdash::Fail(const std::string& what, const char* marker) const {
    engine::Log::Error("FTUEBackdash: " + what + marker);
}

// HoldRelease has to come before Turn: after the tap leftBackdashFinished makes Turn end each
// frame, so a countdown placed behind it would never run. A partner found in this frame is first
// acted on in the next.
void FTUEBackdash::Update() {
    if (needWait && !HoldRelease()) return;
    if (!Turn()) return;
    if (!rightEnemy) {
        FindPartner();
        return;
    }
    SlowDown();
    Prompt();
}

bool FTUEBackdash::HoldRelease() {
    Character* hero = character.get();
    if (!hero) {
        Fail("the hero is gone", "_83");
        return true;
    }
    // A missing attack fails the cast too and takes the same path. needWait stays set, so the thug
    // keeps holding and the test is repeated next frame.
    auto* punch = dynamic_cast<PunchAttack*>(hero->GetCurrentAttack());
    if (!punch) {
        Fail("the hero's running attack is not a punch", "_83");
        return true;
    }
    // The test comes before the addition: with a duration of 0.5 and frames of 0.25 seconds, two
    // calls add time and the third releases the thug.
    if (timer < punch->BackdashDuration()) {
        ::Runtime* runtime = ::Runtime::Instance();
        timer += runtime ? runtime->DeltaTime() : engine::Time::deltaTime();
        return true;
    }
    needWait = false;
    if (Enemy* partner = rightEnemy.get(); partner && !partner->IsDead()) {
        if (ThugAI* thug = ThugOf(*partner))
            thug->waitForAttack = false;
        else
            Fail(partner->gameObject()->name() + " is not a hammer thug", "_83");
    }
    return false;
}

bool FTUEBackdash::Turn() {
    // Ends the frame once the stage is saved, and also between the tap and the end of the thug's
    // strike, so no new slow-down or prompt starts in that gap.
    if (Inventory::Instance()->ftueStages.Value().backdash || leftBackdashFinished) return false;
    // Prompt runs later in Update, so the turn comes at the earliest one frame after it.
    // needChangeDirection is cleared below and not set again here, so later rounds skip the turn.
    if (!wasIndicationLeft || !needChangeDirection) return true;
    Character* hero = character.get();
    Enemy* partner = rightEnemy.get();
    if (!hero || !partner) {
        Fail(hero ? "the partner is gone" : "the hero is gone", "_101");
        return true;
    }
    // Facing the thug, the left tap is a back-off, not a dash at whatever stands on the left.
    const int facing = static_cast<int>(std::lround(partner->Direction().x));
    // Equal signs mean that both look the same way: a thug walking left (-1) and a hero looking
    // left (-1) give a match, and the hero turns to 1. With the hero already at 1 nothing changes.
    if (facing == hero->Direction().x) hero->Look(hero->Direction() * -1);
    if (Orvik::UI::ScreenControls* controls = screenControls.get()) controls->EnableLeftButton(true);
    needChangeDirection = false;
    return true;
}

// Takes the first walking enemy in layer order on the right and keeps it while the reference
// holds; Update searches again only when rightEnemy is empty.
void FTUEBackdash::FindPartner() {
    Character* hero = character.get();
    if (!hero) return;
    for (const auto& layer : hero->Layers()) {
        if (!layer || layer->direction != 1) continue;
        for (const engine::Ref<Enemy>& member : layer->enemies) {
            Enemy* enemy = member.get();
            if (!enemy || StateOf(*enemy) != AI::State::Move) continue;
            rightEnemy = enemy;
            // Another kind keeps its place as the partner but never completes the round.
            if (ThugAI* thug = ThugOf(*enemy)) {
                _attackEnd = thug->OnAttackEnd.Subscribe([this] { OnAttackEnd(); });
                _dead = enemy->OnDead.Subscribe([this] { OnPartnerDead(); });
            }
            return;
        }
    }
}

void FTUEBackdash::SlowDown() {
    Enemy& partner = *rightEnemy;
    const AI::State state = StateOf(partner);
    if (state == AI::State::Charge) {
        ThugAI* thug = ThugOf(partner);
        if (!thug) {
            Fail(partner.gameObject()->name() + " is not a hammer thug", "_131");
            return;
        }
        // The comparison is strict: a wind-up at exactly 0.8 still runs at the old speed. Any
        // earlier slow-down tween is killed before the new one, so two never drive the scale
        // together.
        if (thug->NormalizedTime() > kSlowDownFrom) {
            if (timeTween) timeTween->Kill();
            timeTween = TimeManager::Instance()
                            ->TweenTimeScale(kOwner, timeScale, durationTimeScale)
                            .SetEase(engine::Ease::Linear)
                            .SetUpdate(true)
                            .SetTarget(this);
        }
    }
    // Before the round's slow-down there is nothing to hold, and a running tween must not be
    // overwritten. After it the scale is pinned each frame: 0.2 in the wind-up, 0 if the strike
    // begins.
    if (!timeTween || timeTween->IsPlaying()) return;
    if (state == AI::State::Charge)
        TimeManager::Instance()->SetTimeScale(kOwner, timeScale);
    else if (state == AI::State::Attack)
        TimeManager::Instance()->SetTimeScale(kOwner, 0);
}

void FTUEBackdash::Prompt() {
    if (wasIndicationLeft || !timeTween) return;
    Character* hero = character.get();
    Enemy* partner = rightEnemy.get();
    if (!hero || !partner) {
        Fail(hero ? "the partner is gone" : "the hero is gone", "_157");
        return;
    }
    ThugAI* thug = ThugOf(*partner);
    if (!thug) return;
    const float gap = std::abs(hero->transform()->position().x - partner->transform()->position().x);
    // A gap equal to the reach passes: with a reach of 2, a hero 2.5 away is not prompted yet, one
    // at 2 is.
    if (thug->_distanceAttack < gap) return;
    Orvik::UI::ScreenControls* controls = screenControls.get();
    if (!controls) {
        Fail("no tap screen to prompt on", "_157");
        return;
    }
    // The controls hold one demand at a time: while another side's stands, try again next frame.
    if (controls->wantedDirection.x > 0) return;
    // Set only after all the tests have passed, so a frame that returns early leaves the prompt
    // due. A left demand that already stands is adopted without a second highlight.
    wasIndicationLeft = true;
    if (controls->wantedDirection.x == 0) controls->HighlightDirection({-1, 0}, true, FTUEType::Backdash);
    controls->EnableRightButton(false);
    AllowSuperPunch(false);
    if (ThugAim* aim = thug->_aim.get())
        if (engine::ParticleSystem* particle = aim->Particle()) particle->Pause();
    // Holds the thug until HoldRelease clears it, once the back-off has had its time.
    thug->waitForAttack = true;
    hero->ClearActions();
}

void FTUEBackdash::OnAction(engine::Vector2Int direction) {
    if (direction == engine::Vector2Int{-1, 0} && !leftBackdashFinished) {
        leftBackdashFinished = true;
        if (Orvik::UI::ScreenControls* controls = screenControls.get()) {
            controls->DisableHighlight({-1, 0});
            controls->EnableRightButton(true);
            controls->EnableLeftButton(true);
        }
        AllowSuperPunch(true);
        // Prompt needs a tween to be present, so emptying it makes the next round wait for its own
        // slow-down before it prompts.
        timeTween.reset();
        timer = 0;
        needWait = true;
    }
    // Outside the test, so a right tap also restores the speed. The tween runs in real time
    // because at a scale of 0 one in game time would never advance; from 0.2 it passes 0.6 after a
    // quarter of a second.
    TimeManager::Instance()
        ->TweenTimeScale(kOwner, 1, kReleaseTime)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(this);
}

// Reopens the round: Turn lets frames through again and Prompt may ask for the next tap.
void FTUEBackdash::OnAttackEnd() {
    wasIndicationLeft = false;
    leftBackdashFinished = false;
}

void FTUEBackdash::OnPartnerDead() {
    _partnerDead = true;
    leftBackdashFinished = true;
    PlayerPrefsData<Inventory::FTUEStages>& stages = Inventory::Instance()->ftueStages;
    // Turn reads this same value, so the steps stop from the next frame on, whatever the round's
    // flags say.
    stages.Value().backdash = true;
    stages.Save();
    _onAction.Reset();
    Orvik::Analytics::AnalyticsAggregator::Instance()->SendFTUEFinishEvent(Orvik::Analytics::FTUEType::dash);
}

}  // namespace Orvik::RuntimeFlow
