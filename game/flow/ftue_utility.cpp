/*
 * Shows and hides the tutorial's finger, blackout and tool tip by switching their objects on,
 * tweening them, and switching them off when the hide ends. A target object's world position
 * becomes a screen point and then a point in the overlay's own rectangle, where a caller's offset
 * is added. Setup has to run first, because it finds the canvas whose camera both conversions use.
 * The finger, blackout, bounce and tool tip keep their own tween handles, and each new request
 * kills the old tween before starting another. Finger and tool tip also share one rotation, which
 * EndHighlight resets.
 */
#include "game/flow/ftue_utility.h"

#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_tweens.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/meta/main_nav_bar_btn.h"
#include "game/services/purchasing/starter_pack_button.h"
#include "game/ui/ui_manager.h"

namespace {

constexpr float kTapFade = 0.2f;       // seconds
constexpr float kBlackoutFade = 0.3f;  // seconds, real time

// A curve without keys would hold the scale at its start: the tween keeps its default ease then.
void EaseBy(engine::Tween& tween, const engine::AnimationCurve& curve) {
    if (!curve.keys().empty()) tween.SetEase(curve);
}

// Dereferences the table directly, so the database must hold its shared data before a tool tip is
// shown or hidden.
const Orvik::Data::SharedGameData& Shared() {
    return *Orvik::Data::DB::Instance()->sharedGameData();
}

}  // namespace

void FTUEUtility::Setup() {
    _canvas = GetComponentInParent<engine::Canvas>(true);
    if (_tapGroup) _tapGroup->SetAlpha(0);
    if (_tapRoot) _tapRoot->gameObject()->SetActive(false);
    if (_blackout) {
        _blackout->SetAlpha(0);
        _blackout->gameObject()->SetActive(false);
    }
    if (_toolTipGroup) _toolTipGroup->SetAlpha(0);
    if (_toolTipRoot) {
        _toolTipRoot->gameObject()->SetActive(false);
        // ShowToolTip scales from the current size to 1, so starting at zero makes the first tool
        // tip grow out of its spot.
        _toolTipRoot->transform()->SetLocalScale(engine::Vector3(0, 0, 0));
    }
}

// Stays true through the fade of HideTap, since the object is switched off only when that fade
// completes.
bool FTUEUtility::isTapActive() const {
    return _tapRoot && _tapRoot->gameObject()->activeSelf();
}

// Null without a canvas or when the canvas has no world camera; both point conversions are then
// given that null.
const engine::Component* FTUEUtility::CanvasCamera() const {
    return _canvas ? _canvas->worldCamera().get() : nullptr;
}

engine::Vector2 FTUEUtility::ScreenPointOf(const engine::Transform& target) const {
    return engine::RectTransformUtility::WorldToScreenPoint(CanvasCamera(), target.position());
}

// Uses the same camera as ScreenPointOf, so a point taken from world to screen to local lands back
// over its object.
engine::Vector2 FTUEUtility::LocalPoint(engine::Vector2 screenPoint) {
    engine::Vector2 local(0, 0);
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *engine::RectTransform::Of(*gameObject()), screenPoint, CanvasCamera(), local);
    return local;
}

void FTUEUtility::ShowTap(engine::Vector2 screenPoint, engine::Vector2 offset) {
    if (!_tapRoot) return;
    _tapRoot->gameObject()->SetActive(true);
    // A fade left over from HideTap would switch the finger off at its end, so it must go before
    // the new one starts.
    _tapTweener.Kill();
    if (_tapGroup) _tapTweener = engine::UITweens::Fade(_tapGroup.get(), 1, kTapFade).SetUpdate(true);
    const engine::Vector2 local = LocalPoint(screenPoint) + offset;
    _tapRoot->SetLocalPosition(engine::Vector3(local.x, local.y, 0));
    _tapRoot->SetLocalRotation(_fingerRotation);
}

// The target must not be null here; only the delayed path checks it.
void FTUEUtility::ShowTap(engine::Transform* target, engine::Vector2 offset) {
    const engine::Vector2 point = ScreenPointOf(*target);
    engine::Log::Info(engine::Format("({0}, {1})", point.x, point.y));
    ShowTap(point, offset);
}

void FTUEUtility::ShowTap(engine::Transform* target) {
    ShowTap(target, engine::Vector2(0, 0));
}

void FTUEUtility::ShowTap(engine::Transform* target, float delay) {
    ShowTap(target, engine::Vector2(0, 0), delay);
}

void FTUEUtility::ShowTap(engine::Transform* target, engine::Vector2 offset, float delay) {
    // There is one handle for delayed taps, so a newer delayed request replaces the one still
    // waiting.
    StopRoutine(_delayedTap);
    _delayedTap = StartRoutine(DelayedTap(target, offset, delay));
}

engine::Routine FTUEUtility::DelayedTap(engine::Ref<engine::Transform> target, engine::Vector2 offset,
                                        float delay) {
    co_await engine::SecondsRealtime(delay);
    // The target may have been destroyed during the wait, which is why the routine holds a Ref and
    // tests it before reading the position.
    if (!target) co_return;
    ShowTap(ScreenPointOf(*target), offset);
}

