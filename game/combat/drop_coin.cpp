/*
 * Takes a coin, key or token from its landing to its counter. Landing starts a rotation shared by
 * the coins of one drop; FlyToCounter ends it and lets Update move and scale the object towards
 * the counter. When the flight time is over, Arrive credits the save and ReturnToPool then resets
 * the object for its next launch. Keys and tokens also lower the counts held by Drop, which decide
 * when their counters are hidden.
 */
#include "game/combat/drop_coin.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/combat/drop.h"
#include "game/core/utility/pool.h"
#include "game/save/inventory.h"
#include "game/save/saturated_sum.h"
#include "game/ui/coins_counter.h"
#include "game/ui/keys_counter.h"
#include "game/ui/tokens_counter.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::UI::UIManager;

float CounterHideDelay() {
    return UIManager::Instance()->counterHideDelay;
}

}  // namespace

void DropCoin::Reflect(engine::Fields& f) {
    DropObject::Reflect(f);
    f("dropType", dropType);
    f("rotateDurationRange", rotateDurationRange);
    f("flyToCounterTime", flyToCounterTime);
    f("addedFlyToCounterTimeRange", addedFlyToCounterTimeRange);
    f("finalScaleMultiplier", finalScaleMultiplier);
    f("visuals", visuals);
    f("groundFXS", groundFXS);
    // These names must match the strings passed to Invoke and IsInvoking below.
    f.Method("HideTokens", &DropCoin::HideTokens);
    f.Method("HideKeys", &DropCoin::HideKeys);
}

void DropCoin::Awake() {
    DropObject::Awake();
    engine::GameObject* look = nullptr;
    if (!visuals.empty()) {
        // The upper bound is excluded, so the index stays inside the list. The look is picked in
        // Awake and not at launch, so a reused coin keeps it.
        const int chosen = engine::Random::Range(0, static_cast<int>(visuals.size()));
        for (int i = 0; i < static_cast<int>(visuals.size()); ++i)
            if (engine::GameObject* visual = visuals[i].get()) visual->SetActive(i == chosen);
        look = visuals[chosen].get();
    }
    // Kept as the start of the flight's scaling and as the scale ReturnToPool restores.
    startScale = transform()->localScale();
    finalScale = engine::Vector3One * finalScaleMultiplier;
    if (look)
        if (auto* renderer = look->GetComponentInChildren<engine::MeshRenderer>(true))
            size = renderer->bounds().size();
}

// The random part lets coins collected together arrive at different moments.
float DropCoin::DrawFlyTime() const {
    return flyToCounterTime +
           engine::Random::Range(addedFlyToCounterTimeRange.x, addedFlyToCounterTimeRange.y);
}

void DropCoin::SetHitGround(bool value) {
    // Only a change counts: a repeated landing report would draw a new flight time and restart the
    // flight.
    if (value == hitGround) return;
    hitGround = value;
    if (!value) return;
    // A coin already on its way to the counter starts that flight again from here.
    startPos = transform()->position();
    passedTime = 0;
    calculatedFlyTime = DrawFlyTime();
    StartRotate();
    for (const auto& ref : groundFXS)
        if (engine::ParticleSystem* fx = ref.get(); fx && !fx->isPlaying()) fx->Play(true);
}

void DropCoin::FlyToCounter() {
    StopRotation();
    // Also keeps a coin that lands after this point from starting to spin.
    flyingToCounter = true;
    passedTime = 0;
    // A coin that has landed keeps the time drawn then, which Drop::WaveDelay may already have
    // read.
    if (calculatedFlyTime == 0) calculatedFlyTime = DrawFlyTime();
}

void DropCoin::StartRotate() {
    if (rotateTween.IsActive() || flyingToCounter) return;
    if (!spin) spin = std::make_shared<CoinSpin>();
    // The shared turn is multiplied onto this rotation, so each coin keeps the pose it landed in
    // while all use one angle.
    spinBase = transform()->rotation();
    spin->coins.emplace_back(this);
    if (!spin->tween.IsActive()) {
        // One half turn in a time drawn once for the whole drop, endlessly. The first coin to land
        // carries it: coins leave a level's scene together.
        generatedRotateDuration = engine::Random::Range(rotateDurationRange.x, rotateDurationRange.y);
        // The spin owns the tween and the tween owns these callbacks; a shared pointer in them
        // would form a cycle that keeps the spin alive.
        std::weak_ptr<CoinSpin> weak = spin;
        spin->angle = 0;
        spin->tween = engine::Tweens::To(
                          [weak] {
                              auto s = weak.lock();
                              return s ? s->angle : 0.0f;
                          },
                          [weak](float angle) {
                              auto s = weak.lock();
                              if (!s) return;
                              s->angle = angle;
                              const engine::Quaternion turn = engine::Euler(0, angle, 0);
                              for (const auto& ref : s->coins)
                                  if (DropCoin* coin = ref.get())
                                      coin->transform()->SetRotation(turn * coin->spinBase);
                          },
                          180.0f, generatedRotateDuration, gameObject())
                          .SetEase(engine::Ease::Linear)
                          .SetLoops(-1, engine::LoopType::Incremental);
    }
    rotateTween = spin->tween;
}

void DropCoin::StopRotation() {
    if (spin) {
        auto& coins = spin->coins;
        // Destroyed coins are removed too, so an empty list means there is nothing left to turn
        // and the tween can be killed.
        coins.erase(std::remove_if(coins.begin(), coins.end(),
                                   [this](const engine::Ref<DropCoin>& c) { return !c || c.get() == this; }),
                    coins.end());
        if (coins.empty()) {
            spin->tween.Kill();
            spin->tween = {};
        }
    }
    rotateTween = {};
}

