#pragma once

#include <functional>
#include <string>

#include "engine/assets/data_event.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_options.h"

namespace engine {

// A tween set in data: the fields say what to animate and how; the tween is made from them when
// the behaviour starts (or when code first plays it) and played at once when autoPlay is set.
// The tween stays after it completes (autoKill false by default), so it can be played backwards
// and restarted; once it is gone, playing makes a new one from the fields.
//
// Transform kinds are built in. Other kinds (fade, colour, fill, anchored position, size, field
// of view) come from the modules that own those components, through AddFactory.
class TweenAnimation : public Behaviour {
public:
    enum class AnimationType : int {
        None = 0,
        Move = 1,
        LocalMove = 2,
        Rotate = 3,
        LocalRotate = 4,
        Scale = 5,
        Color = 6,
        Fade = 7,
        PunchPosition = 8,
        PunchRotation = 9,
        PunchScale = 10,
        ShakePosition = 11,
        ShakeRotation = 12,
        ShakeScale = 13,
        FillAmount = 14,
        AnchoredPosition = 15,
        SizeDelta = 16,
        FieldOfView = 17,
    };
    ENGINE_ENUM_NAMES_FRIEND(AnimationType, None, Move, LocalMove, Rotate, LocalRotate, Scale, Color, Fade,
                             PunchPosition, PunchRotation, PunchScale, ShakePosition, ShakeRotation,
                             ShakeScale, FillAmount, AnchoredPosition, SizeDelta, FieldOfView)

    // Makes the tween for a kind on a candidate target; an empty Tween when the target is not one
    // it animates. Move, rotate, scale, punch and shake kinds need none.
    using Factory = std::function<Tween(const TweenAnimation& settings, Object& target)>;
    static void AddFactory(AnimationType type, Factory factory);

    AnimationType animationType = AnimationType::Move;
    // What to animate: empty means this object (its transform, or the first of its components a
    // factory takes); a game object stands for its transform or its components likewise.
    Ref<Object> target;
    std::string id;
    float duration = 1;
    float delay = 0;
    Ease easeType = Ease::OutQuad;
    bool useEaseCurve = false;
    AnimationCurve easeCurve;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    UpdateKind updateType = UpdateKind::Normal;
    bool isIndependentUpdate = false;
    bool isFrom = false;
    bool isRelative = false;
    bool isSpeedBased = false;
    bool autoPlay = true;
    bool autoKill = false;
    // The end value the kind reads: float for fade, fill and field of view; vector for moves,
    // rotations (Euler), scale, punch and shake strength, anchored position and size (x, y);
    // colour for colour.
    float endValueFloat = 0;
    Vector3 endValueV3{0, 0, 0};
    Color endValueColor = Color::white;
    RotateMode rotateMode = RotateMode::Fast;
    int vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;

    DataEvent<> onStart;
    DataEvent<> onPlay;
    DataEvent<> onUpdate;
    DataEvent<> onStepComplete;
    DataEvent<> onComplete;

    // Every field above under its own name; Play, Pause, TogglePause, PlayForward, PlayBackwards,
    // Restart, Rewind, Complete and Kill as methods data events may call.
    void Reflect(Fields& f);

    void Start() override;
    void OnDestroy() override;

    // The current tween (dead when none).
    Tween tween() const { return tween_; }
    // A new tween from the fields, not playing; null-handled (dead) when the kind cannot be made.
    // Animation groups build theirs this way.
    Tween CreateTween();

    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    void PlayBackwards();
    void Restart();
    void Rewind();
    // Jumps to the end at once, with callbacks.
    void Complete();
    void Kill();
    bool IsPlaying() const { return tween_.IsPlaying(); }

    // Sets the end value field and, on a running tween, redirects it to the value. A scale takes
    // a float as the same size on every axis.
    void SetEndValue(float value);
    void SetEndValue(const Vector3& value);
    void SetEndValue(const Color& value);

private:
    Tween Ensure();
    Tween Build(Object& target) const;

    Tween tween_;
};

}  // namespace engine
