#pragma once

#include <vector>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_options.h"

namespace engine {

// Shortcuts that tween a transform; the transform is each tween's target. Start values are read
// when the tween starts, so a tween made now and delayed moves from wherever the object is then.
// Per-axis and relative variants follow the tween's options (SetRelative, From, SetSnapping...).
class TransformTweens {
public:
    // World position.
    static Tween Move(Transform* t, const Vector3& to, float duration, bool snapping = false);
    static Tween MoveX(Transform* t, float to, float duration, bool snapping = false);
    static Tween MoveY(Transform* t, float to, float duration, bool snapping = false);
    static Tween MoveZ(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMove(Transform* t, const Vector3& to, float duration, bool snapping = false);
    static Tween LocalMoveX(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMoveY(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMoveZ(Transform* t, float to, float duration, bool snapping = false);

    // World rotation to Euler angles (degrees). Fast takes the shortest turn; FastBeyond360
    // interpolates the angles as numbers (from the current angles read in 0..360, so 0 -> 720
    // turns twice); WorldAxisAdd and LocalAxisAdd turn by the angles about the world or own axes.
    static Tween Rotate(Transform* t, const Vector3& euler, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(Transform* t, const Quaternion& to, float duration);
    // The same on the local rotation (WorldAxisAdd turns about the parent's axes).
    static Tween LocalRotate(Transform* t, const Vector3& euler, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween LocalRotateQuaternion(Transform* t, const Quaternion& to, float duration);
    // Turns to look at a world point (the direction taken when the tween starts); with axes set,
    // only those Euler axes change.
    static Tween LookAt(Transform* t, const Vector3& towards, float duration,
                        AxisConstraint axes = AxisConstraint::None, const Vector3& up = Vector3Up);

    // Local scale.
    static Tween Scale(Transform* t, const Vector3& to, float duration);
    static Tween Scale(Transform* t, float to, float duration);
    static Tween ScaleX(Transform* t, float to, float duration);
    static Tween ScaleY(Transform* t, float to, float duration);
    static Tween ScaleZ(Transform* t, float to, float duration);

    // Punches swing the local value out by `punch` and back, `vibrato` swings per second,
    // `elasticity` (0..1) how far each swing passes the start; they end exactly at the start.
    static Tween PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1, bool snapping = false);
    static Tween PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    // `punch` in Euler degrees, in the object's own frame.
    static Tween PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1);

    // Shakes move the local value by random offsets of up to `strength` per axis, `vibrato` per
    // second, each turned up to `randomness` degrees from the opposite of the last; with fadeOut
    // they shrink to nothing. They end exactly at the start. Randomness comes from engine::Random
    // when the tween starts.
    static Tween ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);

    // Moves from the current position through `points` (world positions) at an even speed;
    // `resolution` is how finely each curved segment is measured. The path always moves in full
    // 3D; `mode` is recorded for orientation options not offered yet.
    static Tween Path(Transform* t, std::vector<Vector3> points, float duration,
                      PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                      int resolution = 10);
    static Tween LocalPath(Transform* t, std::vector<Vector3> points, float duration,
                           PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                           int resolution = 10);

    // Blendable tweens add only their own change at every step, so several on one object (and
    // ordinary tweens) add up.
    static Tween BlendableMoveBy(Transform* t, const Vector3& by, float duration);
    static Tween BlendableLocalMoveBy(Transform* t, const Vector3& by, float duration);
    static Tween BlendableScaleBy(Transform* t, const Vector3& by, float duration);
    // Turns by Euler degrees about the world axes or the object's own (Space::Self).
    static Tween BlendableRotateBy(Transform* t, const Vector3& byEuler, float duration,
                                   Space space = Space::World);
};

}  // namespace engine