// A disabled coin has to leave the shared list, or the tween would go on rotating it.
void DropCoin::OnDisable() {
    StopRotation();
}

void DropCoin::Update() {
    DropObject::Update();
    if (!flyingToCounter) return;
    // Tested before the division below: f stays under 1, and a flight time of 0 arrives at once
    // without dividing by it. With a flight time of 0.8, 0.2 seconds passed give f = 0.25.
    if (passedTime >= calculatedFlyTime) {
        Arrive();
        ReturnToPool();
        return;
    }
    // Asked for again in each flying update, so the path follows a counter whose world position
    // changes.
    const engine::Vector3 target = CounterPosition();
    const float f = passedTime / calculatedFlyTime;
    engine::Transform* t = transform();
    t->SetPosition(engine::Lerp(startPos, target, f));
    t->SetLocalScale(engine::Lerp(startScale, finalScale, f));
    // Advanced after the move, so the first step of a flight shows the coin at its start position.
    passedTime += DeltaTime();
    HideIdleCounters();
}

// When the counter screen is not found, the last known position is returned and the flight goes on
// towards it.
engine::Vector3 DropCoin::CounterPosition() {
    UIManager* ui = UIManager::Instance();
    if (dropType == DropType::Coin) {
        if (auto* counter = ui->GetScreen<Orvik::UI::CoinsCounter>())
            finalLaunchPos = counter->WorldPosition();
    } else if (dropType == DropType::Key) {
        if (auto* counter = ui->GetScreen<Orvik::UI::KeysCounter>())
            finalLaunchPos = counter->WorldPosition();
    } else if (dropType == DropType::Token) {
        if (auto* counter = ui->GetScreen<Orvik::UI::TokensCounter>())
            finalLaunchPos = counter->WorldPosition();
    }
    return finalLaunchPos;
}

// Runs during flights of every kind, so a flying coin can also hide a token or key counter left on
// screen. A count below 0 is set back to 0, because Arrive tests for exactly 0.
void DropCoin::HideIdleCounters() {
    Drop* drop = Drop::Instance();
    UIManager* ui = UIManager::Instance();
    // One pending hide per coin is enough: more would only hide a counter shown again later.
    if (drop->tokensInWorldCount <= 0) {
        auto* tokens = ui->GetScreen<Orvik::UI::TokensCounter>();
        if (tokens && tokens->Shown() && !IsInvoking("HideTokens")) Invoke("HideTokens", CounterHideDelay());
        drop->tokensInWorldCount = 0;
    }
    if (drop->keysInWorldCount <= 0) {
        auto* keys = ui->GetScreen<Orvik::UI::KeysCounter>();
        if (keys && keys->Shown() && !IsInvoking("HideKeys")) Invoke("HideKeys", CounterHideDelay());
        drop->keysInWorldCount = 0;
    }
}

void DropCoin::Arrive() {
    Inventory* save = Inventory::Instance();
    Drop* drop = Drop::Instance();
    switch (dropType) {
        case DropType::Coin:
            // The amount can be 0 when the wave had less escrow than coins; such a coin flies but
            // adds nothing.
            save->Coins.SetValue(SaturatedSum(save->Coins.Value(), amountPerCoin));
            save->analytics.Value().AddReceivedEnemies(amountPerCoin);
            save->analytics.Save();
            break;
        case DropType::Key:
            save->Keys.SetValue(SaturatedSum(save->Keys.Value(), 1));
            // Only the key that brings the count to 0 asks for the hiding here; earlier arrivals
            // leave the counter up for those still flying.
            if (--drop->keysInWorldCount == 0) Invoke("HideKeys", CounterHideDelay());
            BookOnCurrentLevel();
            break;
        case DropType::Token:
            save->Tokens.SetValue(SaturatedSum(save->Tokens.Value(), 1));
            if (--drop->tokensInWorldCount == 0) Invoke("HideTokens", CounterHideDelay());
            BookOnCurrentLevel();
            break;
    }
}

// Keys and tokens share one count per level: an entry for level 7 with count 2 becomes 3, and a
// level without an entry gets one with count 1.
void DropCoin::BookOnCurrentLevel() {
    Inventory* save = Inventory::Instance();
    const int level = save->completion.Value().level;
    auto& received = save->laboratoryStatus.Value().receivedDropOnLvls;
    auto entry =
        std::find_if(received.begin(), received.end(), [level](const auto& e) { return e.level == level; });
    if (entry != received.end())
        ++entry->count;
    else
        received.emplace_back(level, 1);
    save->laboratoryStatus.Save();
}

void DropCoin::HideTokens() {
    if (auto* counter = UIManager::Instance()->GetScreen<Orvik::UI::TokensCounter>()) counter->Hide();
}

void DropCoin::HideKeys() {
    if (auto* counter = UIManager::Instance()->GetScreen<Orvik::UI::KeysCounter>()) counter->Hide();
}

void DropCoin::ReturnToPool() {
    // The flight changed the scale, and the next Awake-free launch would otherwise start from the
    // scaled size.
    transform()->SetLocalScale(startScale);
    launched = false;
    flyingToCounter = false;
    // Without this the next landing would count as no change, and SetHitGround would skip the new
    // start position, flight time and rotation.
    SetHitGround(false);
    // Has to come before the spin is released, since it uses the spin to take this coin off the
    // shared list. Releasing it then keeps a reused coin out of its former drop's rotation.
    StopRotation();
    spin.reset();
    Pool::Instance()->Return(this);
}

}  // namespace Orvik::RuntimeFlow
