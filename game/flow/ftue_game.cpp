/*
 * Runs the same small lesson for the left and the right side, each with its own partner, flags and
 * countdown. Update steps a side until its partner is dead: it finds the partner, slows the game
 * and raises the prompt, while the tap event releases the time and takes the highlight down. Hits
 * on the partner start a countdown after which the prompt may return. The sides share one
 * slow-down tween and one demand on the controls, so they have to take turns there.
 */
#include "game/flow/ftue_game.h"

#include "engine/core/time.h"
#include "engine/tween/ease.h"
#include "game/combat/attack.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"
#include "game/flow/ftue_type.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/hud/screen_controls.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

namespace {

constexpr const char* kOwner = "FTUE";

// Gives -1, 0 or 1: for -3 it is 0 - 1 = -1.
int SignOf(int x) {
    return (x > 0) - (x < 0);
}

// FindTarget stands in for a missing AI; it is neither walking, winding up nor striking, so such
// an enemy triggers nothing here.
AI::State StateOf(Enemy& enemy) {
    class AI* ai = enemy.AI();
    return ai ? ai->AIState() : AI::State::FindTarget;
}

}  // namespace

// Falls back to 3 seconds when the shared data is not there.
float FTUEGame::timeOut() {
    Orvik::Data::SharedGameData* data = Orvik::Data::DB::Instance()->sharedGameData();
    return data ? data->ftuiAttackTimeOut : 3.0f;
}

void FTUEGame::Awake() {
    screenControls = Orvik::UI::UIManager::Instance()->GetScreen<Orvik::UI::ScreenControls>();
    // Only a first session starts with the buttons off; in a later one they are left as they are.
    if (Inventory::Instance()->ftueState.Value() == Inventory::FTUEState::FIRST_SESSION)
        if (Orvik::UI::ScreenControls* controls = screenControls.get()) controls->DisableButtons();
}

void FTUEGame::OnEnable() {
    _onAction = Orvik::UI::ScreenControls::OnAction.Subscribe([this](engine::Vector2Int d) { OnAction(d); });
}

void FTUEGame::OnDisable() {
    _onAction.Reset();
}

// The fields are references, so a Side can be passed by value and still write to this object. The
// order must match the struct: the three flags have one type, and a swapped pair would compile
// unnoticed.
FTUEGame::Side FTUEGame::LeftSide() {
    return {-1,        wasIndicationLeft, leftAttackFinished, leftFirstAttackFinished,
            leftEnemy, leftTimeOut,       _leftDamage,        _leftDead};
}

FTUEGame::Side FTUEGame::RightSide() {
    return {1,          wasIndicationRight, rightAttackFinished, rightFirstAttackFinished,
            rightEnemy, rightTimeOut,       _rightDamage,        _rightDead};
}

void FTUEGame::Update() {
    ::Runtime* runtime = ::Runtime::Instance();
    Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    Character* hero = location ? location->Character() : nullptr;
    // Between waves nothing moves on, the prompt countdowns included.
    if (!hero || !location->IsWaveActive()) return;

    PlayerPrefsData<Inventory::FTUEStages>& stages = Inventory::Instance()->ftueStages;
    // The finished flags are set by the partners' deaths, not by taps, so both have to fall before
    // the stage is saved.
    if ((rightAttackFinished && leftAttackFinished) || stages.Value().firstTutorial) {
        // Once is enough: every later frame of every wave would write the same value again.
        if (!stages.Value().firstTutorial) {
            stages.Value().firstTutorial = true;
            stages.Save();
        }
        return;
    }
    if (!AnalyticsWasSended) {
        AnalyticsWasSended = true;
        Orvik::Analytics::AnalyticsAggregator::Instance()->SendFTUEStartEvent(
            Orvik::Analytics::FTUEType::control);
    }
    // The left goes first, so if both sides become reachable in one frame, the left asks for the
    // controls first.
    if (!leftAttackFinished) StepSide(LeftSide(), *hero);
    if (!rightAttackFinished) StepSide(RightSide(), *hero);
}

void FTUEGame::StepSide(Side side, Character& hero) {
    if (!side.enemy) FindPartner(side, hero);
    if (!side.enemy) return;
    // Only a side that was never tapped slows the game; its prompts go on until the partner is
    // dead.
    if (!side.firstAttackFinished) SlowDown(side);
    Prompt(side, hero);
}

