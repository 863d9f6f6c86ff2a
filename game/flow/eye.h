#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_options.h"
#include "game/core/shake.h"
#include "game/core/utility/singleton.h"

// The camera rig of the game scene. After each frame's updates it puts the camera at a fixed
// offset from what it follows (the tracked transform, or the proxy a sequence moves by hand), adds
// the strongest running shake and blends in the running focus: a short preset move towards a point
// of interest that slows the game and steps physics by hand while it plays. Its last pose is kept
// across scene loads, since the game scene is reloaded for every level.
class Eye : public Singleton<Eye> {
public:
    // A focus: held by the rig as a preset, and as the one live player that every focus reuses.
    class FocusTweener {
    public:
        FocusTweener();
        // The defaults, then SetParams(preset, none): the settings only, not the rig, the point,
        // the running tween nor the time-scale request.
        FocusTweener(const FocusTweener& preset);
        FocusTweener(Eye* eye, engine::Transform* transform);
        FocusTweener& operator=(const FocusTweener& preset);
        // A focus still playing stops here, handing physics its own stepping back.
        ~FocusTweener();

        void Reflect(engine::Fields& f) {
            f("DebugMode", DebugMode);
            f("_duration", _duration);
            f("_curveWeight", _curveWeight);
            f("_offset", _offset);
            f("_axisRotation", _axisRotation);
            f("_curveRotation", _curveRotation);
            f("_axisPosition", _axisPosition);
            f("_curvePosition", _curvePosition);
            f("_useSlowmotion", _useSlowmotion);
            f("_curveSlowMotion", _curveSlowMotion);
            f("_useSlowmotionPhysics", _useSlowmotionPhysics);
        }

        // Takes the preset's settings; the callback runs when the focus completes or is stopped.
        void SetParams(const FocusTweener& preset, std::function<void()> callback);
        // Moves `_time` from 0 to 1 over the duration × timeScale in real time, so the slow motion
        // it causes does not slow it. A focus that is not playing starts from the camera's pose.
        FocusTweener* Play(float timeScale);
        // Stops without completing: the callback runs, the blend weight stays where it was.
        void Kill();
        void OnComplete();

        bool IsPlaying() const { return _tweenerPosition.IsActive(); }
        float GetWaight() const { return _curveWeight.Evaluate(_time); }
        float GetNormalizeTime() const { return _time; }
        void SetNormalizeTime(float time) { _time = time; }
        float Duration() const { return _duration; }
        engine::Vector3 Position() const { return _position; }
        engine::Quaternion Rotation() const { return _rotation; }
        // The player's key in the time-scale registry.
        const engine::Object* TimeOwner() const { return _timeOwner.get(); }

        const engine::AnimationCurve& CurveWeight() const { return _curveWeight; }
        engine::Vector3 Offset() const { return _offset; }
        engine::AxisConstraint AxisRotation() const { return _axisRotation; }
        const engine::AnimationCurve& CurveRotation() const { return _curveRotation; }
        engine::AxisConstraint AxisPosition() const { return _axisPosition; }
        const engine::AnimationCurve& CurvePosition() const { return _curvePosition; }
        bool UseSlowmotion() const { return _useSlowmotion; }
        const engine::AnimationCurve& CurveSlowMotion() const { return _curveSlowMotion; }

        FocusTweener* SetEye(Eye* eye);
        FocusTweener* SetTrack(engine::Transform* transform);
        FocusTweener* SetTrackRotation(engine::AxisConstraint axes);
        FocusTweener* SetTrackPosition(engine::AxisConstraint axes);
        FocusTweener* SetOffset(engine::Vector3 offset);
        FocusTweener* SetDuration(float duration);

