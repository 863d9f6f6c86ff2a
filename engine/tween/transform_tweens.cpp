/*
 * Each shortcut wraps access to one transform property in a plugin and hands it to Tweens::Make
 * together with the duration and the transform as target. Plain properties go through Value,
 * single coordinates through Axis, Euler turns through Rotation, and punches and shakes through
 * Vibration with a function that builds their keys later. Paths and blendable tweens make their
 * own plugins directly. Nothing moves during these calls: they return a handle, and the captured
 * getters and setters do the work when the tween runs.
 */
#include "engine/tween/transform_tweens.h"

#include <memory>

#include "engine/tween/add_rotation_plugin.h"
#include "engine/tween/blend_plugin.h"
#include "engine/tween/path_plugin.h"
#include "engine/tween/tweens.h"
#include "engine/tween/vibration_plugin.h"

namespace engine {

// Every getter and setter here holds the raw transform: the tween's target is that transform,
// and tweens never run once their target is gone.

namespace {

using detail::ValuePlugin;

// T decides how the property is blended, so callers choose it on purpose: the same rotation can be
// tweened as a Quaternion or as a Vector3 of angles, with different results for large turns.
template <class T>
Tween Value(Transform* t, std::function<T()> get, std::function<void(T)> set, const T& end, float duration) {
    return Tweens::Make(std::make_unique<ValuePlugin<T>>(std::move(get), std::move(set), end), duration, t);
}

// One coordinate of a vector property.
Tween Axis(Transform* t, Vector3 (Transform::*get)() const, void (Transform::*set)(const Vector3&), int axis,
           float to, float duration) {
    // The property is tweened as a plain float, so the end value and any value later given to
    // ChangeEndValue must be a number, not a vector.
    return Value<float>(
        t, [t, get, axis] { return (t->*get)()[axis]; },
        [t, get, set, axis](float v) {
            // The whole vector is read again at each write and only one coordinate replaced, so
            // the other two keep what other code or tweens gave them. With the position at (1, 5,
            // 2), axis 0 and v = 3, this writes (3, 5, 2). Caching the vector would undo a MoveY
            // running beside a MoveX.
            Vector3 p = (t->*get)();
            p[axis] = v;
            (t->*set)(p);
        },
        to, duration);
}

// Serves both world and local rotation: the flag picks the accessor pair once, and the mode then
// picks the value type or plugin that uses it.
Tween Rotation(Transform* t, bool local, const Vector3& euler, float duration, RotateMode mode) {
    // Both branches are wrapped in std::function because two lambdas have different types, and the
    // conditional operator needs a common one.
    std::function<Quaternion()> get = local ? std::function<Quaternion()>([t] { return t->localRotation(); })
                                            : std::function<Quaternion()>([t] { return t->rotation(); });
    std::function<void(Quaternion)> set =
        local ? std::function<void(Quaternion)>([t](Quaternion q) { t->SetLocalRotation(q); })
              : std::function<void(Quaternion)>([t](Quaternion q) { t->SetRotation(q); });
    switch (mode) {
        case RotateMode::Fast:
            // Leaves the switch for the quaternion tween at the end of the function.
            break;
        case RotateMode::FastBeyond360:
            // The angles are blended as three numbers and turned into a rotation only on writing.
            // From 0 to 720 the halfway value is 360, so both turns are made; as quaternions, 0
            // and 720 are the same orientation and nothing would turn.
            return Value<Vector3>(
                t, [get] { return EulerAngles(get()); }, [set](Vector3 e) { set(Euler(e)); }, euler,
                duration);
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            // Both accessors are moved away here, which is fine because this branch returns. The
            // two modes share the plugin and differ only in the last flag, which is true for the
            // object's own axes.
            return Tweens::Make(std::make_unique<detail::AddRotationPlugin>(
                                    std::move(get), std::move(set), euler, mode == RotateMode::LocalAxisAdd),
                                duration, t);
    }
    // Fast: relative angles count in the object's own frame.
    return Value<Quaternion>(t, std::move(get), std::move(set), Euler(euler), duration);
}

// The keys come as a function of the duration, not as a finished list, so the plugin can build
// them once it knows the length to fill.
Tween Vibration(Transform* t, detail::VibrationPlugin::Part part, float duration,
                detail::VibrationPlugin::MakeKeys keys) {
    return Tweens::Make(std::make_unique<detail::VibrationPlugin>(t, part, std::move(keys)), duration, t);
}

// The lambda outlives this call, so it captures by value; a reference to the punch vector could
// dangle by the time the keys are built. Its duration parameter is supplied by whoever calls it,
// not taken from the shortcut's argument.
detail::VibrationPlugin::MakeKeys Punch(const Vector3& punch, int vibrato, float elasticity) {
    return [=](float duration) {
        return detail::VibrationPlugin::PunchKeys(punch, duration, vibrato, elasticity);
    };
}

detail::VibrationPlugin::MakeKeys Shake(const Vector3& strength, int vibrato, float randomness,
                                        bool fadeOut) {
    return [=](float duration) {
        return detail::VibrationPlugin::ShakeKeys(strength, duration, vibrato, randomness, fadeOut);
    };
}

}  // namespace

// Writes all three coordinates at each step, so it overrides a single-axis move running on the
// same transform. Use the per-axis forms to combine separate moves.
Tween TransformTweens::Move(Transform* t, const Vector3& to, float duration, bool snapping) {
    return Value<Vector3>(
               t, [t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, to, duration)
        .SetSnapping(snapping);
}
Tween TransformTweens::MoveX(Transform* t, float to, float duration, bool snapping) {
    return Axis(t, &Transform::position, &Transform::SetPosition, 0, to, duration).SetSnapping(snapping);
}
Tween TransformTweens::MoveY(Transform* t, float to, float duration, bool snapping) {
    return Axis(t, &Transform::position, &Transform::SetPosition, 1, to, duration).SetSnapping(snapping);
}
Tween TransformTweens::MoveZ(Transform* t, float to, float duration, bool snapping) {
    return Axis(t, &Transform::position, &Transform::SetPosition, 2, to, duration).SetSnapping(snapping);
}
// Positions are relative to the parent, so the object still follows a parent that moves during the
// tween.
Tween TransformTweens::LocalMove(Transform* t, const Vector3& to, float duration, bool snapping) {
    return Value<Vector3>(
               t, [t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, to,
               duration)
        .SetSnapping(snapping);
}
Tween TransformTweens::LocalMoveX(Transform* t, float to, float duration, bool snapping) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 0, to, duration)
        .SetSnapping(snapping);
}
Tween TransformTweens::LocalMoveY(Transform* t, float to, float duration, bool snapping) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 1, to, duration)
        .SetSnapping(snapping);
}
Tween TransformTweens::LocalMoveZ(Transform* t, float to, float duration, bool snapping) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 2, to, duration)
        .SetSnapping(snapping);
}