// Turns only the finger object and leaves _fingerRotation alone. Each ShowTap writes
// _fingerRotation back, so a flip has to come after the show, and after the delay of a delayed
// one.
void FTUEUtility::FlipRightTap() {
    if (_tapRoot) _tapRoot->SetLocalRotation(engine::Euler(_flipRightFingerRotation));
}

void FTUEUtility::FlipLeftTap() {
    if (_tapRoot) _tapRoot->SetLocalRotation(engine::Euler(_flipLeftFingerRotation));
}

void FTUEUtility::HideTap() {
    // Without this a tap still waiting for its delay would bring the finger up again after the
    // hide.
    StopRoutine(_delayedTap);
    _tapTweener.Kill();
    if (!_tapRoot) return;
    // Holds a reference to the finger alone, as the fade may finish after the object is gone.
    auto hidden = [finger = engine::Ref<engine::Transform>(_tapRoot.get())] {
        if (!finger) return;
        finger->gameObject()->SetActive(false);
        // The rotation is cleared after the finger is switched off, so the player doesn't see it
        // turn during the fade.
        if (finger->localRotation() != engine::Euler(0, 0, 0))
            finger->SetLocalRotation(engine::Euler(0, 0, 0));
        // The starter pack may have waited for the tutorial's hint to go.
        if (auto* ui = engine::FindObjectOfType<Orvik::UI::UIManager>();
            ui && ui->CurrentComposition() == Orvik::UI::Composition::META_MAIN)
            if (auto* button = ui->GetScreen<Orvik::UI::StarterPackButton>()) button->ShowBtn();
    };
    // With no group there is nothing to fade, so the finger goes at once and the starter pack
    // button is still given its chance.
    if (!_tapGroup) {
        hidden();
        return;
    }
    // Runs in game time: if the game stands still, the finger stays active until time moves on.
    _tapTweener = engine::UITweens::Fade(_tapGroup.get(), 0, kTapFade).OnComplete(hidden);
}

void FTUEUtility::BeginHighlight(engine::GameObject* target, FTUEType type) {
    // The fade of an earlier EndHighlight would switch the blackout off at its end, just after it
    // was shown for this target.
    _blackoutTweener.Kill();
    engine::Color color = _defaultColor;
    // The first entry of the type wins; a type without an entry keeps the default colour.
    for (const FTUEColor& entry : _fTUEColors)
        if (entry.fTUEType == type) {
            color = entry.blackoutColor;
            break;
        }
    if (_blackoutImage) _blackoutImage->SetColor(color);
    if (_blackout) {
        _blackout->gameObject()->SetActive(true);
        _blackoutTweener = engine::UITweens::Fade(_blackout.get(), 1, kBlackoutFade).SetUpdate(true);
    }

    // Its own canvas with overridden sorting lets the element be drawn above the blackout without
    // moving it in the hierarchy. A canvas already there is reused.
    engine::Canvas* lifted = target->GetComponent<engine::Canvas>();
    if (!lifted) lifted = target->AddComponent<engine::Canvas>();
    lifted->SetOverrideSorting(true);
    lifted->SetSortingOrder(_sortingOrder);
    if (auto* button = target->GetComponent<Orvik::UI::MainNavBarBtn>()) button->OnFTUEShown(_sortingOrder);
    // Elements under a nested canvas need a raycaster on that canvas to receive taps.
    if (!target->GetComponent<engine::GraphicRaycaster>()) target->AddComponent<engine::GraphicRaycaster>();
    // Only the latest target is remembered; an earlier one stays lifted until EndHighlight is
    // called for it.
    _highlighted = target;
}

// Needs the blackout active in the hierarchy, so a hidden parent also gives null, as does a target
// that has been destroyed.
engine::GameObject* FTUEUtility::Highlighted() const {
    engine::GameObject* target = _highlighted.get();
    if (!target || !_blackout || !_blackout->gameObject()->activeInHierarchy()) return nullptr;
    return target;
}

void FTUEUtility::EndHighlight(engine::GameObject* target) {
    _fingerRotation = engine::QuaternionIdentity;
    _blackoutTweener.Kill();
    if (_blackout)
        _blackoutTweener = engine::UITweens::Fade(_blackout.get(), 0, kBlackoutFade)
                               .SetUpdate(true)
                               .OnComplete([blackout = engine::Ref<engine::CanvasGroup>(_blackout.get())] {
                                   if (blackout) blackout->gameObject()->SetActive(false);
                               });
    // The raycaster works on the canvas beside it, so it is removed first.
    if (auto* raycaster = target->GetComponent<engine::GraphicRaycaster>()) engine::Destroy(raycaster);
    if (auto* canvas = target->GetComponent<engine::Canvas>()) engine::Destroy(canvas);
    if (auto* button = target->GetComponent<Orvik::UI::MainNavBarBtn>()) button->OnFTUEHidden();
    // Ending an older element must not wipe the record of a newer one.
    if (_highlighted.get() == target) _highlighted = {};
}