void FTUEGame::FindPartner(Side side, Character& hero) {
    for (const auto& layer : hero.Layers()) {
        if (!layer || layer->direction != side.sign) continue;
        for (const engine::Ref<Enemy>& member : layer->enemies) {
            Enemy* enemy = member.get();
            if (!enemy || StateOf(*enemy) != AI::State::Move) continue;
            side.enemy = enemy;
            // The handlers run after this call, when the parameter `side` is gone, so they capture
            // pointers to the members themselves.
            float* timeOutField = side.sign < 0 ? &leftTimeOut : &rightTimeOut;
            bool* finished = side.sign < 0 ? &leftAttackFinished : &rightAttackFinished;
            // Each hit restarts the countdown at the full time, so the prompt returns only after a
            // pause in the hits.
            side.onDamage = enemy->OnDamage.Subscribe([timeOutField] { *timeOutField = timeOut(); });
            side.onDead = enemy->OnDead.Subscribe([finished] { *finished = true; });
            return;
        }
    }
}

void FTUEGame::SlowDown(Side side) {
    TimeManager& time = *TimeManager::Instance();
    const AI::State state = StateOf(*side.enemy);
    if (state == AI::State::Charge) {
        // The sides share this tween, so the one started for the other side is ended before a new
        // one takes over.
        if (timeTween) timeTween->Kill();
        timeTween = time.TweenTimeScale(kOwner, timeScale, durationTimeScale)
                        .SetEase(engine::Ease::Linear)
                        .SetUpdate(true)
                        .SetTarget(this);
    }
    if (!timeTween || timeTween->IsPlaying()) return;
    if (state == AI::State::Charge) {
        time.SetTimeScale(kOwner, timeScale);
    } else if (state == AI::State::Attack) {
        // Standing still is only fair while this side's prompt shows the way out; a side whose
        // prompt waits behind the other side's stays slowed instead.
        const Orvik::UI::ScreenControls* controls = screenControls.get();
        // With the left demanded (-1), a striking left partner stops the game at 0, while a
        // striking right one leaves it at 0.2.
        const bool promptUp = controls && SignOf(controls->wantedDirection.x) == side.sign;
        time.SetTimeScale(kOwner, promptUp ? 0.0f : timeScale);
    }
}

void FTUEGame::Prompt(Side side, Character& hero) {
    if (side.wasIndication) {
        // Without a hit the value is the largest float, and taking a frame's time from it rounds
        // back to the same number, so it never runs out. After a hit with a time of 3, six frames
        // of 0.5 seconds bring it to 0 and the prompt is due again.
        side.timeOut -= engine::Time::deltaTime();
        if (side.timeOut <= 0) {
            side.timeOut = std::numeric_limits<float>::max();
            side.wasIndication = false;
        }
        return;
    }
    ::Runtime* runtime = ::Runtime::Instance();
    Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    const int index = hero.CurrentAttack();
    auto& attacks = hero.Attacks();
    // An index outside the list gives no attack, and the side is then not prompted in this frame.
    Attack* attack = index >= 0 && index < static_cast<int>(attacks.size()) ? attacks[index].get() : nullptr;
    const engine::Vector2Int direction{side.sign, 0};
    if (!location || !attack || !attack->IsPossible(direction, hero, *location)) return;
    Orvik::UI::ScreenControls* controls = screenControls.get();
    if (!controls) return;
    // The controls hold one demand at a time: while the other side's stands, try again next
    // frame, so this side counts as prompted only once its own highlight is up.
    const int wanted = SignOf(controls->wantedDirection.x);
    // For the right side a demand of -1 means wait, 0 means raise the highlight, and 1 means it is
    // already up and only has to be noted.
    if (wanted == -side.sign) return;
    if (wanted == 0) controls->HighlightDirection(direction, true, FTUEType::Attack);
    side.wasIndication = true;
}

void FTUEGame::OnAction(engine::Vector2Int direction) {
    // A side whose partner is dead ignores its taps.
    if (direction == engine::Vector2Int{1, 0} && !rightAttackFinished) Tap(RightSide());
    if (direction == engine::Vector2Int{-1, 0} && !leftAttackFinished) Tap(LeftSide());
}

void FTUEGame::Tap(Side side) {
    // Only the first tap on a side releases the time; later ones just take the highlight down. The
    // flag also keeps SlowDown from running for this side again.
    if (!side.firstAttackFinished) {
        side.firstAttackFinished = true;
        TimeManager::Instance()
            ->TweenTimeScale(kOwner, 1, kReleaseTime)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(true)
            .SetTarget(this);
    }
    if (Orvik::UI::ScreenControls* controls = screenControls.get())
        controls->DisableHighlight({side.sign, 0});
}

}  // namespace Orvik::RuntimeFlow