Tween TransformTweens::Rotate(Transform* t, const Vector3& euler, float duration, RotateMode mode) {
    return Rotation(t, false, euler, duration, mode);
}
// Takes the orientation as it is, without Euler conversion. A quaternion holds no count of full
// turns, so extra turns can't be asked for here.
Tween TransformTweens::RotateQuaternion(Transform* t, const Quaternion& to, float duration) {
    return Value<Quaternion>(
        t, [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, to, duration);
}
Tween TransformTweens::LocalRotate(Transform* t, const Vector3& euler, float duration, RotateMode mode) {
    return Rotation(t, true, euler, duration, mode);
}
Tween TransformTweens::LocalRotateQuaternion(Transform* t, const Quaternion& to, float duration) {
    return Value<Quaternion>(
        t, [t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, to, duration);
}

// The end rotation depends on where the transform stands, so it is worked out by a callback from
// the start rotation instead of being fixed when the tween is made.
Tween TransformTweens::LookAt(Transform* t, const Vector3& towards, float duration, AxisConstraint axes,
                              const Vector3& up) {
    // The Quaternion passed as the end is only a placeholder; resolveEnd gives the real one.
    auto plugin = std::make_unique<ValuePlugin<Quaternion>>(
        [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, Quaternion());
    // The point and the up vector are copied because the references may be gone when this runs.
    // The position is read inside, so it is the one at that moment.
    plugin->resolveEnd = [t, towards, axes, up](const Quaternion& start) {
        const Quaternion look = LookRotation(towards - t->position(), up);
        // None means no restriction, so the full look rotation is used.
        if (axes == AxisConstraint::None) return look;
        Vector3 e = EulerAngles(look);
        const Vector3 s = EulerAngles(start);
        const AxisConstraint kAxes[] = {AxisConstraint::X, AxisConstraint::Y, AxisConstraint::Z};
        // Axes that aren't chosen fall back to their start angle. With only Y set, a start of (10,
        // 20, 0) and a look of (30, 90, 0), the end is (10, 90, 0).
        for (int i = 0; i < 3; ++i)
            if (!HasAxis(axes, kAxes[i])) e[i] = s[i];
        return Euler(e);
    };
    return Tweens::Make(std::move(plugin), duration, t);
}

Tween TransformTweens::Scale(Transform* t, const Vector3& to, float duration) {
    return Value<Vector3>(
        t, [t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, to, duration);
}
// One number stands for the same size on each axis: 2 becomes (2, 2, 2).
Tween TransformTweens::Scale(Transform* t, float to, float duration) {
    return Scale(t, Vector3(to), duration);
}
Tween TransformTweens::ScaleX(Transform* t, float to, float duration) {
    return Axis(t, &Transform::localScale, &Transform::SetLocalScale, 0, to, duration);
}
Tween TransformTweens::ScaleY(Transform* t, float to, float duration) {
    return Axis(t, &Transform::localScale, &Transform::SetLocalScale, 1, to, duration);
}
Tween TransformTweens::ScaleZ(Transform* t, float to, float duration) {
    return Axis(t, &Transform::localScale, &Transform::SetLocalScale, 2, to, duration);
}

using Part = detail::VibrationPlugin::Part;

// Snapping is an option of the returned tween, not of the keys, so the punch itself is built the
// same with or without it.
Tween TransformTweens::PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato,
                                     float elasticity, bool snapping) {
    return Vibration(t, Part::Position, duration, Punch(punch, vibrato, elasticity)).SetSnapping(snapping);
}
Tween TransformTweens::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato,
                                  float elasticity) {
    return Vibration(t, Part::Scale, duration, Punch(punch, vibrato, elasticity));
}
Tween TransformTweens::PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato,
                                     float elasticity) {
    return Vibration(t, Part::Rotation, duration, Punch(punch, vibrato, elasticity));
}

Tween TransformTweens::ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato,
                                     float randomness, bool snapping, bool fadeOut) {
    return Vibration(t, Part::Position, duration, Shake(strength, vibrato, randomness, fadeOut))
        .SetSnapping(snapping);
}
// The single strength is spread over the three axes, so 1 allows shaking along x, y and z alike.
// Pass a vector with a zero to leave an axis out.
Tween TransformTweens::ShakePosition(Transform* t, float duration, float strength, int vibrato,
                                     float randomness, bool snapping, bool fadeOut) {
    return ShakePosition(t, duration, Vector3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween TransformTweens::ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato,
                                     float randomness, bool fadeOut) {
    return Vibration(t, Part::Rotation, duration, Shake(strength, vibrato, randomness, fadeOut));
}
Tween TransformTweens::ShakeRotation(Transform* t, float duration, float strength, int vibrato,
                                     float randomness, bool fadeOut) {
    return ShakeRotation(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}
Tween TransformTweens::ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return Vibration(t, Part::Scale, duration, Shake(strength, vibrato, randomness, fadeOut));
}
Tween TransformTweens::ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    return ShakeScale(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

// The transform is given twice for different reasons: the plugin moves it, and the tween holds it
// as target so that it stops when the transform goes. The points are taken by value and moved on,
// so the caller's list isn't touched.
Tween TransformTweens::Path(Transform* t, std::vector<Vector3> points, float duration, PathType type,
                            PathMode mode, int resolution) {
    return Tweens::Make(
        std::make_unique<detail::PathPlugin>(t, std::move(points), type, mode, resolution, false), duration,
        t);
}
// The last flag makes the plugin read the start and write the results as local positions, so the
// points must be in the parent's space too.
Tween TransformTweens::LocalPath(Transform* t, std::vector<Vector3> points, float duration, PathType type,
                                 PathMode mode, int resolution) {
    return Tweens::Make(
        std::make_unique<detail::PathPlugin>(t, std::move(points), type, mode, resolution, true), duration,
        t);
}

using BlendPart = detail::BlendPlugin::Part;

// The vector is a change, not a destination: two of these with (1, 0, 0) and (0, 2, 0) together
// move the object by (1, 2, 0).
Tween TransformTweens::BlendableMoveBy(Transform* t, const Vector3& by, float duration) {
    return Tweens::Make(std::make_unique<detail::BlendPlugin>(t, BlendPart::Position, by), duration, t);
}
Tween TransformTweens::BlendableLocalMoveBy(Transform* t, const Vector3& by, float duration) {
    return Tweens::Make(std::make_unique<detail::BlendPlugin>(t, BlendPart::LocalPosition, by), duration, t);
}
Tween TransformTweens::BlendableScaleBy(Transform* t, const Vector3& by, float duration) {
    return Tweens::Make(std::make_unique<detail::BlendPlugin>(t, BlendPart::Scale, by), duration, t);
}
// The space matters only for turns, so the other blendable tweens leave that argument at its
// default.
Tween TransformTweens::BlendableRotateBy(Transform* t, const Vector3& byEuler, float duration, Space space) {
    return Tweens::Make(std::make_unique<detail::BlendPlugin>(t, BlendPart::Rotation, byEuler, space),
                        duration, t);
}

}  // namespace engine
