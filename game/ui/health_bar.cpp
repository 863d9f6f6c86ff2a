/*
 * Keeps a bar over its target and shows the target's health with two fills. Track binds the bar,
 * and each Process call then moves it, advances the heal indicators and compares the health with
 * the value last shown. On a change the main fill moves at once, while the ghost fill follows
 * after a quiet delay or on the fourth counted change. DigHealth supplies the indicators that
 * Process later hands back to the pool. Untrack clears the health, which stops both.
 */
#include "game/ui/health_bar.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/combat/heal_dig.h"
#include "game/core/utility/pool.h"
#include "game/save/inventory.h"
#include "game/ui/hp_overlay.h"

namespace Orvik::UI {

// The fill's width is its right anchor: 0.25 ends it at a quarter of the parent. The vertical
// anchor is kept.
void HealthBar::SetFraction(engine::RectTransform* rect, float fraction) {
    if (rect) rect->SetAnchorMax({fraction, rect->anchorMax().y});
}

void HealthBar::Bind(engine::Transform* target, engine::Vector3 offset, ::Health* health) {
    _target = target;
    _offset = offset;
    _health = health;
    // Bind draws the _value the bar already holds, not the health's current value; the next
    // Process call finds the difference and animates it. A _value of 50 with a maximum of 200 puts
    // both fills at 0.25.
    if (engine::Text* label = _label.get()) label->SetText(engine::Format("{0}", engine::RoundToInt(_value)));
    const float maximum = health ? health->Value() : 0;
    const float shown = maximum > 0 ? _value / maximum : 0;
    SetFraction(_fill.get(), shown);
    SetFraction(_ghostFill.get(), shown);
}

HealthBar* HealthBar::Track(engine::Transform* target, engine::Vector3 offset, ::Health* health,
                            bool isHardEnemy) {
    Bind(target, offset, health);
    if (isHardEnemy) {
        if (engine::GameObject* fist = _fist.get()) fist->SetActive(true);
        if (engine::GameObject* shield = _shield.get()) shield->SetActive(false);
    }
    return this;
}

HealthBar* HealthBar::Track(engine::Transform* target, engine::Vector3 offset, ::Health* health,
                            ::Parametr* armor) {
    Bind(target, offset, health);
    _armor = armor;
    // Null armour and armour at 0 both hide the shield.
    if (engine::GameObject* shield = _shield.get()) shield->SetActive(armor && armor->Value() > 0);
    return this;
}

void HealthBar::Untrack() {
    _health = nullptr;
    _armor = nullptr;
}

void HealthBar::Process(engine::Camera* camera, HPOverlay& overlay) {
    // The health is a stat of the target's: once the target is gone it is gone too.
    engine::Transform* target = _target.get();
    if (!_health || !target) return;

    engine::Vector2 local;
    // When no local point is found the bar stays where it is, but the indicators and fills below
    // still update.
    if (overlay.LocalPoint(camera, target->position() + _offset, local)) {
        const engine::Vector3 at{local.x, local.y, 0};
        // The first placement jumps, so the bar does not glide in from wherever it was before.
        if (!IsSmoothMove || IsFirst) {
            IsFirst = false;
            transform()->SetLocalPosition(at);
        } else if (moveTween_.IsActive()) {
            // A running glide is steered to the moving target instead of being restarted. Once it
            // completes, IsSmoothMove is off and the bar follows directly.
            moveTween_.ChangeEndValue(at);
        } else {
            const engine::Ref<HealthBar> self(this);
            moveTween_ = engine::TransformTweens::LocalMove(transform(), at, 1.0f).OnComplete([self] {
                if (HealthBar* bar = self.get()) bar->IsSmoothMove = false;
            });
        }
    }

    // Walks backwards so that erasing an entry does not shift the ones still to be visited.
    for (size_t i = digs.size(); i-- > 0;) {
        Orvik::FX::HealDig* dig = digs[i].get();
        if (!dig) {
            digs.erase(digs.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        dig->Evaluate();
        if (dig->Ended()) {
            dig->ReturnToPool();
            digs.erase(digs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    if (engine::Approximately(_value, _health->CurrentValue())) return;
    _value = _health->CurrentValue();
    const float maximum = _health->Value();
    targetHP = maximum > 0 ? _value / maximum : 0;
    fillTween_.Kill();
    if (engine::RectTransform* fill = _fill.get())
        fillTween_ = engine::UITweens::AnchorMax(fill, {targetHP, fill->anchorMax().y}, 0.1f);
    // Counts changes that leave the health below its maximum, partial heals included.
    if (targetHP < 1) hit += 1;
    // Each change refills the timer that the waiting routine counts down, so the ghost moves only
    // after a pause in the changes.
    _ghostFillTimer = ghostFillDuration;
    // Steady damage would keep refilling the timer, so the fourth counted change moves the ghost
    // without waiting. GhostFill also clears the routine handle, so the test below starts a new
    // delay.
    if (hit == 4) GhostFill();
    if (!GFDRoutine.IsRunning()) {
        // An inactive bar starts no routine; its ghost fill moves straight away.
        if (gameObject()->activeInHierarchy())
            GFDRoutine = StartRoutine(GhostFillDelay());
        else
            GhostFill();
    }
    if (engine::Text* label = _label.get()) label->SetText(engine::Format("{0}", engine::RoundToInt(_value)));
}

engine::Routine HealthBar::GhostFillDelay() {
    while (_ghostFillTimer > 0) {
        // Counted in fixed steps: 0.5 seconds at a step of 0.02 takes about 25 rounds.
        _ghostFillTimer -= static_cast<float>(engine::Time::fixedDeltaTime());
        co_await engine::FixedUpdate();
    }
    GhostFill();
}

void HealthBar::GhostFill() {
    // Killed without completing, so the ghost goes on from its present width to the new target.
    ghostTween_.Kill();
    if (engine::RectTransform* ghost = _ghostFill.get())
        ghostTween_ = engine::UITweens::AnchorMax(ghost, {targetHP, ghost->anchorMax().y}, ghostFillDuration);
    hit = 0;
    StopRoutine(GFDRoutine);
    // The empty handle lets the next health change start a new delay.
    GFDRoutine = {};
}

void HealthBar::OnDestroy() {
    fillTween_.Kill();
    ghostTween_.Kill();
    moveTween_.Kill();
}

void HealthBar::ShowShield() {
    if (engine::GameObject* shield = _shield.get()) shield->SetActive(true);
}

void HealthBar::HideShield() {
    if (engine::GameObject* shield = _shield.get()) shield->SetActive(false);
}

void HealthBar::SetSelfName(const std::string& name) {
    engine::Text* label = _selfName.get();
    if (!label) return;
    // An empty name or a group value of 0 hides the label and leaves its text as it was.
    const bool show = !name.empty() && Inventory::Instance()->ABGroupSprint20.Value() > 0;
    label->gameObject()->SetActive(show);
    if (show) label->SetText(name);
}

void HealthBar::DigHealth(float amount) {
    if (!_health) return;
    const engine::Vector3 at = needToSetOffset2 ? _healIndicatorOffset2 : _healIndicatorOffset;
    // Entries whose indicator is gone are dropped first, so that empty() and front() below speak
    // of living ones.
    std::erase_if(digs, [](const engine::Ref<Orvik::FX::HealDig>& dig) { return !dig; });
    if (digs.empty()) {
        const engine::GameObject* prototype = _healIndicator.get();
        if (!prototype) return;
        Pool* pool = Pool::Instance();
        pool->InitPoolItem(prototype, 0);
        engine::GameObject* copy = pool->Get(prototype, transform());
        auto* dig = copy->GetComponent<Orvik::FX::HealDig>();
        if (!dig) return;
        copy->transform()->SetLocalPosition(at);
        dig->Setup(amount);
        digs.push_back(dig);
        return;
    }
    // An indicator still alive is set up again with the new amount, so quick heals do not stack
    // several on one bar.
    Orvik::FX::HealDig* dig = digs.front().get();
    dig->transform()->SetLocalPosition(at);
    dig->Setup(amount);
}

}  // namespace Orvik::UI