        // Real seconds since start-up at which this focus last completed.
        float endTime = 0.0f;
        // On the default preset: the hero's punch focuses on every kill.
        bool DebugMode = false;
        std::function<void()> _cb;
        engine::Ref<Eye> _eye;
        engine::Ref<engine::Transform> _transform;
        float _duration = 0.0f;  // real seconds
        engine::AnimationCurve _curveWeight{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
        engine::Vector3 _offset{0.0f, 0.0f, 0.0f};
        engine::AxisConstraint _axisRotation = engine::AxisConstraint::None;
        // The share of the remaining turn closed at each update, by normalised time.
        engine::AnimationCurve _curveRotation{{0.0f, 0.0f}, {1.0f, 1.0f}};
        engine::AxisConstraint _axisPosition = engine::AxisConstraint::None;
        // The share of the remaining way closed at each update, by normalised time.
        engine::AnimationCurve _curvePosition{{0.0f, 0.0f}, {1.0f, 1.0f}};
        bool _useSlowmotion = true;
        // The time scale asked for, by normalised time.
        engine::AnimationCurve _curveSlowMotion{{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
        // Physics steps by hand in small steps while the focus plays; cleared, it runs on its own.
        bool _useSlowmotionPhysics = true;
        float _time = 0.0f;
        engine::Tween _tweenerPosition;
        engine::Vector3 _position{0.0f, 0.0f, 0.0f};
        engine::Quaternion _rotation = engine::QuaternionIdentity;

    private:
        friend class Eye;
        // The step of each update of a playing focus.
        void Step();
        // The pose of the camera the focus moves.
        engine::Transform* CameraTransform() const;
        void Release();

        // Stands for the player in the time-scale registry.
        std::unique_ptr<engine::Object> _timeOwner;
        // Whether this player switched physics' own stepping off.
        bool _holdsPhysics = false;
    };

    void Reflect(engine::Fields& f) {
        f("_offset", _offset);
        f("lobbyZOffset", lobbyZOffset);
        f("lobbyYOffset", lobbyYOffset);
        f("lobbyExitDuration", lobbyExitDuration);
        f("lobbyCameraRotation", lobbyCameraRotation);
        f("additionalOffset", additionalOffset);
        f("_angle", _angle);
        f("shake0", shake0);
        f("shake1", shake1);
        f("shake2", shake2);
        f("_camera", _camera);
        f("_tossFocusCooldown", _tossFocusCooldown);
        f("_focusTweener", _focusTweener);
        f("_tossTweener", _tossTweener);
        f("_arcadeTweener", _arcadeTweener);
        f("_bossTweener", _bossTweener);
    }

    // The rig takes part in the time-scale registry at 1 from its set-up on.
    void Setup() override;
    void OnEnable() override;
    void OnDisable() override;
    // A focus still playing gives physics its own stepping back: the flag outlives the rig.
    void OnDestroy() override;
    // The camera step, after every update of the frame.
    void LateUpdate() override;

    // The rig's camera, looked up once.
    engine::Camera* Camera();
    FocusTweener& FocusSettings() { return _focusTweener; }

    // A scene was unloaded: the end of the start-up "Loading" scene shows the rig.
    void SceneUnloaded(engine::Scene scene);
    // A scene finished loading: the camera takes the stored pose.
    void SceneLoaded(engine::Scene scene);

    // What the camera follows.
    void Track(engine::Transform* target) { _target = target; }
    engine::Transform* Target() const { return _target.get(); }
    // A new object "[Eye Proxy]" at the camera's pose, followed instead of the target for as
    // long as it lives; the caller moves it.
    engine::Transform* BeginProxy();
    engine::Transform* Proxy() const { return _proxy.get(); }
    // Gives the camera back: the proxy goes at once for a duration of about 0, else it moves to
    // the follow pose of the target (or of `point`) over `duration` seconds of game time first.
    void EndProxy(float duration);
    void EndProxy(float duration, engine::Vector3 point);

    // point + shake + _offset + additionalOffset.
    engine::Vector3 GetTargetPosition(engine::Vector3 point) const;
    engine::Quaternion GetTargetRotation() const;
    // The offset of the running shake with the longest one; of equal ones the earlier in the
    // list; zero with none running.
    engine::Vector3 GetShake() const;

    // Stores the camera's pose for the next scene load.
    void FixEyePosition();
    // The pose for the start of the next level, whose hero starts at x: the follow pose, or the
    // lobby pose once the first tutorial is done (not on the test range). The camera takes it at
    // once and follows nothing until Track.
    void ApplyNextLevelPosition(float x);
    // The camera on the follow pose of the target at once, without the focus blend.
    void UpdateImmediately();

    // Focus presets, started by the caller with Play(1). Each stops a running focus first.
    FocusTweener* Focus(engine::Transform* transform);
    FocusTweener* BossFocus(engine::Transform* transform, std::function<void()> callback);
    // None while the cool-down after the last focus runs: the callback is then called at once.
    FocusTweener* TossFocus(engine::Transform* transform, std::function<void()> callback);
    FocusTweener* ArcadeFocus(engine::Transform* transform);
    FocusTweener* CurrentFocusTweener() const { return currentFocusTweener.get(); }

    engine::Vector3 _offset{0.0f, 0.0f, 5.0f};  // from the followed point
    float lobbyZOffset = -10.0f;
    float lobbyYOffset = 3.0f;
    float lobbyExitDuration = 0.3f;                         // seconds the lobby sequences give EndProxy
    engine::Vector3 lobbyCameraRotation{0.0f, 0.0f, 0.0f};  // Euler degrees
    engine::Vector3 additionalOffset{0.0f, 0.0f, 0.0f};     // written by abilities
    engine::Vector3 _angle{1.0f, 0.0f, 0.0f};               // Euler degrees while following
    Shake shake0;                                           // the hero's punches
    Shake shake1;                                           // hits the hero takes
    Shake shake2;                                           // landings and superpowers
    engine::Ref<engine::Camera> _camera;
    float _tossFocusCooldown = 0.0f;  // real seconds from a focus's end to a throw focus
    FocusTweener _focusTweener;
    FocusTweener _tossTweener;
    FocusTweener _arcadeTweener;
    FocusTweener _bossTweener;

    // The last stored camera pose; kept across scene loads.
    static engine::Vector3 eyePosition;
    static engine::Quaternion eyeRotation;

    // The running shakes, each once; a Shake joins when it starts and leaves when it ends or goes.
    std::vector<Shake*> shakes;

private:
    // The transform the rig moves: its camera's, or its own without a camera.
    engine::Transform* CameraTransform();
    FocusTweener* StartFocus(const FocusTweener& preset, engine::Transform* transform,
                             std::function<void()> callback, bool toss);
    void EndProxyTo(float duration, engine::Vector3 goal);

    std::unique_ptr<FocusTweener> currentFocusTweener;
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::Transform> _proxy;
    engine::Subscription _unloaded;
    engine::Subscription _loaded;
};

// Compiled once, in eye.cpp, not again in every unit that asks for the service.
extern template class Singleton<Eye>;
