/*
 * A component holds the settings of one tween, builds the tween when it is first needed and passes
 * control calls on to it. Start or a control call goes to Ensure, which calls CreateTween if no
 * tween is alive; that picks the object, lets Build make the tween, then applies options and
 * events. Build handles transform kinds itself and leaves the others to registered factories.
 * Settings are read when a tween is built, so changing a field affects the next one, while
 * SetEndValue can also redirect the current one.
 */
#include "engine/tween/tween_animation.h"

#include <map>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"

namespace engine {

namespace {

using Type = TweenAnimation::AnimationType;

// Registered by code, not state: kept across Applications.
std::map<Type, std::vector<TweenAnimation::Factory>>& Factories() {
    // A function-local static is created on first use, so factories can be registered from other
    // files' static initialisers, whatever order those run in.
    static std::map<Type, std::vector<TweenAnimation::Factory>> factories;
    return factories;
}

// Accepts a game object, a transform or another component and finds the transform to animate;
// other objects give null, which Build turns into an empty tween.
Transform* TransformOf(Object& o) {
    if (auto* go = dynamic_cast<GameObject*>(&o)) return go->transform();
    if (auto* t = dynamic_cast<Transform*>(&o)) return t;
    if (auto* c = dynamic_cast<Component*>(&o)) return c->transform();
    return nullptr;
}

// Keep this list in step with the switch in Build. A kind listed here but not handled there gives
// an empty tween and never reaches the factories.
bool IsTransformKind(Type type) {
    switch (type) {
        case Type::Move:
        case Type::LocalMove:
        case Type::Rotate:
        case Type::LocalRotate:
        case Type::Scale:
        case Type::PunchPosition:
        case Type::PunchRotation:
        case Type::PunchScale:
        case Type::ShakePosition:
        case Type::ShakeRotation:
        case Type::ShakeScale:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The strings are the published names and are separate from the members, so renaming a member
// alone doesn't change what its field or method is called outside.
void TweenAnimation::Reflect(Fields& f) {
    f("animationType", animationType);
    f("target", target);
    f("id", id);
    f("duration", duration);
    f("delay", delay);
    f("easeType", easeType);
    f("useEaseCurve", useEaseCurve);
    f("easeCurve", easeCurve);
    f("loops", loops);
    f("loopType", loopType);
    f("updateType", updateType);
    f("isIndependentUpdate", isIndependentUpdate);
    f("isFrom", isFrom);
    f("isRelative", isRelative);
    f("isSpeedBased", isSpeedBased);
    f("autoPlay", autoPlay);
    f("autoKill", autoKill);
    f("endValueFloat", endValueFloat);
    f("endValueV3", endValueV3);
    f("endValueColor", endValueColor);
    f("rotateMode", rotateMode);
    f("vibrato", vibrato);
    f("elasticity", elasticity);
    f("randomness", randomness);
    f("snapping", snapping);
    f("fadeOut", fadeOut);
    f("onStart", onStart);
    f("onPlay", onPlay);
    f("onUpdate", onUpdate);
    f("onStepComplete", onStepComplete);
    f("onComplete", onComplete);
    f.Method("Play", &TweenAnimation::Play);
    f.Method("Pause", &TweenAnimation::Pause);
    f.Method("TogglePause", &TweenAnimation::TogglePause);
    f.Method("PlayForward", &TweenAnimation::PlayForward);
    f.Method("PlayBackwards", &TweenAnimation::PlayBackwards);
    f.Method("Restart", &TweenAnimation::Restart);
    f.Method("Rewind", &TweenAnimation::Rewind);
    f.Method("Complete", &TweenAnimation::Complete);
    f.Method("Kill", &TweenAnimation::Kill);
}

// Factories of a kind are kept in the order they were added, and duplicates aren't filtered. Build
// takes the first tween that isn't empty, so an earlier factory wins over a later one.
void TweenAnimation::AddFactory(AnimationType type, Factory factory) {
    Factories()[type].push_back(std::move(factory));
}

// Without autoPlay the tween is still built, but CreateTween leaves it paused until something
// plays it.
void TweenAnimation::Start() {
    if (autoPlay)
        Play();
    else
        Ensure();
}

// The animated object may be another one that lives on, so the tween has to be ended here.
void TweenAnimation::OnDestroy() {
    tween_.Kill();
}

Tween TweenAnimation::Build(Object& on) const {
    if (IsTransformKind(animationType)) {
        Transform* t = TransformOf(on);
        if (!t) return {};
        switch (animationType) {
            case Type::Move:
                return TransformTweens::Move(t, endValueV3, duration, snapping);
            case Type::LocalMove:
                return TransformTweens::LocalMove(t, endValueV3, duration, snapping);
            case Type::Rotate:
                return TransformTweens::Rotate(t, endValueV3, duration, rotateMode);
            case Type::LocalRotate:
                return TransformTweens::LocalRotate(t, endValueV3, duration, rotateMode);
            case Type::Scale:
                return TransformTweens::Scale(t, endValueV3, duration);
            case Type::PunchPosition:
                return TransformTweens::PunchPosition(t, endValueV3, duration, vibrato, elasticity, snapping);
            case Type::PunchRotation:
                return TransformTweens::PunchRotation(t, endValueV3, duration, vibrato, elasticity);
            case Type::PunchScale:
                return TransformTweens::PunchScale(t, endValueV3, duration, vibrato, elasticity);
            case Type::ShakePosition:
                return TransformTweens::ShakePosition(t, duration, endValueV3, vibrato, randomness, snapping,
                                                      fadeOut);
            case Type::ShakeRotation:
                return TransformTweens::ShakeRotation(t, duration, endValueV3, vibrato, randomness, fadeOut);
            case Type::ShakeScale:
                return TransformTweens::ShakeScale(t, duration, endValueV3, vibrato, randomness, fadeOut);
            default:
                return {};
        }
    }
    auto it = Factories().find(animationType);
    if (it == Factories().end()) return {};
    // A game object offers each of its components in turn.
    std::vector<Object*> candidates{&on};
    if (auto* go = dynamic_cast<GameObject*>(&on))
        for (auto& c : go->components()) candidates.push_back(c.get());
    // Each object is offered to all factories before the next is tried. With a game object G, a
    // component C and factories 1 and 2, the order is G1, G2, C1, C2.
    for (Object* candidate : candidates)
        for (auto& factory : it->second)
            if (Tween t = factory(*this, *candidate)) return t;
    return {};
}

Tween TweenAnimation::CreateTween() {
    Object* on = target ? target.get() : gameObject();
    Tween t = on ? Build(*on) : Tween();
    if (!t) {
        // None is a valid choice of no animation, so it fails without a message; other kinds
        // report the object they couldn't animate.
        if (animationType != AnimationType::None)
            Log::Error("TweenAnimation: cannot animate " + EnumToString(animationType) + " on \"" +
                       (on ? on->name() : std::string("a missing target")) + "\"");
        return {};
    }
    t.SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetUpdate(updateType, isIndependentUpdate)
        .SetAutoKill(autoKill)
        .SetSpeedBased(isSpeedBased)
        .SetRelative(isRelative)
        .SetId(id);
    if (isFrom) t.From(isRelative);
    if (useEaseCurve)
        t.SetEase(easeCurve);
    else
        t.SetEase(easeType);
    // The events belong to this behaviour; it may go before the animated object does.
    Ref<TweenAnimation> self(this);
    // Takes a pointer to member, so one helper serves all five events. The event is looked up
    // through the reference at each call, so listeners added after the tween was built are heard
    // too.
    auto relay = [self](DataEvent<> TweenAnimation::*event) {
        return [self, event] {
            if (TweenAnimation* a = self.get()) (a->*event).Invoke();
        };
    };
    t.OnStart(relay(&TweenAnimation::onStart))
        .OnPlay(relay(&TweenAnimation::onPlay))
        .OnUpdate(relay(&TweenAnimation::onUpdate))
        .OnStepComplete(relay(&TweenAnimation::onStepComplete))
        .OnComplete(relay(&TweenAnimation::onComplete));
    // The tween is handed over paused, so building it never starts it; only the calling method
    // decides that.
    t.Pause();
    return t;
}

// A tween that was killed, perhaps by autoKill on completing, is replaced by a new one built from
// the current settings. If building fails the handle stays empty, and the next call tries again.
Tween TweenAnimation::Ensure() {
    if (!tween_.IsActive()) tween_ = CreateTween();
    return tween_;
}

void TweenAnimation::Play() {
    Ensure().Play();
}
// Uses the existing handle without Ensure: building a tween just to pause it would be pointless.
// PlayBackwards, Rewind and Kill do the same.
void TweenAnimation::Pause() {
    tween_.Pause();
}
void TweenAnimation::TogglePause() {
    Ensure().TogglePause();
}
void TweenAnimation::PlayForward() {
    Ensure().PlayForward();
}
void TweenAnimation::PlayBackwards() {
    tween_.PlayBackwards();
}
// If the old tween is gone, the new one starts from where the object is now, not from where the
// old one began.
void TweenAnimation::Restart() {
    Ensure().Restart();
}
void TweenAnimation::Rewind() {
    tween_.Rewind();
}
// With no live tween, one is built first and then completed, so the end state can be reached
// without ever playing.
void TweenAnimation::Complete() {
    Ensure().Complete();
}
void TweenAnimation::Kill() {
    tween_.Kill();
}

// A running tween is redirected where its kind has one end value; punches, shakes and turns
// that add angles keep going, and the next tween made takes the new value.
void TweenAnimation::SetEndValue(float value) {
    endValueFloat = value;
    // A scale takes a single number as the same size on every axis.
    if (animationType == Type::Scale) {
        // The vector overload stores the value where Build reads it for a scale; endValueFloat
        // alone would have no effect on that kind.
        SetEndValue(Vector3(value, value, value));
        return;
    }
    if (animationType == Type::Fade || animationType == Type::FillAmount ||
        animationType == Type::FieldOfView)
        tween_.ChangeEndValue(value);
}

void TweenAnimation::SetEndValue(const Vector3& value) {
    endValueV3 = value;
    switch (animationType) {
        case Type::Move:
        case Type::LocalMove:
        case Type::Scale:
            tween_.ChangeEndValue(value);
            break;
        case Type::Rotate:
        case Type::LocalRotate:
            // The value must have the type the tween was made with: Fast runs on quaternions, so
            // the angles are converted, while FastBeyond360 runs on the angles themselves.
            if (rotateMode == RotateMode::Fast)
                tween_.ChangeEndValue(Euler(value));
            else if (rotateMode == RotateMode::FastBeyond360)
                tween_.ChangeEndValue(value);
            break;
        case Type::AnchoredPosition:
        case Type::SizeDelta:
            // These kinds take two coordinates, so z is dropped for the running tween but stays in
            // endValueV3.
            tween_.ChangeEndValue(Vector2(value.x, value.y));
            break;
        default:
            break;
    }
}

// The colour is stored for any kind, but only a Color tween is redirected.
void TweenAnimation::SetEndValue(const Color& value) {
    endValueColor = value;
    if (animationType == Type::Color) tween_.ChangeEndValue(value);
}

}  // namespace engine