void FTUEUtility::StartBounce(engine::GameObject* target, float punch, float duration, float delay) {
    engine::Transform* body = target->transform();
    // Each repeat also comes through here, because the flag is still set when a round completes.
    // Resetting the scale to 1 gives every round the same start.
    if (_bouncing) {
        engine::Tweens::Kill(body);
        body->SetLocalScale(engine::Vector3(1, 1, 1));
        _bounceTweener.Kill();
        _bouncing = false;
    }
    _bouncing = true;
    _bounceTweener =
        engine::TransformTweens::PunchScale(body, engine::Vector3(1, 1, 1) * punch, duration, 0, 1)
            .SetDelay(delay)
            .SetEase(engine::Ease::Linear)
            .OnComplete([this, element = engine::Ref<engine::GameObject>(target), punch, duration, delay] {
                // The loop is this call with the same values, so the delay comes before every
                // round, not just the first. A destroyed target ends the repetition.
                if (element) StartBounce(element.get(), punch, duration, delay);
            });
}

// Expects the object given to StartBounce, whose scale it sets to 1; does nothing when no bounce
// is marked as running.
void FTUEUtility::EndBounce(engine::GameObject* target) {
    if (!_bouncing) return;
    engine::Tweens::Kill(target->transform());
    target->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    _bounceTweener.Kill();
    _bouncing = false;
}

float FTUEUtility::ToolTipPivot(float ratio) {
    return ratio > 0.2f && ratio < 0.8f ? 0.5f : ratio * 0.6f + 0.2f;
}

void FTUEUtility::ShowToolTip(const std::string& text, engine::Vector2 screenPoint, engine::Vector2 offset) {
    if (!_toolTipRoot) return;
    const Orvik::Data::SharedGameData& shared = Shared();
    engine::Transform* bubble = _toolTipRoot->transform();
    bubble->gameObject()->SetActive(true);
    _toolTipFadeTweener.Kill();
    if (_toolTipGroup)
        _toolTipFadeTweener =
            engine::UITweens::Fade(_toolTipGroup.get(), 1, shared.ftueToolTipShowTime).SetUpdate(true);
    _toolTipScaleTweener.Kill();
    _toolTipScaleTweener =
        engine::TransformTweens::Scale(bubble, engine::Vector3(1, 1, 1), shared.ftueToolTipShowTime)
            .SetUpdate(true);
    EaseBy(_toolTipScaleTweener, shared.ftueToolTipShowCurve);

    const engine::Vector2 local = LocalPoint(screenPoint);
    const float width = engine::RectTransform::Of(*gameObject())->rect().width;
    // With width 1000, local x 850 and offset 50 the ratio is 0.9 and the pivot 0.74. A zero width
    // counts as the middle, which avoids the division.
    const float ratio = width != 0 ? (local.x + offset.x) / width : 0.5f;
    // Set before the position, which then puts the new pivot on the spot; the height of the pivot
    // is kept.
    _toolTipRoot->SetPivot(engine::Vector2(ToolTipPivot(ratio), _toolTipRoot->pivot().y));
    if (_toolTipBeakRoot) {
        engine::Transform* beak = _toolTipBeakRoot->transform();
        // Local x 0 is the parent's pivot, so a beak under the bubble stays on the spot however
        // far the pivot slid.
        beak->SetLocalPosition(engine::Vector3(0, beak->localPosition().y, 0));
    }
    const engine::Vector2 at = local + offset;
    bubble->SetLocalPosition(engine::Vector3(at.x, at.y, 0));
    bubble->SetLocalRotation(_fingerRotation);
    if (_toolTipText) _toolTipText->SetText(text);
}

void FTUEUtility::ShowToolTip(const std::string& text, engine::Transform* target, engine::Vector2 offset) {
    ShowToolTip(text, ScreenPointOf(*target), offset);
}

void FTUEUtility::ShowToolTip(const std::string& text, engine::Transform* target) {
    ShowToolTip(text, target, engine::Vector2(0, 0));
}

void FTUEUtility::HideToolTip() {
    _toolTipFadeTweener.Kill();
    _toolTipScaleTweener.Kill();
    if (!_toolTipRoot) return;
    const Orvik::Data::SharedGameData& shared = Shared();
    engine::Transform* bubble = _toolTipRoot->transform();
    auto hidden = [bubble = engine::Ref<engine::Transform>(bubble)] {
        if (bubble) bubble->gameObject()->SetActive(false);
    };
    // Only the fade switches the bubble off, while the scale tween below has no completion of its
    // own. Without a group the bubble vanishes at once.
    if (_toolTipGroup)
        _toolTipFadeTweener =
            engine::UITweens::Fade(_toolTipGroup.get(), 0, shared.ftueToolTipHideTime).OnComplete(hidden);
    else
        hidden();
    // Shrinking to zero also leaves the scale from which the next ShowToolTip grows.
    _toolTipScaleTweener =
        engine::TransformTweens::Scale(bubble, engine::Vector3(0, 0, 0), shared.ftueToolTipHideTime);
    EaseBy(_toolTipScaleTweener, shared.ftueToolTipHideCurve);
}

template class Singleton<FTUEUtility>;
